// The main window with the real balloons on the headless port, against a news server on
// loopback: a notice from the feed check to PRINTEND, and a question from the ask to the bow and
// the thank-you balloon.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include "answers/AnswerWindow.h"
#include "answers/EditBox.h"
#include "answers/SendButton.h"
#include "app/CRssMobbitApp.h"
#include "balloonparts/CBaceLayeredDialog.h"
#include "balloonparts/CMiddleBalloon.h"
#include "balloons/BalloonWindows.h"
#include "balloons/CBalloon.h"
#include "balloons/CBalloonRecognition.h"
#include "platform/headless/HeadlessPort.h"
#include "platform/headless/VirtualTimeHttpClient.h"
#include "platform/posix/CurlHttpClient.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "platform/posix/SpngDecoder.h"
#include "services/ResourceRegistry.h"
#include "sharing/TwitterButton.h"
#include "support/PngFixture.h"
#include "text/Literals.h"
#include "window/Messages.h"

namespace {

// Two short frames for every animation the notice and the question pass through. Frames last
// 90 ms: a frame is due only once more than its time has passed, and the balloon's clock ticks
// every 100 ms exactly on this port.
std::string Animation(const char* type, const char* printType = "") {
  // Both frames name the same picture, so the skin needs one registered image. At 90 ms each the
  // animation lasts 180 ms, about five of the 33 ms turns in which the scenarios run. An empty
  // `printType` still writes the attribute.
  return std::string("<Animation type=\"") + type + "\" printType=\"" + printType +
         "\" loop=\"FALSE\"><Item><FileName>f</FileName><Duration>90</Duration></Item>"
         "<Item><FileName>f</FileName><Duration>90</Duration></Item></Animation>";
}

// Builds the skin by joining animations. WAIT and BALLOON are written out by hand because they
// hold one frame for 7000 ms, and WAIT alone loops; the rest take the two short frames of
// Animation().
std::string Document() {
  std::string doc = R"(<?xml version="1.0" encoding="UTF-8"?><Skin>)";
  doc +=
      R"(<Animation type="WAIT" loop="TRUE"><Item><FileName>f</FileName><Duration>7000</Duration></Item></Animation>)";
  doc +=
      R"(<Animation type="BALLOON" loop="FALSE"><Item><FileName>f</FileName><Duration>7000</Duration></Item></Animation>)";
  for (const char* printType : {"告知", "イベント", "発売", "ツイッター"}) {
    doc += Animation("PRINT", printType);
  }
  // The print type equals the category that the server gives its question item, just as 告知 above
  // equals that of its news item.
  doc += Animation("QUESTION", "質問");
  for (const char* type : {"PRINTEND", "SLEEPBALLOON", "SLEEPBALLOON2", "ERASEBALLOON", "REVERENCE",
                           "REVERENCEEND", "SWAGGERING"}) {
    doc += Animation(type);
  }
  return doc + "</Skin>";
}

// Title and category go into the XML as they are, so a caller must not pass a bare `&` or `<`. The
// date 08:30 +0900 is 23:30 UTC on the 6th, so a plate that shows the 7th proves that the day is
// taken in Japan's time.
std::string Rss(const std::string& title, const std::string& category) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel><title>c</title>)"
         "<item><title>" +
         title +
         "</title><link>http://news.example/7</link>"
         "<pubDate>Sun, 07 Oct 2012 08:30:00 +0900</pubDate><category>" +
         category + "</category></item></channel></rss>";
}

// The news server: every feed serves one item; answers are recorded.
class NewsServer {
 public:
  // Registers the routes first, then binds, then listens on its own thread, and returns only once
  // the server runs. A request sent right after construction is therefore answered. Paths without
  // a route get a 404, which the tests use for feeds that give nothing.
  NewsServer() {
    server_.Get(
        "/mobbit/02/widjet/rss.php", [](const httplib::Request& req, httplib::Response& res) {
          if (req.get_param_value("mode") == "question") {
            res.set_content(Rss("Your favourite colour?", "質問"), "application/rss+xml");
          } else {
            res.set_content(Rss("Balloon day at the mascot shop", "告知"), "application/rss+xml");
          }
        });
    // An empty category, unlike the news path; title, link and date are the same.
    server_.Get("/feed", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(Rss("Balloon day at the mascot shop", ""), "application/rss+xml");
    });
    // Feeds as publishers serve them today, from the feed readers' fixtures.
    server_.Get(R"(/today/([\w.-]+))", [](const httplib::Request& req, httplib::Response& res) {
      // The pattern admits no slash, so the captured name stays within the fixtures folder. A file
      // that cannot be opened gives an empty body.
      std::ifstream in(std::string(MOBBIT_TODAY_FEEDS) + "/" + std::string(req.matches[1]),
                       std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      res.set_content(bytes.str(), "application/xml");
    });
    // The page holds only a link to the feed, and its address is relative, so the reader has to
    // resolve it against this server before it reaches the route above.
    server_.Get("/blog/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(
          "<!DOCTYPE html><html><head><link rel=\"alternate\" type=\"application/atom+xml\" "
          "href=\"/today/hatena.atom\"></head><body></body></html>",
          "text/html");
    });
    server_.Post("/mobbit/02/widjet/rss.php",
                 [this](const httplib::Request& req, httplib::Response& res) {
                   // Handlers run on the server's threads while the test reads the list from its
                   // own, so both sides take the lock.
                   std::lock_guard<std::mutex> lock(mutex_);
                   posts_.push_back(req.body);
                   res.set_content("ok", "text/plain");
                 });
    // The system picks a free port, so runs side by side do not collide. Url() is of use only
    // after this.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Listening blocks until stop() is called, hence the separate thread.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~NewsServer() {
    // Stop has to come before join: the thread ends only when listening does, and a thread still
    // joinable when destroyed would terminate the process.
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Returns a copy made under the lock, so the caller can look through it while the server goes
  // on.
  std::vector<std::string> Posts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return posts_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<std::string> posts_;
};

// Joins the real balloons and a real HTTP client to a port whose clock moves only when told. Each
// test sets its options, then calls Run() with a step function that watches the windows and acts
// as the user.
class BalloonScenario : public ::testing::Test {
 protected:
  BalloonScenario() {
    resources.Add("XML", "AnimaXML",
                  {reinterpret_cast<const std::uint8_t*>(document.data()), document.size()});
    resources.Add("PNG", "f", frame);
    // The balloon's own pictures are all the same small frame; the tests check positions and
    // texts, not how things look.
    for (std::string_view name :
         {literals::kImageBalloonTop, literals::kImageBalloonMiddle, literals::kImageBalloonBottom,
          literals::kImageDatePlate, literals::kImageCloseButton, literals::kImageAnswerFrame,
          literals::kImageSendButton, literals::kImageTweetButton}) {
      resources.Add("PNG", std::string(name), frame);
    }
    dir = std::filesystem::temp_directory_path() /
          ("mobbit-balloons-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    options.settingsPath = dir / "RssMobbit.init";
    options.urls.newsServer = server.Url("/mobbit/");
    // Timeline and blog serve the same item as the news path apart from its category, so the
    // notice has the same link and date whichever feed the check picks.
    options.urls.timelineFeed = server.Url("/feed");
    options.urls.blogFeed = server.Url("/feed");
    // The first check comes early, and the next one lies far beyond the time limit of a run, so a
    // scenario meets a single check unless it changes the interval.
    options.firstCheckAfter = 1;
    options.checkInterval = 100000;
  }
  ~BalloonScenario() override { std::filesystem::remove_all(dir); }

  // Runs the program in 33 ms turns; `step` sees the main window after each and returns false
  // once the scenario is done. False when it was not done within `limitMs`.
  bool Run(std::function<bool(CRssMobbitDlg&)> step, std::int64_t limitMs = 30000) {
    // Declared before the app, so it is destroyed after it. The answer address is read from the
    // options here, which means a test must set its addresses before calling Run().
    BalloonWindows balloons(
        port, BalloonServices{SkinServices{resources, png, xml, codepage, port.GetClock()}, posts,
                              options.urls.AnswerPostUrl()});
    CRssMobbitApp app(services, balloons, options, trace);
    bool done = false;
    port.SetModalDriver([&] {
      // The limit is a moment on the port's clock, not a length of time. The clock carries on from
      // one Run() to the next in the same test, so a later run has to pass Now() plus the time it
      // wants.
      if (port.Now() > limitMs) return false;
      port.AdvanceTime(33);
      done = !step(*app.MainWindow());
      return !done;
    });
    app.InitInstance();
    // Still false if the program never started, since the step then never ran.
    return done;
  }

  // Null both when there is no balloon and when it is of another type.
  CBalloon* Balloon(CRssMobbitDlg& dlg) { return dynamic_cast<CBalloon*>(dlg.Balloon()); }
  // Looks through the port's windows by type, as the thank-you balloon is a window apart from the
  // one that Balloon() returns. Null before it appears and after it has closed.
  CBalloonRecognition* ThankYou() {
    for (WindowHandle h : port.Windows()) {
      if (auto* thanks = dynamic_cast<CBalloonRecognition*>(port.Find(h)->window)) return thanks;
    }
    return nullptr;
  }
  Point Centre(const Window& w) {
    Rect r = port.WindowRect(w.Handle());
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  std::string document = Document();
  std::vector<std::uint8_t> frame = fixture::SolidPng(4, 4, {200, 100, 50, 255});
  NewsServer server;
  HeadlessPort port;
  IconvCodepage codepage;
  LibxmlDocumentFactory xml;
  SpngDecoder png;
  MapResourceRegistry resources;
  CurlHttpClient http;
  AppTrace trace;
  // These wrappers and the services are built from the members above them, and members are
  // initialised in order of declaration, so they must stay below.
  VirtualTimeHttpClient reads{port, http};
  VirtualTimeHttpClient posts{port, http};
  AppServices services{port, http, reads, posts, xml, png, codepage, resources};
  MascotOptions options;
  std::filesystem::path dir;
};

// Each stage handles one turn and returns true to be called again on the next: wait for the
// balloon, click its line, click its close button, wait until it is gone.
TEST_F(BalloonScenario, ANoticeFromFeedCheckToPrintEnd) {
  enum { kWaiting, kShown, kClosing, kDone } stage = kWaiting;
  Rect mascot;
  std::string date;
  bool sawPrintEnd = false;
  ASSERT_TRUE(Run([&](CRssMobbitDlg& dlg) {
    CBalloon* balloon = Balloon(dlg);
    switch (stage) {
      case kWaiting:
        // The balloon exists before its lines do, so both are awaited.
        if (balloon == nullptr || balloon->Lines().empty()) return true;
        mascot = port.WindowRect(dlg.Handle());
        EXPECT_EQ(balloon->Kind(), BALLOON);
        // Left of the mascot: its right edge at the mascot's middle.
        EXPECT_EQ(port.WindowRect(balloon->Handle()).right, mascot.left + mascot.Width() / 2);
        // For a mascot 300 wide with its left edge at 1620, the balloon ends at 1770 and the
        // button starts at 1770 + 60 = 1830.
        EXPECT_EQ(port.WindowRect(balloon->GetTwitterButton()->Handle()).left,
                  port.WindowRect(balloon->Handle()).right + mascot.Width() / 5);
        // The date is drawn by a window that the plate owns, so it is found through its owner.
        for (WindowHandle h : port.Windows()) {
          if (port.OwnerOf(h) == balloon->DatePlate()->Handle()) date = port.Find(h)->text->text;
        }
        port.MoveMouse(Centre(*balloon->Lines()[0]));
        EXPECT_TRUE(balloon->Lines()[0]->viewer.underlined);
        port.Click(MouseButton::kLeft, Centre(*balloon->Lines()[0]));
        stage = kShown;
        return true;
      case kShown:
        port.Click(MouseButton::kLeft, Centre(*balloon->CloseButton()));
        EXPECT_EQ(balloon->GetSkin().CurrentType(), ERASEBALLOON);
        stage = kClosing;
        return true;
      case kClosing:
        if (balloon != nullptr) return true;
        // Looked at on the first turn without the balloon. PRINTEND lasts 180 ms and a turn 33 ms,
        // so it cannot have come and gone in between.
        sawPrintEnd = dlg.MascotSkinObject().CurrentType() == PRINTEND;
        stage = kDone;
        return false;
      case kDone:
        return false;
    }
    return false;
  }));
  // The text is held in the Japanese code page, so the weekday is compared as its two Shift_JIS
  // bytes.
  EXPECT_EQ(date, "2012/10/07(\x93\xfa)");  // 日
  // Comparing the whole list also shows that the click on the close button opened nothing.
  EXPECT_EQ(port.OpenedUrls(), std::vector<std::string>{"http://news.example/7"});
  EXPECT_TRUE(sawPrintEnd);
}

// Asks directly instead of waiting for an idle moment, then follows the answer from typing to the
// post on the server and the closing of the thank-you balloon.
TEST_F(BalloonScenario, AQuestionFromTheAskToTheBowAndTheThanks) {
  enum { kStart, kAsking, kTyping, kBowing, kThanked } stage = kStart;
  bool sawBow = false;
  ASSERT_TRUE(Run([&](CRssMobbitDlg& dlg) {
    CBalloon* balloon = Balloon(dlg);
    switch (stage) {
      case kStart:
        if (dlg.MascotSkinObject().CurrentType() != WAIT || balloon != nullptr) return true;
        dlg.Behaviour().AskQuestion();
        stage = kAsking;
        return true;
      case kAsking:
        if (balloon == nullptr || balloon->GetAnswerWindow() == nullptr) return true;
        EXPECT_EQ(balloon->Kind(), ANSWERBALLOON);
        {
          EditBox& box = *balloon->GetAnswerWindow()->GetSendButton()->GetEditBox();
          port.Click(MouseButton::kLeft, Centre(box));
          port.TypeText("ab\ncd");
          port.Click(MouseButton::kLeft, Centre(*balloon->GetAnswerWindow()->GetSendButton()));
        }
        stage = kTyping;
        return true;
      case kTyping:
        if (balloon != nullptr) return true;
        // Falls through so that the bow is looked for on the very turn the balloon is gone.
        stage = kBowing;
        [[fallthrough]];
      case kBowing:
        // Remembered over the turns, because the bow may be over by the time the thank-you balloon
        // has its close button.
        sawBow = sawBow || dlg.MascotSkinObject().CurrentType() == REVERENCE;
        if (ThankYou() == nullptr || ThankYou()->CloseButton() == nullptr) return true;
        EXPECT_EQ(port.Find(ThankYou()->TextView()->Handle())->text->text, literals::kThankYou);
        port.Click(MouseButton::kLeft, Centre(*ThankYou()->CloseButton()));
        stage = kThanked;
        return true;
      case kThanked:
        // Runs on until the balloon has really closed; if it stays, the time limit fails the test.
        return ThankYou() != nullptr;
    }
    return false;
  }));
  EXPECT_TRUE(sawBow);
  // Exactly one post, asserted before the element is read. The body is form encoded: a space
  // becomes `+`, and the line break typed in `ab\ncd` arrives as a carriage return followed by
  // `<NewLine>`.
  ASSERT_EQ(server.Posts().size(), 1u);
  EXPECT_EQ(server.Posts()[0],
            "mode=write&question=Your+favourite+colour%3F&answer=ab%0D%3CNewLine%3Ecd");
}

// A post without a title from a timeline, and an entry of an Atom feed found through its blog's
// page, each presented in a balloon with its text and the day in Japan; the other feeds give
// nothing, so the checks go on until the feed under test is chosen.
TEST_F(BalloonScenario, FeedsOfTodayArePresented) {
  struct Case {
    const char* timeline;
    const char* blog;
    const char* title;
    const char* date;
  } cases[] = {
      {"/today/mastodon.rss", "/none", "今日は#猫の日&晴れ。 散歩に行きました", "2026/12/18(金)"},
      {"/none", "/blog/", "冬の準備", "2026/12/16(水)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // No route serves this path, so the news server offers neither notices nor questions here.
    options.urls.newsServer = server.Url("/none/");
    options.urls.timelineFeed = server.Url(c.timeline);
    options.urls.blogFeed = server.Url(c.blog);
    // A check that picks one of the empty feeds is soon followed by another.
    options.checkInterval = 1;
    // The run before wrote its dates to this file; without it the second case starts as fresh as
    // the first.
    std::filesystem::remove(options.settingsPath);
    std::string title;
    std::string date;
    ASSERT_TRUE(Run(
        [&](CRssMobbitDlg& dlg) {
          CBalloon* balloon = Balloon(dlg);
          if (balloon == nullptr || balloon->Lines().empty()) return true;
          // A long title is broken over several lines, so they are joined before comparing. The
          // step ends the run right after, so nothing is added twice.
          for (const auto& line : balloon->Lines()) title += line->viewer.Text();
          for (WindowHandle h : port.Windows()) {
            if (port.OwnerOf(h) == balloon->DatePlate()->Handle()) date = port.Find(h)->text->text;
          }
          return false;
        },
        port.Now() + 3600000));
    EXPECT_EQ(codepage.ToUtf8(title), c.title);
    EXPECT_EQ(codepage.ToUtf8(date), c.date);
  }
}

}  // namespace
