#pragma once
// Runs the whole program on the headless port for a stretch of virtual time: scripted user
// actions, a JSON-lines trace, and composited snapshots of the screen.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/MascotOptions.h"
#include "main/headless/HeadlessScript.h"

struct AppServices;
class BalloonFactory;
class HttpClient;
class ResourceRegistry;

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
  // The balloons the main window makes, from the services of the run.
  using MakeBalloons = std::function<std::unique_ptr<BalloonFactory>(const AppServices&)>;

  HeadlessRunner(HeadlessOptions options, const ResourceRegistry& resources, HttpClient& http,
                 MakeBalloons makeBalloons);

  // Runs the program to the end of the time; 0, or 1 with a reason on standard error.
  int Run();

 private:
  // Reads the script, opens the trace and makes the snapshot folder; false (with the reason on
  // standard error) when one of them fails.
  bool OpenFiles(HeadlessScript& script, std::ofstream& traceFile, std::ostream*& traceOut) const;

  HeadlessOptions options_;
  const ResourceRegistry& resources_;
  HttpClient& http_;
  MakeBalloons makeBalloons_;
};
