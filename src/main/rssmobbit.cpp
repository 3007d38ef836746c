// rssmobbit: the mascot. `--headless` runs it on the in-memory port for simulation and tests;
// otherwise it runs on the desktop through the Qt port. The options are in RssMobbitOptions.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/CRssMobbitApp.h"
#include "balloons/BalloonWindows.h"
#include "cli/CommandLine.h"
#include "main/DemoMode.h"
#include "main/RssMobbitOptions.h"
#include "main/SaySender.h"
#include "main/desktop/DesktopRunner.h"
#include "main/headless/HeadlessRunner.h"
#include "platform/posix/CurlHttpClient.h"
#include "platform/posix/DesktopPaths.h"
#include "platform/posix/LocalRequest.h"
#include "platform/posix/XdgLoginStart.h"
#include "platform/qt/ShowRequestListener.h"
#include "resources/BuiltInResources.h"
#include "services/ResourceRegistry.h"

namespace {

std::filesystem::path ThisProgram(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(argv0) : self;
}

// How the session starts this program at login: this executable, with the settings file this run
// was told to use (a relative one made absolute, since the session starts elsewhere).
std::vector<std::string> LoginCommand(const RssMobbitCommand& command) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  std::vector<std::string> line{error ? std::string("rssmobbit") : self.string()};
  if (command.settingsGiven) {
    line.push_back("--settings");
    line.push_back(std::filesystem::absolute(command.options.mascot.settingsPath, error).string());
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("The Mobbit, a desktop mascot that brings the news.", "rssmobbit");
  AddVersionFlag(app);
  RssMobbitCommand command;
  AddRssMobbitOptions(app, command);
  if (auto status = ParseCommandLine(app, argc, argv)) return *status;
  if (command.say) {
    // The mascot's socket, the one a second start asks it to show itself through.
    return SaySender::Send(command.said, [](const std::string& request) {
      return LocalRequest::Send(ShowRequestListener::PathFor(CRssMobbitApp::kMutexName), request,
                                SaySender::kTimeoutMs);
    });
  }
  HeadlessOptions& options = command.options;
  // On the desktop the settings file lives in the user's configuration folder.
  if (!command.headless && !command.settingsGiven) {
    options.mascot.settingsPath = DesktopPaths::ConfigFolder() / SettingsFile::kFileName;
  }

  std::unique_ptr<DemoMode> demoMode;
  if (command.demo) {
    try {
      demoMode = std::make_unique<DemoMode>(DemoMode::FindServer(ThisProgram(argv[0])),
                                            command.demoDatabase);
    } catch (const std::exception& error) {
      std::cerr << "rssmobbit: the demo server cannot start: " << error.what() << "\n";
      return 1;
    }
    demoMode->Apply(options.mascot);
    std::cerr << "rssmobbit: demo news server at " << options.mascot.urls.newsServer << "\n";
  }

  MapResourceRegistry resources;
  RegisterBuiltInResources(resources);
  CurlHttpClient http;
  const std::string answerPostUrl = options.mascot.urls.AnswerPostUrl();
  auto makeBalloons = [&answerPostUrl](const AppServices& s) {
    SkinServices skin{s.resources, s.png, s.xml, s.codepage, s.port.GetClock()};
    return std::make_unique<BalloonWindows>(s.port, BalloonServices{skin, s.posts, answerPostUrl});
  };
  if (!command.headless) {
    XdgLoginStart loginStart(XdgLoginStart::UserFolder(), LoginCommand(command));
    DesktopRunner desktop(options.mascot, resources, http, makeBalloons);
    desktop.SetLoginStart(&loginStart);
    return desktop.Run(argc, argv);
  }
  HeadlessRunner runner(options, resources, http, makeBalloons);
  return runner.Run();
}
