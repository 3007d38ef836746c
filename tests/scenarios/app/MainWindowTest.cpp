// The main window on the headless port: placement, sizes, dragging, menus, the tray, the
// settings file, the single instance and the feed schedule.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/CRssMobbitApp.h"
#include "app/MenuIds.h"
#include "app/PlaceholderBalloons.h"
#include "platform/headless/HeadlessPort.h"
#include "platform/headless/MemoryQuietWatch.h"
#include "platform/headless/VirtualTimeHttpClient.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "platform/posix/SpngDecoder.h"
#include "services/LoginStart.h"
#include "services/ResourceRegistry.h"
#include "support/PngFixture.h"
#include "text/Literals.h"
#include "window/Messages.h"

namespace {

const char* const kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <Animation type="WAIT" loop="TRUE"><Item><FileName>f</FileName><Duration>7000</Duration></Item></Animation>
  <Animation type="MOVE" loop="TRUE"><Item><FileName>f</FileName><Duration>100</Duration></Item></Animation>
  <Animation type="RELEAS" loop="FALSE"><Item><FileName>f</FileName><Duration>100</Duration></Item>
    <Item><FileName>f</FileName><Duration>50</Duration></Item></Animation>
  <Animation type="SLEEP" loop="FALSE"><Item><FileName>f</FileName><Duration>100</Duration></Item>
    <Item><FileName>f</FileName><Duration>50</Duration></Item></Animation>
  <Animation type="RANDAM" loop="FALSE"><Item><FileName>f</FileName><Duration>100</Duration></Item></Animation>
  <Animation type="RANDAM" loop="FALSE"><Item><FileName>f</FileName><Duration>100</Duration></Item></Animation>
  <Animation type="RANDAM" loop="FALSE"><Item><FileName>f</FileName><Duration>100</Duration></Item></Animation>
  <Animation type="SWAGGERING" loop="FALSE"><Item><FileName>f</FileName><Duration>100</Duration></Item></Animation>
</Skin>)";

// Every request fails as if the servers were down, and is counted.
class DownHttp final : public HttpClient {
 public:
  HttpResponse Send(const HttpRequest& request) override {
    urls.push_back(request.url);
    HttpResponse response;
    response.error = "connection refused";
    response.errorCode = 7;
    return response;
  }
  std::vector<std::string> urls;
};

// Counts the settings file's writes.
class WriteCounter final : public AppTrace {
 public:
  void SettingsWritten(const std::string&) override { ++writes; }
  int writes = 0;
};

// A window of the program's kind owned by another: a balloon and its pieces.
class Owned final : public Window {
 public:
  Owned(Port& port, WindowHandle owner, const Rect& at) : Window(port) {
    Create(WindowKind::kLayeredPopup, owner, true);
    MoveWindow(at.left, at.top, at.Width(), at.Height());
  }
};

// What the platform holds for start at login; a test changes it behind the program's back, as
// the session's own settings may.
class FakeLoginStart final : public LoginStart {
 public:
  bool IsEnabled() const override { return enabled; }
  bool SetEnabled(bool on) override {
    if (refuse) return false;
    enabled = on;
    return true;
  }
  bool enabled = false;
  bool refuse = false;
};

std::vector<int> TopLevelIds(const Menu& menu) {
  std::vector<int> ids;
  for (const MenuItem& item : menu.Items()) ids.push_back(item.id);
  return ids;
}

class MainWindow : public ::testing::Test {
 protected:
  MainWindow() {
    resources.Add("XML", "AnimaXML",
                  {reinterpret_cast<const std::uint8_t*>(document.data()), document.size()});
    resources.Add("PNG", "f", frame);
    dir = std::filesystem::temp_directory_path() /
          ("mobbit-app-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    options.settingsPath = dir / "RssMobbit.init";
  }
  ~MainWindow() override { std::filesystem::remove_all(dir); }

  void WriteSettings(const std::string& sizeLine, const std::string& topmostLine = "") {
    std::ofstream out(options.settingsPath, std::ios::binary);
    out << "Fri, 1 Apr 2000 00:00:00\r\nFri, 1 Apr 2000 00:00:00\r\nFri, 1 Apr 2000 00:00:00\r\n"
        << (topmostLine.empty() ? std::string(literals::kSettingNotTopmost) : topmostLine) << "\r\n"
        << sizeLine << "\r\n";
  }
  std::string ReadSettings() {
    std::ifstream in(options.settingsPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Runs the program; each step runs on one turn of its message loop, then the loop ends as if
  // the user had quit (unless a step quits first). False when the program did not start.
  bool Run(std::vector<std::function<void(CRssMobbitDlg&)>> steps) {
    CRssMobbitApp app(services, balloons, options, trace);
    std::size_t next = 0;
    port.SetModalDriver([&] {
      if (next >= steps.size()) return false;
      steps[next++](*app.MainWindow());
      return true;
    });
    app.InitInstance();
    return app.RanMainWindow();
  }

  Rect MascotRect(CRssMobbitDlg& dlg) { return port.Find(dlg.Handle())->rect; }
  Point Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

  std::string document = kDocument;
  std::vector<std::uint8_t> frame = fixture::SolidPng(6, 4, {200, 100, 50, 255});
  HeadlessPort port;
  IconvCodepage codepage;
  LibxmlDocumentFactory xml;
  SpngDecoder png;
  MapResourceRegistry resources;
  DownHttp http;
  PlaceholderBalloons balloons;
  WriteCounter trace;
  VirtualTimeHttpClient reads{port, http};
  VirtualTimeHttpClient posts{port, http};
  AppServices services{port, http, reads, posts, xml, png, codepage, resources};
  MascotOptions options;
  std::filesystem::path dir;
};

TEST_F(MainWindow, StartsAtTheBottomRightInTheStoredSize) {
  struct Case {
    std::string sizeLine;
    Rect expected;
  } cases[] = {
      {"", {1620, 870, 1920, 1080}},     // no settings file
      {"min", {1720, 940, 1870, 1045}},  // 150 x 105 at (right - 200, bottom - 140)
      {"mid", {1620, 870, 1920, 1080}}, {"big", {1311, 659, 1920, 1080}},
      {"MIN", {1620, 870, 1920, 1080}},  // only the exact names count
  };
  for (const auto& c : cases) {
    if (!c.sizeLine.empty()) WriteSettings(c.sizeLine);
    Rect shown;
    bool topmost = true;
    Run({[&](CRssMobbitDlg& dlg) {
      shown = MascotRect(dlg);
      topmost = dlg.IsTopmost();
      EXPECT_TRUE(dlg.IsWindowVisible());
      const auto* record = port.Find(dlg.Handle());
      EXPECT_EQ(record->picture.Width(), shown.Width());
      EXPECT_EQ(record->kind, WindowKind::kLayeredToolWindow);
    }});
    EXPECT_EQ(shown, c.expected) << c.sizeLine;
    EXPECT_FALSE(topmost);
  }
}

TEST_F(MainWindow, BoundsComeFromTheOutermostMonitors) {
  port.SetMonitors({Rect{-1280, 100, 0, 1124}, Rect{0, 0, 1920, 1080}});
  Run({[&](CRssMobbitDlg& dlg) {
    const auto& b = dlg.GetBounds();
    EXPECT_EQ(b.left, -1280);
    EXPECT_EQ(b.right, 1920);
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.bottom, 1080);
  }});
}

TEST_F(MainWindow, GrowingNearTheCornerIsPushedBackInside) {
  WriteSettings("min");
  Run({[&](CRssMobbitDlg& dlg) {
         port.ChooseMenuCommand(kIdSizeBig);
         port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
       },
       [&](CRssMobbitDlg& dlg) {
         EXPECT_EQ(MascotRect(dlg), (Rect{1311, 659, 1920, 1080}));
         EXPECT_EQ(dlg.SizeName(), "big");
         // The size items carry the check mark of the size in use when the menu opens.
         const Menu& shown = port.Menus().back().menu;
         EXPECT_TRUE(shown.IsChecked(kIdSizeMin));
         EXPECT_FALSE(shown.IsChecked(kIdSizeBig));
         port.ChooseMenuCommand(kIdSizeMin);
         port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
       },
       [&](CRssMobbitDlg& dlg) {
         // Shrinking keeps the point two thirds across and down: 609 - 150 = 459, 2/3 is 306.
         EXPECT_EQ(MascotRect(dlg),
                   (Rect{1311 + 306, 659 + 210, 1311 + 306 + 150, 659 + 210 + 105}));
       }});
  EXPECT_NE(ReadSettings().find("\r\nmin\r\n"), std::string::npos);
}

TEST_F(MainWindow, DraggingFarPastEachEdgeKeepsPartOfTheMascotInside) {
  struct Case {
    Point to;
    int x, y;  // expected top-left of the 300 x 210 window
  } cases[] = {
      {{-5000, 500}, -150, 500 - 52},        // half the width may leave on the left
      {{9000, 500}, 1920 - 200, 500 - 52},   // a third on the right
      {{800, -5000}, 800 - 180, -105},       // half the height at the top
      {{800, 9000}, 800 - 180, 1080 - 140},  // a third at the bottom
  };
  for (const auto& c : cases) {
    Run({[&](CRssMobbitDlg& dlg) {
      const Point start = Centre(MascotRect(dlg));
      port.Press(MouseButton::kLeft, start);
      port.MoveMouse(c.to);
      EXPECT_EQ(dlg.MascotSkinObject().CurrentType(), MOVE);
      // A right click while the left button is held opens nothing.
      const auto menus = port.Menus().size();
      port.Click(MouseButton::kRight, c.to);
      EXPECT_EQ(port.Menus().size(), menus);
      port.Release(MouseButton::kLeft, c.to);
      EXPECT_EQ(MascotRect(dlg).left, c.x) << c.to.x << "," << c.to.y;
      EXPECT_EQ(MascotRect(dlg).top, c.y) << c.to.x << "," << c.to.y;
      EXPECT_EQ(dlg.MascotSkinObject().CurrentType(), RELEAS);
    }});
  }
}

TEST_F(MainWindow, PressAndReleaseInPlaceDoesNotMove) {
  Run({[&](CRssMobbitDlg& dlg) {
    const Rect before = MascotRect(dlg);
    port.Click(MouseButton::kLeft, Centre(before));
    EXPECT_EQ(MascotRect(dlg), before);
    EXPECT_EQ(dlg.MascotSkinObject().CurrentType(), WAIT);
  }});
}

TEST_F(MainWindow, HiddenByTheMenuAndShownFromTheTray) {
  Run({[&](CRssMobbitDlg& dlg) {
         ASSERT_EQ(port.TrayIcons().size(), 1u);
         EXPECT_EQ(port.TrayIcons()[0].tip, literals::kTrayTip);
         port.ChooseMenuCommand(kIdHide);
         port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
         EXPECT_FALSE(dlg.IsWindowVisible());
       },
       [&](CRssMobbitDlg& dlg) {
         port.TrayEvent(0, kWmLButtonDblClk);
         EXPECT_TRUE(dlg.IsWindowVisible());
         port.ChooseMenuCommand(kIdHide);
         port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
         port.ChooseMenuCommand(kIdTrayShow);
         port.TrayEvent(0, kWmRButtonDown);
         EXPECT_TRUE(dlg.IsWindowVisible());
         EXPECT_EQ(port.Foreground(), dlg.Handle());
       }});
  EXPECT_TRUE(port.TrayIcons().empty());  // removed at exit
}

TEST_F(MainWindow, TopmostIsToggledCheckedAndSaved) {
  Run({[&](CRssMobbitDlg& dlg) {
         port.ChooseMenuCommand(kIdTopmost);
         port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
         EXPECT_TRUE(dlg.IsTopmost());
       },
       [&](CRssMobbitDlg& dlg) {
         port.ChooseMenuCommand(0);
         port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
         EXPECT_TRUE(port.Menus().back().menu.IsChecked(kIdTopmost));
       }});
  const std::string saved = ReadSettings();
  EXPECT_NE(saved.find(std::string("\r\n") + std::string(literals::kSettingTopmost) + "\r\n"),
            std::string::npos);
  // The next start is topmost again.
  Run({[&](CRssMobbitDlg& dlg) { EXPECT_TRUE(dlg.IsTopmost()); }});
}

TEST_F(MainWindow, StartAtLoginSitsAboveQuitAndShowsWhatThePlatformHolds) {
  // Without the platform's service neither menu offers it.
  Run({[&](CRssMobbitDlg& dlg) {
    port.ChooseMenuCommand(0);
    port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
    EXPECT_EQ(port.Menus().back().menu.Find(kIdLoginStart), nullptr);
  }});

  FakeLoginStart login;
  services.loginStart = &login;
  Run({[&](CRssMobbitDlg& dlg) {
         port.ChooseMenuCommand(kIdLoginStart);
         port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
         EXPECT_EQ(TopLevelIds(port.Menus().back().menu),
                   (std::vector<int>{kIdHide, 0, kIdTopmost, kIdHistory, kIdLoginStart,
                                     kIdDoNotDisturb, kIdQuit}));
         EXPECT_FALSE(port.Menus().back().menu.IsChecked(kIdLoginStart));
         EXPECT_TRUE(login.enabled);
       },
       [&](CRssMobbitDlg& dlg) {
         port.ChooseMenuCommand(0);
         port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
         EXPECT_TRUE(port.Menus().back().menu.IsChecked(kIdLoginStart));
         // Turned off elsewhere: the tray menu reads it again when it opens.
         login.enabled = false;
         port.ChooseMenuCommand(kIdTrayLoginStart);
         port.TrayEvent(0, kWmRButtonDown);
         EXPECT_EQ(TopLevelIds(port.Menus().back().menu),
                   (std::vector<int>{kIdTrayShow, kIdTrayLoginStart, kIdTrayQuit}));
         EXPECT_FALSE(port.Menus().back().menu.IsChecked(kIdTrayLoginStart));
         EXPECT_TRUE(login.enabled);
       },
       [&](CRssMobbitDlg& dlg) {
         // A refusal is shown and changes nothing.
         login.refuse = true;
         port.ChooseMenuCommand(kIdLoginStart);
         port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
         EXPECT_TRUE(login.enabled);
         ASSERT_EQ(port.Warnings().size(), 1u);
         EXPECT_EQ(port.Warnings().back().text, literals::kLoginStartFailed);
       }});
}

TEST_F(MainWindow, DoNotDisturbHoldsTheChecksUntilSwitchedOffAndIsKeptInTheSettings) {
  options.firstCheckAfter = 5;
  auto reads = [&] { return http.urls.size(); };
  const std::string plain =
      std::string("Fri, 1 Apr 2000 00:00:00\r\n")
          .append("Fri, 1 Apr 2000 00:00:00\r\nFri, 1 Apr 2000 00:00:00\r\n") +
      std::string(literals::kSettingNotTopmost) + "\r\nmid\r\n";
  Run({[&](CRssMobbitDlg& dlg) {
    port.ChooseMenuCommand(kIdDoNotDisturb);
    port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
    EXPECT_EQ(TopLevelIds(port.Menus().back().menu),
              (std::vector<int>{kIdHide, 0, kIdTopmost, kIdHistory, kIdDoNotDisturb, kIdQuit}));
    EXPECT_TRUE(dlg.DoNotDisturb());
    port.AdvanceTime(60 * 1000);
    EXPECT_EQ(reads(), 0u);  // neither the check due at 5 s nor a question
    // Kept at once, after an empty line that ends the file for a reader that knows nothing
    // of it.
    EXPECT_EQ(ReadSettings(),
              plain + "\r\n" + std::string(literals::kSettingDoNotDisturb) + "\r\n");
  }});
  // The next start is quiet again; switched off, the check runs at the next tick and the file
  // is as it was before.
  Run({[&](CRssMobbitDlg& dlg) {
    EXPECT_TRUE(dlg.DoNotDisturb());
    port.AdvanceTime(10 * 1000);
    EXPECT_EQ(reads(), 0u);
    port.ChooseMenuCommand(0);
    port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
    EXPECT_TRUE(port.Menus().back().menu.IsChecked(kIdDoNotDisturb));
    port.ChooseMenuCommand(kIdDoNotDisturb);
    port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
    port.AdvanceTime(33);
    EXPECT_EQ(reads(), 1u);
  }});
  EXPECT_EQ(ReadSettings(), plain);
}

TEST_F(MainWindow, AFullScreenProgramHoldsTheCheckAndKeepsATopmostMascotBelowIt) {
  MemoryQuietWatch watch;
  services.quiet = &watch;
  options.firstCheckAfter = 5;
  WriteSettings("mid", std::string(literals::kSettingTopmost));
  Run({[&](CRssMobbitDlg& dlg) {
         EXPECT_TRUE(dlg.IsTopmost());
         watch.Set(QuietWatch::State::kFullScreen);
         // A topmost mascot notices within a second, without anything else happening.
         port.AdvanceTime(1100);
         EXPECT_FALSE(dlg.IsTopmost());
         port.AdvanceTime(10 * 1000);
         EXPECT_TRUE(http.urls.empty());
         // Still the user's choice: checked in the menu and kept in the file.
         port.ChooseMenuCommand(0);
         port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
         EXPECT_TRUE(port.Menus().back().menu.IsChecked(kIdTopmost));
       },
       [&](CRssMobbitDlg& dlg) {
         watch.Set(QuietWatch::State::kFree);
         dlg.OnQuietChanged();
         EXPECT_TRUE(dlg.IsTopmost());
         port.AdvanceTime(33);
         EXPECT_EQ(http.urls.size(), 1u);
       }});
  EXPECT_NE(
      ReadSettings().find(std::string("\r\n") + std::string(literals::kSettingTopmost) + "\r\n"),
      std::string::npos);
}

TEST_F(MainWindow, QuitFromEitherMenuEndsTheLoopAndWritesTheSettings) {
  for (int quit : {kIdQuit, kIdTrayQuit}) {
    std::filesystem::remove(options.settingsPath);
    int turns = 0;
    Run({[&](CRssMobbitDlg& dlg) {
           ++turns;
           port.ChooseMenuCommand(quit);
           if (quit == kIdQuit) {
             port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
           } else {
             port.TrayEvent(0, kWmRButtonDown);
           }
         },
         [&](CRssMobbitDlg&) { ++turns; }});
    EXPECT_EQ(turns, 1) << quit;  // the loop ended on the quit itself
    EXPECT_EQ(ReadSettings(),
              std::string("Fri, 1 Apr 2000 00:00:00\r\n")
                      .append("Fri, 1 Apr 2000 00:00:00\r\nFri, 1 Apr 2000 00:00:00\r\n") +
                  std::string(literals::kSettingNotTopmost) + "\r\nmid\r\n");
    EXPECT_TRUE(port.Windows().empty());
  }
}

TEST_F(MainWindow, ASecondCopyEndsAtOnce) {
  port.HoldLockElsewhere("RssMobbitMutex");
  EXPECT_FALSE(Run({[&](CRssMobbitDlg&) { ADD_FAILURE() << "a second copy ran"; }}));
  EXPECT_TRUE(port.Windows().empty());
  EXPECT_TRUE(port.TrayIcons().empty());
  EXPECT_FALSE(std::filesystem::exists(options.settingsPath));
}

TEST_F(MainWindow, TheFirstFeedCheckComesAfterTenMinutes) {
  // Questions may be asked at any idle moment; the feeds are read only by the ten-minute check.
  auto feedReads = [&] {
    return std::count_if(http.urls.begin(), http.urls.end(),
                         [&](const std::string& url) { return url != options.urls.QuestionUrl(); });
  };
  Run({[&](CRssMobbitDlg&) {
         port.AdvanceTime(600 * 1000);
         EXPECT_EQ(feedReads(), 0);
       },
       [&](CRssMobbitDlg&) {
         port.AdvanceTime(1000 + 33);
         EXPECT_EQ(feedReads(), 1);
       }});
}

}  // namespace

TEST_F(MainWindow, SettingsAreWrittenWhenTheyChangeAndOnlyThen) {
  WriteSettings("mid");
  Run({[&](CRssMobbitDlg&) {
         port.AdvanceTime(5000);
         EXPECT_EQ(trace.writes, 0);  // nothing changed at start or since
       },
       [&](CRssMobbitDlg& dlg) {
         port.ChooseMenuCommand(kIdSizeMin);
         port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
       },
       [&](CRssMobbitDlg& dlg) {
         // On disk at once: a process killed now loses nothing.
         EXPECT_NE(ReadSettings().find("\r\nmin\r\n"), std::string::npos);
         port.ChooseMenuCommand(kIdTopmost);
         port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
       },
       [&](CRssMobbitDlg&) {
         EXPECT_NE(ReadSettings().find(std::string("\r\n") +
                                       std::string(literals::kSettingTopmost) + "\r\n"),
                   std::string::npos);
         port.AdvanceTime(5000);
         EXPECT_EQ(trace.writes, 2);
       }});
  EXPECT_EQ(trace.writes, 3);  // and once more at the end
}

TEST_F(MainWindow, AFileThatCannotBeWrittenIsReportedOnce) {
  options.settingsPath = dir / "no-such-folder" / "RssMobbit.init";
  Run({[&](CRssMobbitDlg& dlg) {
    for (int command : {kIdSizeMin, kIdTopmost, kIdSizeBig}) {
      port.ChooseMenuCommand(command);
      port.Click(MouseButton::kRight, Centre(MascotRect(dlg)));
      port.AdvanceTime(100);
    }
  }});
  ASSERT_EQ(port.Warnings().size(), 1u);
  EXPECT_NE(port.Warnings().front().text.find("RssMobbit.init"), std::string::npos);
  EXPECT_EQ(trace.writes, 0);
}

TEST_F(MainWindow, TheSessionEndingWritesTheSettingsAndRemovesTheTrayIcon) {
  Run({[&](CRssMobbitDlg& dlg) {
    dlg.SendMessage(kWmCommand, MakeWParam(static_cast<std::uint16_t>(kIdSizeBig), 0));
    std::filesystem::remove(options.settingsPath);
    EXPECT_EQ(dlg.SendMessage(kWmQueryEndSession), 1);
    EXPECT_FALSE(std::filesystem::exists(options.settingsPath));  // nothing had changed
    dlg.SendMessage(kWmEndSession, 1);
    // The process may end right here, with the window still open.
    EXPECT_NE(ReadSettings().find("\r\nbig\r\n"), std::string::npos);
    EXPECT_TRUE(port.TrayIcons().empty());
  }});
}

TEST_F(MainWindow, ChangedScreensBringTheMascotAndWhatItOwnsBackInside) {
  struct Case {
    std::vector<Rect> monitors;
    Rect mascot;
    Point ownedShift;
  } cases[] = {
      // The screen shrinks: everything moves into the smaller one.
      {{{0, 0, 1280, 800}}, {980, 590, 1280, 800}, {-320, 0}},
      // A monitor is added on the left: nothing was outside, nothing moves.
      {{{-1280, 0, 0, 1024}, {0, 0, 1920, 1080}}, {1620, 870, 1920, 1080}, {0, 0}},
  };
  for (const Case& c : cases) {
    port.SetMonitors({{0, 0, 1920, 1080}});
    Run({[&](CRssMobbitDlg& dlg) {
      Owned balloon(port, dlg.Handle(), Rect{1400, 700, 1600, 800});
      Owned piece(port, balloon.Handle(), Rect{1450, 720, 1500, 740});
      port.ChangeMonitors(c.monitors);
      EXPECT_EQ(MascotRect(dlg), c.mascot);
      EXPECT_EQ(dlg.GetBounds().right, c.monitors.back().right);
      const Point s = c.ownedShift;
      EXPECT_EQ(balloon.GetWindowRect(), (Rect{1400 + s.x, 700 + s.y, 1600 + s.x, 800 + s.y}));
      EXPECT_EQ(piece.GetWindowRect(), (Rect{1450 + s.x, 720 + s.y, 1500 + s.x, 740 + s.y}));
    }});
  }
}
