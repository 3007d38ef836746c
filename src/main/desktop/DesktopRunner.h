#pragma once
// Runs the program on the Linux desktop through the Qt port: the mascot in real windows, its
// settings file in the user's configuration folder, and a second start that shows a hidden
// mascot (through the running copy) before it ends.
#include <functional>
#include <memory>

#include "app/CRssMobbitDlg.h"

class BalloonFactory;
class HttpClient;
class LoginStart;
class ResourceRegistry;

class DesktopRunner {
 public:
  // The balloons the main window makes, from the services of the run.
  using MakeBalloons = std::function<std::unique_ptr<BalloonFactory>(const AppServices&)>;

  DesktopRunner(MascotOptions options, const ResourceRegistry& resources, HttpClient& http,
                MakeBalloons makeBalloons);

  // Where the menus' "ログイン時に起動" keeps its choice; not offered when unset.
  void SetLoginStart(LoginStart* loginStart) { loginStart_ = loginStart; }
  // Runs until the user quits; 0, or 1 with a reason on standard error. A second copy ends at
  // once with 0.
  int Run(int argc, char** argv);

 private:
  MascotOptions options_;
  const ResourceRegistry& resources_;
  HttpClient& http_;
  MakeBalloons makeBalloons_;
  LoginStart* loginStart_ = nullptr;
};
