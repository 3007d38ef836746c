#include "main/DemoMode.h"

#include <random>
#include <stdexcept>

#include "newsd/NewsServer.h"

namespace {

std::filesystem::path MakeTemporaryFolder() {
  std::random_device entropy;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto folder = base / ("rssmobbit-demo-" + std::to_string(entropy()));
    // create_directory is false when the name is taken, so a guessed name is never shared.
    if (std::filesystem::create_directory(folder)) return folder;
  }
  throw std::runtime_error("cannot make a temporary folder for the demo");
}

}  // namespace

DemoMode::DemoMode(const Codepage& codepage, std::int64_t now, std::filesystem::path databasePath)
    : folder_(MakeTemporaryFolder()) {
  if (databasePath.empty()) databasePath = folder_ / "newsd.sqlite";
  server_ = std::make_unique<NewsServer>(codepage, databasePath.string());
  server_->Seed(now);
  server_->Start("127.0.0.1", 0);
}

DemoMode::~DemoMode() {
  server_->Stop();
  server_.reset();
  std::error_code ignored;  // a temporary folder left behind is harmless
  std::filesystem::remove_all(folder_, ignored);
}

void DemoMode::Apply(MascotOptions& options) const {
  options.urls.newsServer = server_->BaseUrl();
  options.urls.blogFeed = server_->BlogFeedUrl();
  options.urls.timelineFeed = server_->TimelineFeedUrl();
  options.settingsPath = folder_ / "RssMobbit.init";
  if (!options.firstCheckAfter) options.firstCheckAfter = kFirstCheckAfter;
  if (!options.checkInterval) options.checkInterval = kCheckInterval;
}
