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
  DesktopRunner(MascotOptions options, const ResourceRegistry& resources, HttpClient& http);

  // The balloons the main window makes; the placeholder ones when not set.
  void SetBalloonFactory(std::function<std::unique_ptr<BalloonFactory>(const AppServices&)> make) {
    makeBalloons_ = std::move(make);
  }
  // Where the menus' "ログイン時に起動" keeps its choice; not offered when unset.
  void SetLoginStart(LoginStart* loginStart) { loginStart_ = loginStart; }
  // Runs until the user quits; 0, or 1 with a reason on standard error. A second copy ends at
  // once with 0.
  int Run(int argc, char** argv);

 private:
  MascotOptions options_;
  const ResourceRegistry& resources_;
  HttpClient& http_;
  std::function<std::unique_ptr<BalloonFactory>(const AppServices&)> makeBalloons_;
  LoginStart* loginStart_ = nullptr;
};
