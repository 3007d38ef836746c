/*
 * Carries out a script in virtual time, one turn of the modal loop per Step. A turn moves the
 * port's clock towards the next thing due, then does the actions whose time has come, in file
 * order, until one is not yet due or a wait is unmet. Apply turns an action into input for the
 * port, and Resolve and OpaquePoint turn a target's name into a screen point for the mouse.
 * Failures are printed and counted, and the script goes on after them. Report follows each action
 * so that opened URLs and warnings are traced close to their cause.
 */
#include "main/headless/ScriptPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/CRssMobbitApp.h"
#include "balloons/BalloonFactory.h"
#include "main/headless/JsonTrace.h"
#include "platform/headless/HeadlessPort.h"
#include "services/Codepage.h"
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
  // Edit hosts and text overlays are not tested pixel by pixel, nor are windows without a picture;
  // the middle of their rectangle serves instead.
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
      // The fourth byte of a pixel is its alpha. A fully transparent pixel cannot be picked, and a
      // picture made only of those gives no point at all.
      if (picture.Row(y)[x * 4 + 3] == 0) continue;
      // The squared distance ranks points just as the true one would: from centre 50,50 the pixel
      // 53,54 gives 9 + 16 = 25. On a tie the first in row order stays.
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
    // A backslash before a character other than n or t gives that character, so a doubled one
    // yields a single backslash. A lone one at the end of the text is kept.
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

ScriptPlayer::ScriptPlayer(ScriptPlayerParts parts, const HeadlessScript& script, Timing timing)
    : parts_(std::move(parts)),
      script_(script),
      timing_(std::move(timing)),
      nextSnapshot_(timing_.snapshotEveryMs) {}

void ScriptPlayer::Report() {
  HeadlessPort& port = parts_.port;
  // urlsSeen_ and warningsSeen_ are positions in the port's lists, so each entry is traced once;
  // this counts on the lists only growing.
  for (; urlsSeen_ < port.OpenedUrls().size(); ++urlsSeen_) {
    parts_.trace.Url(port.OpenedUrls()[urlsSeen_]);
  }
  for (; warningsSeen_ < port.Warnings().size(); ++warningsSeen_) {
    parts_.trace.Warning(port.Warnings()[warningsSeen_].text);
  }
}

std::optional<int> ScriptPlayer::UnreachedLine() const {
  if (nextAction_ < script_.Actions().size()) return script_.Actions()[nextAction_].line;
  return std::nullopt;
}

std::int64_t ScriptPlayer::DueAt(const ScriptAction& action) const {
  // With the last action done at 4000, `after 500` is due at 4500, while `at 500` is already past
  // and runs at once. A relative first action counts from the start, as lastDone_ begins at 0.
  return action.relative ? lastDone_ + action.at : action.at;
}

std::optional<Point> ScriptPlayer::Resolve(const std::string& target) const {
  int x = 0;
  int y = 0;
  char comma = 0;
  std::istringstream point(target);
  // `120,80` is used as it stands, with no check for a window or an opaque pixel there. A name
  // fails at the first number and is looked up below.
  if (point >> x >> comma >> y && comma == ',') return Point{x, y};
  CRssMobbitDlg* dlg = parts_.app.MainWindow();
  if (dlg == nullptr) return std::nullopt;
  WindowHandle handle;
  if (target == "mascot") {
    handle = dlg->Handle();
  } else if (target == "balloon") {
    handle = dlg->Balloon() != nullptr ? dlg->Balloon()->Handle() : WindowHandle{};
  } else {
    handle = parts_.balloons.Piece(target);
  }
  return handle ? OpaquePoint(parts_.port, handle) : std::nullopt;
}

void ScriptPlayer::Fail(const ScriptAction& action, const std::string& why) {
  std::cerr << "rssmobbit: script line " << action.line << ": " << why << "\n";
  ++failures_;
}

void ScriptPlayer::Say(const ScriptAction& action) {
  CRssMobbitDlg* dlg = parts_.app.MainWindow();
  if (dlg == nullptr || !dlg->IsAlive()) return Fail(action, "no mascot to say anything to");
  // `say TEXT [LINK]`: a last word with a scheme is the link.
  SaidRequest request{Unescape(action.argument), {}, {}};
  const auto blank = request.text.find_last_of(' ');
  // The search starts at the last space, so `://` counts only in the last word. Text without a
  // space is never split, even if it is a link.
  if (blank != std::string::npos && request.text.find("://", blank) != std::string::npos) {
    request.link = request.text.substr(blank + 1);
    request.text.resize(blank);
  }
  // A refusal is part of what the trace shows, not a failure of the script.
  dlg->Say(request);
}

void ScriptPlayer::Apply(const ScriptAction& action) {
  HeadlessPort& port = parts_.port;
  const std::string& a = action.action;
  if (a == "net-latency") {
    parts_.setLatency(std::atoll(action.argument.c_str()));
  } else if (a == "quiet") {
    if (action.argument != "on" && action.argument != "off") {
      return Fail(action, "quiet takes on or off, not " + action.argument);
    }
    parts_.setQuiet(action.argument == "on");
  } else if (a == "say") {
    Say(action);
  } else if (a == "menu") {
    port.ChooseMenuCommand(std::atoi(action.argument.c_str()));
  } else if (a == "tray-dblclick") {
    port.TrayEvent(0, kWmLButtonDblClk);
  } else if (a == "tray-rclick") {
    port.TrayEvent(0, kWmRButtonDown);
  } else if (a == "type" || a == "paste") {
    // Escapes must be undone while the text is UTF-8: in code page 932 the second byte of a
    // character can equal a backslash.
    const std::string text = parts_.codepage.FromUtf8(Unescape(action.argument));
    a == "type" ? port.TypeText(text) : port.PasteText(text);
  } else if (a == "key") {
    if (action.argument == "enter") {
      port.KeyDown(kVkReturn);
    } else if (action.argument == "escape") {
      port.KeyDown(kVkEscape);
    } else {
      Fail(action, "unknown key " + action.argument);
    }
  } else {
    // `focus` ignores its argument: it is a left click on the balloon's entry field.
    const std::string target = a == "focus" ? "entry" : action.argument;
    auto point = Resolve(target);
    if (!point) return Fail(action, "nothing to aim at for " + target);
    if (a == "click" || a == "focus") {
      port.Click(MouseButton::kLeft, *point);
    } else if (a == "press") {
      // Press and release are separate actions so that a script can put moves between them and
      // drag.
      port.Press(MouseButton::kLeft, *point);
    } else if (a == "release") {
      port.Release(MouseButton::kLeft, *point);
    } else if (a == "move") {
      port.MoveMouse(*point);
    } else if (a == "right-click") {
      port.Click(MouseButton::kRight, *point);
    }
  }
}

// A wait is met when the main window shows the named balloon ("balloon KIND", "balloon") or none
// ("no-balloon"). With "closing-others", a balloon of another kind that has been open for a second
// is closed with its close button while waiting, as a user waiting for a question would.
bool ScriptPlayer::WaitMet(const ScriptAction& action) {
  CRssMobbitDlg* dlg = parts_.app.MainWindow();
  if (dlg == nullptr) return false;
  std::istringstream words(action.argument);
  std::string what;
  words >> what;
  if (what == "no-balloon") return dlg->BalloonKind() < 0;
  if (what != "balloon") return false;
  int kind = -1;
  std::string extra;
  // `balloon 3 closing-others` gives kind 3 and the extra word. Plain `balloon` has no number to
  // read and so accepts any open balloon.
  const bool anyKind = !(words >> kind);
  if (!anyKind) words >> extra;
  if (anyKind ? dlg->BalloonKind() >= 0 : dlg->BalloonKind() == kind) {
    otherSince_ = -1;
    return true;
  }
  if (extra == "closing-others" && dlg->BalloonKind() >= 0) {
    HeadlessPort& port = parts_.port;
    // otherSince_ marks when the wait first saw the other balloon: seen at 5000, it gets its click
    // at the first check from 6000 on. Clearing the mark afterwards means a full second passes
    // again before another click.
    if (otherSince_ < 0) otherSince_ = port.Now();
    if (port.Now() - otherSince_ >= 1000) {
      if (auto point = Resolve("close")) port.Click(MouseButton::kLeft, *point);
      otherSince_ = -1;
    }
  }
  return false;
}

void ScriptPlayer::Snapshot() {
  char name[32];
  std::snprintf(name, sizeof name, "%06d.png", ++snapshotNumber_);
  const auto path = std::filesystem::path(timing_.snapshotDir) / name;
  if (!parts_.port.WriteCompositePng(path.string())) {
    std::cerr << "rssmobbit: cannot write " << path << "\n";
    ++failures_;
  }
  // The next time is counted from the planned one, not from now, so a late snapshot does not shift
  // those that follow. It moves on after a failed write too, or the same one would be tried again
  // each turn.
  nextSnapshot_ += timing_.snapshotEveryMs;
}

bool ScriptPlayer::Step() {
  HeadlessPort& port = parts_.port;
  const auto& actions = script_.Actions();
  Report();
  if (port.Now() >= timing_.runForMs) return false;
  // At 5000 with an action due at 5200, next ends up as 5200 and the clock is asked to move 200.
  // Time is capped at runForMs but the end is checked only on the following turn, so an action due
  // exactly then can still run.
  std::int64_t next = std::min(port.Now() + kStepMs, timing_.runForMs);
  if (nextAction_ < actions.size()) {
    // An unmet wait is past its due time, so without the 33 ms added below the clock would stand
    // still and its balloon might never come.
    const ScriptAction& action = actions[nextAction_];
    // A wait is checked every tick once it is due.
    next = std::min(next, std::max(DueAt(action), port.Now() + (action.action == "wait" ? 33 : 0)));
  }
  if (timing_.snapshotEveryMs > 0) next = std::min(next, nextSnapshot_);
  port.AdvanceTime(std::max<std::int64_t>(next - port.Now(), 0));
  Report();
  while (nextAction_ < actions.size() && DueAt(actions[nextAction_]) <= port.Now()) {
    const ScriptAction& action = actions[nextAction_];
    if (action.action == "wait") {
      // An unmet wait holds back everything behind it, even actions whose own time has passed.
      if (!WaitMet(action)) break;
    } else {
      Apply(action);
      Report();
    }
    // For a wait this is the moment its condition was met, so a following `after` counts from
    // there.
    lastDone_ = port.Now();
    ++nextAction_;
  }
  // Snapshots come after the actions of the turn, so the picture is taken with those already done.
  if (timing_.snapshotEveryMs > 0 && port.Now() >= nextSnapshot_) Snapshot();
  return true;
}
