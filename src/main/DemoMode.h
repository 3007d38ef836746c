#pragma once
// The demo: the news server mobbit-newsd started as a child process on a free loopback port,
// with sample notices, questions and feeds; the mascot reads and posts only there, checks soon
// and often, and keeps its settings in a temporary file so the real one is never touched. The
// server ends with the demo, and with this process however it ends.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MascotOptions.h"

class ChildProcess;

class DemoMode {
 public:
  static constexpr std::int64_t kFirstCheckAfter = 5;
  static constexpr std::int64_t kCheckInterval = 20;
  static constexpr const char* kServerName = "mobbit-newsd";

  // Where the server is looked for, in order: beside `program` (as the package installs both in
  // one folder), then where the build tree puts it relative to `program`.
  static std::vector<std::filesystem::path> ServerCandidates(const std::filesystem::path& program);
  // The first candidate that is an executable file; throws std::runtime_error naming every
  // place looked at.
  static std::filesystem::path FindServer(const std::filesystem::path& program);

  // Starts `server` on a temporary database (or `databasePath`, seeded when empty) and waits
  // for its URLs. Throws std::runtime_error when it cannot start or does not say where it serves.
  explicit DemoMode(const std::filesystem::path& server, std::filesystem::path databasePath = {});
  ~DemoMode();
  DemoMode(const DemoMode&) = delete;
  DemoMode& operator=(const DemoMode&) = delete;

  // Points the mascot at the demo server and the temporary settings file, with the demo's
  // schedule unless the options already name one.
  void Apply(MascotOptions& options) const;
  const FeedUrls& Urls() const { return urls_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<ChildProcess> server_;
  FeedUrls urls_;
};
