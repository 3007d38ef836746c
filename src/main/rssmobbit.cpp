// rssmobbit: the mascot. `--headless` runs it on the in-memory port for simulation and tests;
// otherwise it runs on the desktop through the Qt port.
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "answers/AnswerWindow.h"
#include "balloons/BalloonWindows.h"
#include "balloons/CArrow.h"
#include "balloons/CBaceLayeredDialog.h"
#include "balloons/CBalloon.h"
#include "balloons/CBalloonRecognition.h"
#include "balloons/CMiddleBalloon.h"
#include "main/DemoMode.h"
#include "main/desktop/DesktopRunner.h"
#include "main/headless/HeadlessRunner.h"
#include "platform/headless/HeadlessPort.h"
#include "platform/posix/CurlHttpClient.h"
#include "platform/posix/DesktopPaths.h"
#include "platform/posix/IconvCodepage.h"
#include "resources/BuiltInResources.h"
#include "sharing/TwitterButton.h"

namespace {

const char* const kUsage =
    "usage: rssmobbit [--headless [--run-for SECONDS] [--trace FILE|-] [--script FILE]\n"
    "                 [--snapshot-every SECONDS DIR]] [--settings PATH]\n"
    "                 [--news-server URL] [--timeline-feed URL] [--blog-feed URL]\n"
    "                 [--demo [--demo-db PATH]] [--check-interval SECONDS]\n";

bool ParseSeconds(const std::string& text, std::int64_t& ms) {
  double seconds = 0;
  try {
    std::size_t used = 0;
    seconds = std::stod(text, &used);
    if (used != text.size() || seconds < 0 || seconds > 1e9) return false;
  } catch (const std::exception&) {
    return false;
  }
  ms = static_cast<std::int64_t>(seconds * 1000);
  return true;
}

// The balloon pieces a script can aim at by the names the README gives them.
void AddBalloonRoles(HeadlessRunner& runner) {
  using Piece = std::function<const Window*(const CBalloon&)>;
  const std::pair<const char*, Piece> pieces[] = {
      {"title",
       [](const CBalloon& b) -> const Window* {
         return b.Lines().empty() ? nullptr : b.Lines().front();
       }},
      {"close", [](const CBalloon& b) -> const Window* { return b.CloseButton(); }},
      {"tweet", [](const CBalloon& b) -> const Window* { return b.GetTwitterButton(); }},
      {"left-arrow", [](const CBalloon& b) -> const Window* { return b.LeftArrow(); }},
      {"right-arrow", [](const CBalloon& b) -> const Window* { return b.RightArrow(); }},
      {"send",
       [](const CBalloon& b) -> const Window* {
         return b.GetAnswerWindow() ? b.GetAnswerWindow()->GetSendButton() : nullptr;
       }},
      {"entry",
       [](const CBalloon& b) -> const Window* {
         const AnswerWindow* answers = b.GetAnswerWindow();
         const SendButton* send = answers ? answers->GetSendButton() : nullptr;
         return send ? send->GetEditBox() : nullptr;
       }},
  };
  for (const auto& [name, piece] : pieces) {
    const bool close = std::string_view(name) == "close";
    runner.AddRole(name, [piece, close](HeadlessPort& port, CRssMobbitDlg& dlg) {
      const auto* balloon = dynamic_cast<const CBalloon*>(dlg.Balloon());
      const Window* window = balloon ? piece(*balloon) : nullptr;
      // Without a balloon, "close" is the thank-you balloon's close button.
      if (window == nullptr && close) {
        for (WindowHandle h : port.Windows()) {
          const auto* thanks = dynamic_cast<const CBalloonRecognition*>(port.Find(h)->window);
          if (thanks != nullptr) window = thanks->CloseButton();
        }
      }
      return window ? window->Handle() : WindowHandle{};
    });
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  HeadlessOptions options;
  std::string error;
  if (!ApplyFeedUrlOptions(args, options.mascot.urls, error)) {
    std::cerr << "rssmobbit: " << error << "\n" << kUsage;
    return 2;
  }
  bool headless = false;
  bool demo = false;
  bool settingsGiven = false;
  std::string demoDatabase;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string text;
    std::int64_t ms = 0;
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--run-for" && value(text) && ParseSeconds(text, options.runForMs)) {
    } else if (arg == "--demo") {
      demo = true;
    } else if (arg == "--demo-db" && value(demoDatabase)) {
    } else if (arg == "--check-interval" && value(text) && ParseSeconds(text, ms) && ms >= 1000) {
      options.mascot.checkInterval = ms / 1000;
    } else if (arg == "--trace" && value(options.tracePath)) {
    } else if (arg == "--script" && value(options.scriptPath)) {
    } else if (arg == "--settings" && value(text)) {
      options.mascot.settingsPath = text;
      settingsGiven = true;
    } else if (arg == "--snapshot-every" && value(text) &&
               ParseSeconds(text, options.snapshotEveryMs) && options.snapshotEveryMs > 0 &&
               value(options.snapshotDir)) {
    } else {
      std::cerr << "rssmobbit: cannot use " << arg << "\n" << kUsage;
      return 2;
    }
  }
  // On the desktop the settings file lives in the user's configuration folder.
  if (!headless && !settingsGiven) {
    options.mascot.settingsPath = DesktopPaths::ConfigFolder() / SettingsFile::kFileName;
  }

  IconvCodepage codepage;
  std::unique_ptr<DemoMode> demoMode;
  if (demo) {
    try {
      demoMode = std::make_unique<DemoMode>(codepage, std::time(nullptr), demoDatabase);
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
    return std::make_unique<BalloonWindows>(s.port, BalloonServices{skin, s.http, answerPostUrl});
  };
  if (!headless) {
    DesktopRunner desktop(options.mascot, resources, http);
    desktop.SetBalloonFactory(makeBalloons);
    return desktop.Run(argc, argv);
  }
  HeadlessRunner runner(options, resources, http);
  runner.SetBalloonFactory(makeBalloons);
  AddBalloonRoles(runner);
  return runner.Run();
}
