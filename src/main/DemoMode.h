#pragma once
// The demo: a news server inside the program, on a free loopback port, with sample notices,
// questions and feeds; the mascot reads and posts only there, checks soon and often, and keeps
// its settings in a temporary file so the real one is never touched.
#include <filesystem>
#include <memory>
#include <string>

#include "app/CRssMobbitDlg.h"

class Codepage;
class NewsServer;

class DemoMode {
 public:
  static constexpr std::int64_t kFirstCheckAfter = 5;
  static constexpr std::int64_t kCheckInterval = 20;

  // `databasePath` empty: a temporary database, removed with the demo. Throws
  // std::runtime_error when the server cannot start.
  DemoMode(const Codepage& codepage, std::int64_t now, std::filesystem::path databasePath = {});
  ~DemoMode();

  // Points the mascot at the demo server and the temporary settings file, with the demo's
  // schedule unless the options already name one.
  void Apply(MascotOptions& options) const;
  const NewsServer& Server() const { return *server_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<NewsServer> server_;
};
