#include "app/CRssMobbitDlg.h"

#include <algorithm>
#include <utility>

#include "app/MenuIds.h"
#include "app/SizePresets.h"
#include "services/Clock.h"
#include "services/LoginStart.h"
#include "services/XmlDocument.h"
#include "skin/SkinServices.h"
#include "text/Literals.h"
#include "window/Messages.h"

namespace {

// Where the cursor holds the mascot while it is dragged, in percent of the window from its top
// left: about where the hand takes the Mobbit, so it hangs from the cursor naturally.
constexpr int kGripXPercent = 60;
constexpr int kGripYPercent = 25;
// A dragged mascot may hang over the desktop's edges, but never so far that it cannot be taken
// again: half of it stays inside the left and top edges, two thirds inside the right and bottom
// ones.
constexpr int HalfOf(int extent) { return extent / 2; }
constexpr int TwoThirdsOf(int extent) { return (2 * extent) / 3; }

constexpr std::uintptr_t kTickTimer = 1;
constexpr int kTrayIconId = 0;

}  // namespace

class CRssMobbitDlg::WindowSide final : public MascotWindow {
 public:
  explicit WindowSide(CRssMobbitDlg& dlg) : dlg_(dlg) {}
  void Redraw() override { dlg_.Redraw(); }
  bool IsVisible() const override { return dlg_.IsWindowVisible(); }
  bool IsQuiet() const override { return dlg_.RefreshQuiet(); }
  void RunIdlePass() override { dlg_.GetPort().IdlePass(); }

 private:
  CRssMobbitDlg& dlg_;
};

class CRssMobbitDlg::TimerSide final : public TickPacer::Beat {
 public:
  explicit TimerSide(CRssMobbitDlg& dlg) : dlg_(dlg) {}
  int TicksUntilDue(int tickMs, int sinceBeatMs) const override {
    return dlg_.behaviour_->TicksUntilDue(tickMs, sinceBeatMs);
  }
  void SkipTicks(int count) override { dlg_.behaviour_->SkipTicks(count); }
  void SetTimer(int periodMs) override { dlg_.SetTimer(kTickTimer, periodMs); }
  void SetTimerFirstAfter(int firstMs) override { dlg_.SetTimerFirstAfter(kTickTimer, firstMs); }

 private:
  CRssMobbitDlg& dlg_;
};

class CRssMobbitDlg::SettingsSide final : public SettingsWindow {
 public:
  explicit SettingsSide(CRssMobbitDlg& dlg) : dlg_(dlg) {}
  bool IsTopmost() const override { return dlg_.WantsTopmost(); }
  void SetTopmost(bool topmost) override { dlg_.Window::SetTopmost(topmost); }
  std::string SizeName() const override { return dlg_.sizeName_; }
  void SetSizeName(const std::string& sizeName) override { dlg_.sizeName_ = sizeName; }
  bool DoNotDisturb() const override { return dlg_.doNotDisturb_; }
  void SetDoNotDisturb(bool on) override { dlg_.doNotDisturb_ = on; }
  void ReportSettingsWriteFailure(const std::string& reason) override {
    dlg_.GetPort().WarningBox(dlg_.Handle(), dlg_.settingsFile_.Path().string() + ": " + reason);
  }

 private:
  CRssMobbitDlg& dlg_;
};

CRssMobbitDlg::CRssMobbitDlg(const AppServices& services, BalloonFactory& balloons,
                             const MascotOptions& options, AppTrace& trace)
    : LayeredDialog(services.port),
      services_(services),
      trace_(trace),
      options_(options),
      settingsFile_(options.settingsPath),
      skin_(SkinServices{services.resources, services.png, services.xml, services.codepage,
                         services.port.GetClock()}),
      feeds_(services, options.urls, trace, [this] { KeepSettings(); }),
      mascotSkin_(skin_, [&trace](int type, std::string_view printType,
                                  int index) { trace.Animation(type, printType, index); }),
      windowSide_(std::make_unique<WindowSide>(*this)),
      timerSide_(std::make_unique<TimerSide>(*this)),
      pacer_(services.port.GetClock(), *timerSide_),
      balloons_(*this, balloons, trace),
      quiet_(*this, services.quiet, trace),
      settingsSide_(std::make_unique<SettingsSide>(*this)) {
  settingsKeeper_ = std::make_unique<SettingsKeeper>(
      settingsFile_,
      [this](const std::string& reason) { settingsSide_->ReportSettingsWriteFailure(reason); },
      [this] { trace_.SettingsWritten(settingsFile_.Path().string()); });
  behaviour_ = std::make_unique<MascotBehaviour>(
      MascotParts{mascotSkin_, *windowSide_, balloons_, feeds_.News(), feeds_.Questions(),
                  feeds_.Blog(), feeds_.Timeline(), services.port.GetClock(), random_});
  behaviour_->SetOnSaidPresented(
      [this](const FeedItem& notice) { trace_.SaidPresented(notice.title); });
  if (options.firstCheckAfter || options.checkInterval) {
    const std::int64_t interval = options.checkInterval.value_or(MascotBehaviour::kCheckInterval);
    behaviour_->SetCheckSchedule(options.firstCheckAfter.value_or(interval), interval);
  }
}

CRssMobbitDlg::~CRssMobbitDlg() {
  behaviour_->AbandonReads();
  balloons_.DestroyBalloon();
}

bool CRssMobbitDlg::OnInitDialog() {
  settingsFile_.ReadSettings(behaviour_->Remembered(), *settingsSide_);
  FixBounds();
  windowWidth_ = kStartWidth;
  windowHeight_ = kStartHeight;
  LayeredDialog::OnInitDialog();
  MoveTo(bounds_.right - kStartWidth, bounds_.bottom - kStartHeight, kStartWidth, kStartHeight,
         true);
  pacer_.Start();
  trayAdded_ = GetPort().AddTrayIcon(Handle(), kTrayIconId, UM_TRAY_NOTIFY, literals::kTrayTip);
  Redraw();
  ApplySizePreset(sizeName_);
  settingsKeeper_->Remember(SettingsFile::Collect(behaviour_->Remembered(), *settingsSide_));
  return true;
}

void CRssMobbitDlg::FixBounds() {
  Port& port = GetPort();
  const int virtualWidth = port.VirtualScreen().Width();
  const Rect right = port.MonitorRectNearest(Point{virtualWidth, 0});
  const Rect left = port.MonitorRectNearest(Point{-virtualWidth, 0});
  bounds_ = Bounds{right.right, left.left, right.top, right.bottom};
}

void CRssMobbitDlg::KeepSettings() {
  if (Handle()) settingsKeeper_->Keep(behaviour_->Remembered(), *settingsSide_);
}

void CRssMobbitDlg::Redraw() {
  const Rect rect = GetWindowRect();
  Present(skin_, *this, windowWidth_, windowHeight_, rect.left, rect.top);
}

void CRssMobbitDlg::Resize(int width, int height) {
  const Rect rect = GetWindowRect();
  const int dw = width - windowWidth_;
  const int dh = height - windowHeight_;
  windowWidth_ = width;
  windowHeight_ = height;
  int x = rect.left - (2 * dw) / 3;
  int y = rect.top - (2 * dh) / 3;
  if (y + height > bounds_.bottom) y = bounds_.bottom - height;
  if (x + width > bounds_.right) x = bounds_.right - width;
  MoveTo(x, y, width, height, false);
  Redraw();
}

void CRssMobbitDlg::MoveTo(int x, int y, int width, int height, bool repaint) {
  MoveWindow(x, y, width, height, repaint);
  trace_.WindowMoved(Rect{x, y, x + width, y + height});
}

void CRssMobbitDlg::ApplySizePreset(const std::string& name) {
  for (const auto& preset : kPresets) {
    if (name == preset.name) {
      Resize(preset.width, preset.height);
      sizeName_ = preset.name;
      return;
    }
  }
}

void CRssMobbitDlg::ShowMascot() {
  SetForegroundWindow();
  ShowWindow(true);
}

void CRssMobbitDlg::OnTimer(std::uintptr_t id) {
  if (id != kTickTimer) {
    LayeredDialog::OnTimer(id);
    return;
  }
  const std::int32_t now = pacer_.Arrive();
  if (behaviour_->OnTick()) Default();
  if (PollsQuiet() && pacer_.QuietPollDue(now)) RefreshQuiet();
  KeepSettings();
  PlanTicks();
}

bool CRssMobbitDlg::RefreshQuiet() {
  pacer_.QuietAsked();
  return quiet_.Refresh(doNotDisturb_);
}

void CRssMobbitDlg::OnQuietChanged() {
  if (!Handle()) return;
  RefreshQuiet();
  WakeForInput();
}

std::string CRssMobbitDlg::Say(const SaidRequest& request) {
  std::string refusal = SaidNotice::Problem(request);
  if (refusal.empty()) {
    const Clock& clock = GetPort().GetClock();
    FeedItem notice = SaidNotice::ToItem(request, services_.codepage, clock.SecondsSince1970());
    if (!behaviour_->Say(std::move(notice))) {
      refusal = "more than one notice a second over the last minute; try again later";
    }
  }
  trace_.Said(refusal.empty(), refusal, behaviour_->SaidWaiting());
  // The mascot may be sleeping through ticks while it stands: the notice is looked at next tick.
  if (refusal.empty()) WakeForInput();
  return refusal;
}

void CRssMobbitDlg::PlanTicks() {
  if (Handle()) pacer_.Plan(PollsQuiet());
}

void CRssMobbitDlg::WakeForInput() {
  if (Handle()) pacer_.WakeForInput();
}

void CRssMobbitDlg::OnLButtonDown(unsigned, Point client) {
  WakeForInput();
  SetCapture();
  pressPoint_ = client;
  behaviour_->OnPress();
  Default();
}

void CRssMobbitDlg::OnLButtonUp(unsigned, Point) {
  WakeForInput();
  behaviour_->OnDrop();
  ReleaseCapture();
  Default();
}

void CRssMobbitDlg::OnRButtonDown(unsigned, Point client) {
  WakeForInput();
  // A right click in the middle of a drag does nothing at all.
  if (behaviour_->IsDragging()) return;
  Menu menu = MascotMenu(services_.loginStart != nullptr);
  TrackPopupMenu(menu, ClientToScreen(client));
  Default();
}

void CRssMobbitDlg::OnMouseMove(unsigned flags, Point client) {
  WakeForInput();
  if (behaviour_->IsDragging() && (flags & kMkLButton) != 0 && !(client == pressPoint_)) {
    behaviour_->OnDragMove();
    const Point cursor = ClientToScreen(client);
    const int w = windowWidth_;
    const int h = windowHeight_;
    int x = cursor.x - (w * kGripXPercent) / 100;
    int y = cursor.y - (h * kGripYPercent) / 100;
    if (bounds_.left > x + HalfOf(w)) x = bounds_.left - HalfOf(w);
    if (x + TwoThirdsOf(w) > bounds_.right) x = bounds_.right - TwoThirdsOf(w);
    if (bounds_.top > y + HalfOf(h)) y = bounds_.top - HalfOf(h);
    if (y + TwoThirdsOf(h) > bounds_.bottom) y = bounds_.bottom - TwoThirdsOf(h);
    MoveTo(x, y, w, h, false);
  }
  Default();
}

void CRssMobbitDlg::OnDestroy() {
  LayeredDialog::OnDestroy();
  // A read still running is dropped whole (the transport lets go within its deadline, at once
  // where it can), so the settings written below hold no half of its result.
  behaviour_->AbandonReads();
  trace_.TickStatistics(pacer_.Ticks(), pacer_.WakeUps());
  settingsKeeper_->Flush(SettingsFile::Collect(behaviour_->Remembered(), *settingsSide_));
  // The icon goes even when the settings could not be written: a dead program's icon would stay
  // in the tray until the mouse passes over it.
  RemoveTrayIcon();
}

void CRssMobbitDlg::RemoveTrayIcon() {
  if (trayAdded_) GetPort().RemoveTrayIcon(Handle(), kTrayIconId);
  trayAdded_ = false;
}

bool CRssMobbitDlg::OnQueryEndSession() {
  // The session may end without another word to the program: what it holds is saved now.
  KeepSettings();
  return true;
}

void CRssMobbitDlg::OnEndSession(bool ending) {
  if (!ending) return;
  // The process ends when this returns, without the window's destruction.
  settingsKeeper_->Flush(SettingsFile::Collect(behaviour_->Remembered(), *settingsSide_));
  RemoveTrayIcon();
}

void CRssMobbitDlg::OnDisplayChange() {
  WakeForInput();
  FixBounds();
  // The mascot, then whatever it owns (a balloon, the thank-you balloon), each brought whole
  // into the monitor it is nearest to; a window that is already inside stays where it is.
  auto inside = [this](const Rect& r) {
    const Rect m =
        GetPort().MonitorRectNearest(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    const int x = std::max(m.left, std::min(r.left, m.right - r.Width()));
    const int y = std::max(m.top, std::min(r.top, m.bottom - r.Height()));
    return Point{x - r.left, y - r.top};
  };
  const Rect mascot = GetWindowRect();
  const Point shift = inside(mascot);
  MoveTo(mascot.left + shift.x, mascot.top + shift.y, windowWidth_, windowHeight_, false);
  // Presented again: the monitor's scale may have changed with it.
  Redraw();
  for (WindowHandle owned : GetPort().OwnedWindows(Handle())) {
    const Point move = inside(GetPort().WindowRect(owned));
    OffsetWithOwned(GetPort(), owned, move.x, move.y);
  }
}

LResult CRssMobbitDlg::OnUserMessage(MessageId msg, WParam w, LParam l) {
  WakeForInput();
  switch (msg) {
    case UM_BALLOON_EVENT: {
      trace_.BalloonEvent(static_cast<int>(w));
      const LResult result = behaviour_->OnBalloonEvent(static_cast<int>(w));
      KeepSettings();
      return result;
    }
    case UM_TRAY_NOTIFY:
      if (l == kWmLButtonDblClk) {
        ShowMascot();
      } else if (l == kWmRButtonDown) {
        Menu menu = TrayMenu(services_.loginStart != nullptr);
        TrackPopupMenu(menu, GetPort().CursorPosition());
        PostMessage(kWmNull);
      }
      return 0;
    default:
      return LayeredDialog::OnUserMessage(msg, w, l);
  }
}
