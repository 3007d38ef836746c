#pragma once
// Runs the whole program on the headless port for a stretch of virtual time: scripted user
// actions, a JSON-lines trace, and composited snapshots of the screen.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/CRssMobbitDlg.h"
#include "main/headless/HeadlessScript.h"
#include "skin/Rect.h"

class BalloonFactory;
class HttpClient;
class ResourceRegistry;
class HeadlessPort;

struct HeadlessOptions {
  std::int64_t runForMs = 60000;
  std::string tracePath;  // "-" for standard output, empty for none
  std::string scriptPath;
  std::int64_t snapshotEveryMs = 0;
  std::string snapshotDir;
  // Virtual time between a request and its response; a script's `net-latency` changes it.
  std::int64_t netLatencyMs = 0;
  MascotOptions mascot;
};

class HeadlessRunner {
 public:
  // Finds the window that a script's role names (for example a balloon's close button), given
  // the main window; empty handle when there is none.
  using RoleFinder = std::function<WindowHandle(HeadlessPort&, CRssMobbitDlg&)>;

  HeadlessRunner(HeadlessOptions options, const ResourceRegistry& resources, HttpClient& http);

  void AddRole(std::string name, RoleFinder finder) { roles_[std::move(name)] = std::move(finder); }
  // The balloons the main window makes; the placeholder ones when not set.
  void SetBalloonFactory(std::function<std::unique_ptr<BalloonFactory>(const AppServices&)> make) {
    makeBalloons_ = std::move(make);
  }
  // Runs the program to the end of the time; 0, or 1 with a reason on standard error.
  int Run();

 private:
  HeadlessOptions options_;
  const ResourceRegistry& resources_;
  HttpClient& http_;
  std::map<std::string, RoleFinder> roles_;
  std::function<std::unique_ptr<BalloonFactory>(const AppServices&)> makeBalloons_;
};
