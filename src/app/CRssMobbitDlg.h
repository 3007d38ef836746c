#pragma once
// The mascot's own window: it wires the skin, the feeds (MascotFeeds), the balloons
// (BalloonAdapter) and the behaviour, whose tick TickPacer paces and whose quiet QuietKeeper
// answers; it holds the menus, the tray icon, the size presets, dragging, the screen's bounds and
// the settings file, read at start and written whenever its values change and at every normal end.
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppServices.h"
#include "app/AppTrace.h"
#include "app/BalloonAdapter.h"
#include "app/MascotFeeds.h"
#include "app/MascotOptions.h"
#include "app/QuietKeeper.h"
#include "app/SettingsFile.h"
#include "app/SettingsKeeper.h"
#include "app/SettingsWindow.h"
#include "app/TickPacer.h"
#include "balloons/BalloonFactory.h"
#include "behaviour/BalloonHost.h"
#include "behaviour/MascotBehaviour.h"
#include "behaviour/MascotWindow.h"
#include "behaviour/PlatformRandom.h"
#include "behaviour/SaidNotice.h"
#include "behaviour/SkinMascotSkin.h"
#include "skin/Skin.h"
#include "window/LayeredDialog.h"
#include "window/Menu.h"

class CRssMobbitDlg : public LayeredDialog {
 public:
  // The "mid" size: the window's size before the settings' size is applied.
  static constexpr int kStartWidth = 300;
  static constexpr int kStartHeight = 210;

  struct Bounds {
    int right = 0;
    int left = 0;
    int top = 0;
    int bottom = 0;
  };

  CRssMobbitDlg(const AppServices& services, BalloonFactory& balloons, const MascotOptions& options,
                AppTrace& trace);
  ~CRssMobbitDlg() override;

  // Presents the skin's current frame at the window's place and size.
  void Redraw();
  // Changes the size, keeping the point two thirds across and down roughly in place.
  void Resize(int width, int height);

  MascotBehaviour& Behaviour() { return *behaviour_; }
  const Skin& MascotSkinObject() const { return skin_; }
  const Bounds& GetBounds() const { return bounds_; }
  const std::string& SizeName() const { return sizeName_; }
  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }
  Window* Balloon() const { return balloons_.Balloon(); }
  // The kind of the open balloon (BALLOON, ANSWERBALLOON or SLEEPBALLOON), -1 when none is open.
  int BalloonKind() const { return balloons_.BalloonKind(); }
  bool IsDragging() const { return behaviour_->IsDragging(); }
  // "おやすみモード" is on.
  bool DoNotDisturb() const { return doNotDisturb_; }
  // "常に手前に表示" as the user chose it, even while a full-screen program keeps the window below.
  bool WantsTopmost() const { return IsTopmost() || quiet_.Lowered(); }
  // The platform's QuietWatch may have changed its answer: it is asked again now, and the next
  // tick comes at its time, so a check held back runs there.
  void OnQuietChanged();
  // A notice another program of the user's hands over (`rssmobbit --say`): queued for the next
  // moment the mascot is free. Empty when taken, else why it was refused, in one line.
  std::string Say(const SaidRequest& request);

  // The menus 130 and 131; "ログイン時に起動" sits above "終了" when the platform offers it, and
  // the mascot's "おやすみモード" just above "終了".
  static Menu MascotMenu(bool withLoginStart);
  static Menu TrayMenu(bool withLoginStart);

 protected:
  bool OnInitDialog() override;
  void OnTimer(std::uintptr_t id) override;
  void OnLButtonDown(unsigned flags, Point client) override;
  void OnLButtonUp(unsigned flags, Point client) override;
  void OnRButtonDown(unsigned flags, Point client) override;
  void OnMouseMove(unsigned flags, Point client) override;
  void OnCommand(std::uint16_t id, std::uint16_t code) override;
  void OnInitMenuPopup(Menu& popup, int index) override;
  void OnDestroy() override;
  bool OnQueryEndSession() override;
  void OnEndSession(bool ending) override;
  void OnDisplayChange() override;
  LResult OnUserMessage(MessageId msg, WParam w, LParam l) override;
  // The object lives in the application's scope, not on the heap.
  void PostNcDestroy() override {}

 private:
  class WindowSide;
  class TimerSide;
  class SettingsSide;

  void MoveTo(int x, int y, int width, int height, bool repaint);
  void FixBounds();
  // Writes the settings file when what it holds has changed.
  void KeepSettings();
  void RemoveTrayIcon();
  void ApplySizePreset(const std::string& name);
  void ShowMascot();
  // Flips start at login from what the platform holds now; a refusal is shown, not hidden.
  void ToggleLoginStart();
  void ToggleTopmost();
  // Asks the QuietKeeper whether the user must not be interrupted; the quiet poll starts again.
  bool RefreshQuiet();
  // Sets the tick timer for the next tick that matters (TickPacer::Plan).
  void PlanTicks();
  // Input while sleeping ends the sleep at the next beat (TickPacer::WakeForInput).
  void WakeForInput();
  // A topmost mascot asks the QuietWatch each second: it must go below a full-screen program
  // before it would interrupt it.
  bool PollsQuiet() const { return services_.quiet != nullptr && WantsTopmost(); }

  AppServices services_;
  AppTrace& trace_;
  MascotOptions options_;
  SettingsFile settingsFile_;
  std::unique_ptr<SettingsKeeper> settingsKeeper_;

  Skin skin_;
  MascotFeeds feeds_;
  PlatformRandom random_;
  SkinMascotSkin mascotSkin_;
  std::unique_ptr<WindowSide> windowSide_;
  std::unique_ptr<TimerSide> timerSide_;
  TickPacer pacer_;
  BalloonAdapter balloons_;
  QuietKeeper quiet_;
  std::unique_ptr<SettingsSide> settingsSide_;
  std::unique_ptr<MascotBehaviour> behaviour_;

  Bounds bounds_;
  std::string sizeName_;
  Point pressPoint_;
  int windowWidth_ = kStartWidth;
  int windowHeight_ = kStartHeight;
  bool trayAdded_ = false;
  bool doNotDisturb_ = false;
};
