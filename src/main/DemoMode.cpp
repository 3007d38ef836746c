#include "main/DemoMode.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <random>
#include <stdexcept>
#include <string_view>

#include "platform/posix/ChildProcess.h"

namespace {

// The server prints its URLs at once; a machine busy enough to take longer has other troubles.
constexpr std::chrono::seconds kStartTimeout{10};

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

// "label   value" lines of the server's start-up report; the value after the label's spaces.
std::optional<std::string> Field(std::string_view line, std::string_view label) {
  if (line.substr(0, label.size()) != label || line.size() == label.size() ||
      line[label.size()] != ' ') {
    return std::nullopt;
  }
  line.remove_prefix(label.size());
  line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
  return std::string(line);
}

}  // namespace

std::vector<std::filesystem::path> DemoMode::ServerCandidates(
    const std::filesystem::path& program) {
  const std::filesystem::path folder = program.parent_path();
  return {folder / kServerName, (folder / ".." / ".." / "newsd" / kServerName).lexically_normal()};
}

std::filesystem::path DemoMode::FindServer(const std::filesystem::path& program) {
  std::string looked;
  for (const auto& candidate : ServerCandidates(program)) {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    looked += (looked.empty() ? "" : ", ") + candidate.string();
  }
  throw std::runtime_error(std::string("the demo needs ") + kServerName +
                           " installed beside this program; looked for " + looked);
}

DemoMode::DemoMode(const std::filesystem::path& server, std::filesystem::path databasePath)
    : folder_(MakeTemporaryFolder()) {
  try {
    if (databasePath.empty()) databasePath = folder_ / "newsd.sqlite";
    server_ = std::make_unique<ChildProcess>(
        server, std::vector<std::string>{"serve", "--listen", "127.0.0.1:0", "--db",
                                         databasePath.string(), "--seed"});
    std::string script;
    while (urls_.blogFeed.empty() || urls_.timelineFeed.empty() || script.empty()) {
      const auto line = server_->ReadLine(kStartTimeout);
      if (!line) {
        throw std::runtime_error(server.string() + " ended or fell silent before it served");
      }
      if (auto value = Field(*line, "answers")) {
        if (auto url = Field(*value, "POST")) script = *url;
      } else if (auto blog = Field(*line, "blog")) {
        urls_.blogFeed = *blog;
      } else if (auto timeline = Field(*line, "timeline")) {
        urls_.timelineFeed = *timeline;
      }
    }
    // The project folder is the answer script's URL without the script, which the mascot adds
    // back; a server that puts its script elsewhere is not one the mascot can read.
    const std::size_t slash = script.rfind("/02/");
    if (slash != std::string::npos) urls_.newsServer = script.substr(0, slash + 1);
    if (urls_.newsServer.empty() || urls_.AnswerPostUrl() != script) {
      throw std::runtime_error(server.string() + " serves its script at " + script +
                               ", not where the mascot looks for it");
    }
  } catch (...) {
    server_.reset();
    std::error_code ignored;  // the error being reported matters more than a leftover folder
    std::filesystem::remove_all(folder_, ignored);
    throw;
  }
}

DemoMode::~DemoMode() {
  server_.reset();          // ends the server before its database goes
  std::error_code ignored;  // a temporary folder left behind is harmless
  std::filesystem::remove_all(folder_, ignored);
}

void DemoMode::Apply(MascotOptions& options) const {
  options.urls = urls_;
  options.settingsPath = folder_ / "RssMobbit.init";
  if (!options.firstCheckAfter) options.firstCheckAfter = kFirstCheckAfter;
  if (!options.checkInterval) options.checkInterval = kCheckInterval;
}
