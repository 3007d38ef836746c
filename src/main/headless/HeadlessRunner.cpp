#include "main/headless/HeadlessRunner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "app/CRssMobbitApp.h"
#include "app/PlaceholderBalloons.h"
#include "feeds/ConditionalGetClient.h"
#include "main/headless/JsonTrace.h"
#include "main/headless/TracingHttpClient.h"
#include "platform/headless/HeadlessPort.h"
#include "platform/headless/VirtualTimeHttpClient.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "platform/posix/SpngDecoder.h"
#include "window/Messages.h"

namespace {

// The step at which time moves on between scripted actions; timers still fire at their own times.
constexpr std::int64_t kStepMs = 1000;

// A point of the window whose pixel is not transparent, nearest to its centre, so a click lands
// on the picture and not through it.
std::optional<Point> OpaquePoint(const HeadlessPort& port, WindowHandle handle) {
  const HeadlessWindow* record = port.Find(handle);
  if (record == nullptr || !record->visible) return std::nullopt;
  const Bitmap& picture = record->picture;
  if (picture.Empty() || record->kind == WindowKind::kEditHost ||
      record->kind == WindowKind::kTextOverlay) {
    return Point{(record->rect.left + record->rect.right) / 2,
                 (record->rect.top + record->rect.bottom) / 2};
  }
  const int cx = picture.Width() / 2;
  const int cy = picture.Height() / 2;
  std::optional<Point> best;
  long long bestDistance = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (picture.Row(y)[x * 4 + 3] == 0) continue;
      const long long d = 1LL * (x - cx) * (x - cx) + 1LL * (y - cy) * (y - cy);
      if (!best || d < bestDistance) {
        best = Point{record->rect.left + x, record->rect.top + y};
        bestDistance = d;
      }
    }
  }
  return best;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

HeadlessRunner::HeadlessRunner(HeadlessOptions options, const ResourceRegistry& resources,
                               HttpClient& http)
    : options_(std::move(options)), resources_(resources), http_(http) {}

int HeadlessRunner::Run() {
  HeadlessScript script;
  if (!options_.scriptPath.empty()) {
    std::ifstream in(options_.scriptPath);
    if (!in) {
      std::cerr << "rssmobbit: cannot read script " << options_.scriptPath << "\n";
      return 1;
    }
    try {
      script = HeadlessScript::Parse(in);
    } catch (const std::exception& error) {
      std::cerr << "rssmobbit: " << error.what() << "\n";
      return 1;
    }
  }
  std::ofstream traceFile;
  std::ostream* traceOut = nullptr;
  if (options_.tracePath == "-") {
    traceOut = &std::cout;
  } else if (!options_.tracePath.empty()) {
    traceFile.open(options_.tracePath);
    if (!traceFile) {
      std::cerr << "rssmobbit: cannot write trace " << options_.tracePath << "\n";
      return 1;
    }
    traceOut = &traceFile;
  }
  if (options_.snapshotEveryMs > 0) {
    std::error_code error;
    std::filesystem::create_directories(options_.snapshotDir, error);
    if (error) {
      std::cerr << "rssmobbit: cannot make " << options_.snapshotDir << ": " << error.message()
                << "\n";
      return 1;
    }
  }

  HeadlessPort port;
  IconvCodepage codepage;
  LibxmlDocumentFactory xml;
  SpngDecoder png;
  JsonTrace trace(
      traceOut, [&port] { return port.Now(); }, codepage);
  // Feed reads are traced when the program takes up their result, answer posts when they go out.
  ConditionalGetClient politeHttp(http_);
  VirtualTimeHttpClient reads(port, politeHttp, options_.netLatencyMs);
  TracingHttpClient tracedPosts(http_, trace);
  VirtualTimeHttpClient posts(port, tracedPosts, options_.netLatencyMs);
  AppServices services{port, http_, reads, posts, xml, png, codepage, resources_};
  std::unique_ptr<BalloonFactory> balloons =
      makeBalloons_ ? makeBalloons_(services) : std::make_unique<PlaceholderBalloons>();
  CRssMobbitApp app(services, *balloons, options_.mascot, trace);

  std::size_t nextAction = 0;
  std::size_t urlsSeen = 0;
  std::size_t warningsSeen = 0;
  std::int64_t nextSnapshot = options_.snapshotEveryMs;
  int snapshotNumber = 0;
  int failures = 0;

  auto report = [&] {
    for (; urlsSeen < port.OpenedUrls().size(); ++urlsSeen) trace.Url(port.OpenedUrls()[urlsSeen]);
    for (; warningsSeen < port.Warnings().size(); ++warningsSeen) {
      trace.Warning(port.Warnings()[warningsSeen].text);
    }
  };
  auto resolve = [&](const std::string& target) -> std::optional<Point> {
    int x = 0;
    int y = 0;
    char comma = 0;
    std::istringstream point(target);
    if (point >> x >> comma >> y && comma == ',') return Point{x, y};
    CRssMobbitDlg* dlg = app.MainWindow();
    if (dlg == nullptr) return std::nullopt;
    WindowHandle handle;
    if (target == "mascot") {
      handle = dlg->Handle();
    } else if (target == "balloon") {
      handle = dlg->Balloon() != nullptr ? dlg->Balloon()->Handle() : WindowHandle{};
    } else if (auto role = roles_.find(target); role != roles_.end()) {
      handle = role->second(port, *dlg);
    }
    return handle ? OpaquePoint(port, handle) : std::nullopt;
  };
  auto apply = [&](const ScriptAction& action) {
    const std::string& a = action.action;
    auto fail = [&](const std::string& why) {
      std::cerr << "rssmobbit: script line " << action.line << ": " << why << "\n";
      ++failures;
    };
    if (a == "net-latency") {
      const std::int64_t ms = std::atoll(action.argument.c_str());
      reads.SetLatency(ms);
      posts.SetLatency(ms);
    } else if (a == "menu") {
      port.ChooseMenuCommand(std::atoi(action.argument.c_str()));
    } else if (a == "tray-dblclick") {
      port.TrayEvent(0, kWmLButtonDblClk);
    } else if (a == "tray-rclick") {
      port.TrayEvent(0, kWmRButtonDown);
    } else if (a == "type" || a == "paste") {
      const std::string text = codepage.FromUtf8(Unescape(action.argument));
      a == "type" ? port.TypeText(text) : port.PasteText(text);
    } else if (a == "key") {
      if (action.argument == "enter") {
        port.KeyDown(kVkReturn);
      } else if (action.argument == "escape") {
        port.KeyDown(kVkEscape);
      } else {
        fail("unknown key " + action.argument);
      }
    } else {
      const std::string target = a == "focus" ? "entry" : action.argument;
      auto point = resolve(target);
      if (!point) return fail("nothing to aim at for " + target);
      if (a == "click" || a == "focus") {
        port.Click(MouseButton::kLeft, *point);
      } else if (a == "press") {
        port.Press(MouseButton::kLeft, *point);
      } else if (a == "release") {
        port.Release(MouseButton::kLeft, *point);
      } else if (a == "move") {
        port.MoveMouse(*point);
      } else if (a == "right-click") {
        port.Click(MouseButton::kRight, *point);
      }
    }
  };

  // When the next action is due: its own time, or that long after the previous one was done.
  std::int64_t lastDone = 0;
  auto dueAt = [&](const ScriptAction& action) {
    return action.relative ? lastDone + action.at : action.at;
  };
  // A wait is met when the main window shows the named balloon ("balloon KIND", "balloon") or
  // none ("no-balloon").
  // With "closing-others", a balloon of another kind that has been open for a second is closed
  // with its close button while waiting, as a user waiting for a question would.
  std::int64_t otherSince = -1;
  auto waitMet = [&](const ScriptAction& action) {
    CRssMobbitDlg* dlg = app.MainWindow();
    if (dlg == nullptr) return false;
    std::istringstream words(action.argument);
    std::string what;
    words >> what;
    if (what == "no-balloon") return dlg->BalloonKind() < 0;
    if (what != "balloon") return false;
    int kind = -1;
    std::string extra;
    const bool anyKind = !(words >> kind);
    if (!anyKind) words >> extra;
    if (anyKind ? dlg->BalloonKind() >= 0 : dlg->BalloonKind() == kind) {
      otherSince = -1;
      return true;
    }
    if (extra == "closing-others" && dlg->BalloonKind() >= 0) {
      if (otherSince < 0) otherSince = port.Now();
      if (port.Now() - otherSince >= 1000) {
        if (auto point = resolve("close")) port.Click(MouseButton::kLeft, *point);
        otherSince = -1;
      }
    }
    return false;
  };

  port.SetModalDriver([&] {
    report();
    if (port.Now() >= options_.runForMs) return false;
    std::int64_t next = std::min(port.Now() + kStepMs, options_.runForMs);
    if (nextAction < script.Actions().size()) {
      const ScriptAction& action = script.Actions()[nextAction];
      // A wait is checked every tick once it is due.
      next =
          std::min(next, std::max(dueAt(action), port.Now() + (action.action == "wait" ? 33 : 0)));
    }
    if (options_.snapshotEveryMs > 0) next = std::min(next, nextSnapshot);
    port.AdvanceTime(std::max<std::int64_t>(next - port.Now(), 0));
    report();
    while (nextAction < script.Actions().size() &&
           dueAt(script.Actions()[nextAction]) <= port.Now()) {
      const ScriptAction& action = script.Actions()[nextAction];
      if (action.action == "wait") {
        if (!waitMet(action)) break;
      } else {
        apply(action);
        report();
      }
      lastDone = port.Now();
      ++nextAction;
    }
    if (options_.snapshotEveryMs > 0 && port.Now() >= nextSnapshot) {
      char name[32];
      std::snprintf(name, sizeof name, "%06d.png", ++snapshotNumber);
      const auto path = std::filesystem::path(options_.snapshotDir) / name;
      if (!port.WriteCompositePng(path.string())) {
        std::cerr << "rssmobbit: cannot write " << path << "\n";
        ++failures;
      }
      nextSnapshot += options_.snapshotEveryMs;
    }
    return true;
  });

  try {
    app.InitInstance();
  } catch (const std::exception& error) {
    std::cerr << "rssmobbit: " << error.what() << "\n";
    return 1;
  }
  report();
  if (nextAction < script.Actions().size()) {
    std::cerr << "rssmobbit: the run ended before script line " << script.Actions()[nextAction].line
              << "\n";
    return 1;
  }
  return failures == 0 ? 0 : 1;
}
