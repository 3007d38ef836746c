// The answer balloon on the headless port: placement, the answer window with its counter and
// entry box, the 300-character limit as typed and pasted, and the post as a loopback server
// receives it, failures included.
#include <httplib.h>

#include <mutex>
#include <thread>

#include "answers/AnswerForm.h"
#include "answers/AnswerWindow.h"
#include "answers/EditBox.h"
#include "answers/SendButton.h"
#include "balloonparts/CMiddleBalloon.h"
#include "platform/posix/CurlHttpClient.h"
#include "text/PercentCodec.h"
#include "unit/balloons/BalloonFixture.h"

namespace balloontest {
namespace {

// The news server's form handler on 127.0.0.1, recording what arrives.
class FormServer {
 public:
  struct Received {
    std::string method, path, version, contentType, body;
  };

  FormServer() {
    server_.Post("/02/widjet/rss.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back(
          {req.method, req.path, req.version, req.get_header_value("Content-Type"), req.body});
      res.status = status;
      res.set_content("ok", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop() that comes before the loop runs is lost, and join() would then wait forever.
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~FormServer() {
    server_.stop();
    thread_.join();
  }
  std::string Url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/02/widjet/rss.php";
  }
  std::vector<Received> ReceivedSoFar() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }

  int status = 200;

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<Received> received_;
};

class AnswerBalloon : public BalloonFixture {
 public:
  AnswerBalloon() {
    answerUrl = server.Url();
    http = &curl;
  }

  CBalloon& OpenQuestion() {
    CBalloon& b = Open(ANSWERBALLOON, {&question});
    port.AdvanceTime(100);
    return b;
  }
  AnswerWindow& Answers() { return *balloon->GetAnswerWindow(); }
  SendButton& Send() { return *Answers().GetSendButton(); }
  EditBox& Box() { return *Send().GetEditBox(); }
  std::string Counter() { return TextOf(*Answers().Counter()); }
  std::string Field() { return port.EditText(Box().Handle()); }
  void FocusField() { ClickAt(RectOf(Box())); }
  void PressSend() { ClickAt(RectOf(Send())); }

  FormServer server;
  CurlHttpClient curl{HttpLimits{2000, 5000, 1 << 20, 0}};
  FeedItem question{"Q? " + kA, "", "Sun, 7 Oct 2012 08:30:00 +0900",
                    std::string(literals::kPrintTypeQuestion)};
  std::string counterSuffix{literals::kAnswerCounterSuffix};
};

TEST_F(AnswerBalloon, IsLiftedToKeep140PixelsFreeBelowIt) {
  port.SetMonitors({Rect{0, 0, 1920, 1000}});
  CBalloon& b = Open(ANSWERBALLOON, {&question});
  // One line and the two outline pieces: 450 x 100, its foot 140 pixels above the screen's bottom.
  EXPECT_EQ(RectOf(b), (Rect{1300, 760, 1750, 860}));
  balloon.reset();
  port.SetMonitors({Rect{0, 0, 1920, 1080}});
  EXPECT_EQ(RectOf(Open(ANSWERBALLOON, {&question})), (Rect{1300, 792, 1750, 892}));
  // A monitor above the primary makes the virtual screen taller, not its bottom lower.
  balloon.reset();
  port.SetMonitors({Rect{0, 0, 1920, 1000}, Rect{0, -1080, 1920, 0}});
  EXPECT_EQ(RectOf(Open(ANSWERBALLOON, {&question})), (Rect{1300, 760, 1750, 860}));
}

TEST_F(AnswerBalloon, HangsTheAnswerWindowBelowWithCounterButtonAndPlaceholder) {
  CBalloon& b = OpenQuestion();
  EXPECT_EQ(b.GetTwitterButton(), nullptr);
  const Rect r = RectOf(b);
  ASSERT_NE(b.GetAnswerWindow(), nullptr);
  EXPECT_EQ(RectOf(Answers()), (Rect{r.left, r.bottom, r.left + 400, r.bottom + 140}));
  EXPECT_EQ(RectOf(*Answers().Counter()),
            (Rect{r.left + 260, r.bottom + 20, r.left + 400, r.bottom + 70}));
  EXPECT_EQ(RectOf(Send()), (Rect{r.left + 320, r.bottom + 50, r.left + 410, r.bottom + 130}));
  EXPECT_EQ(RectOf(Box()), (Rect{r.left + 25, r.bottom + 33, r.left + 295, r.bottom + 93}));
  EXPECT_EQ(Rec(Box().Handle()).kind, WindowKind::kEditHost);

  EXPECT_EQ(Field(), literals::kAnswerPlaceholder);
  EXPECT_EQ(Counter(), "16" + counterSuffix);
  // The question opened on its own: the keyboard stays wherever the user was typing.
  EXPECT_FALSE(port.EditFocused());
  EXPECT_FALSE(port.FocusedWindow());
  EXPECT_FALSE(port.Foreground());

  FocusField();
  EXPECT_EQ(Field(), "");
  EXPECT_EQ(Counter(), "0" + counterSuffix);
  // Later focus changes leave the text alone.
  port.TypeText("ab");
  port.SetFocus(Send().Handle());
  FocusField();
  EXPECT_EQ(Field(), "ab");
}

TEST_F(AnswerBalloon, SendButtonGrowsWhileHovered) {
  OpenQuestion();
  const Rect normal = RectOf(Send());
  port.MoveMouse(Centre(normal));
  EXPECT_EQ(RectOf(Send()),
            (Rect{normal.left - 10, normal.top - 10, normal.left + 98, normal.top + 86}));
  EXPECT_EQ(port.Cursor(), CursorShape::kHand);
  port.MoveMouse({10, 10});
  EXPECT_EQ(RectOf(Send()), normal);
}

TEST_F(AnswerBalloon, HoldsAtMost300Characters) {
  OpenQuestion();
  FocusField();
  // 299 characters and Enter: the line break goes, the count stays 299.
  port.PasteText(Repeat(kA, 299));
  EXPECT_EQ(Counter(), "299" + counterSuffix);
  port.TypeText("\n");
  EXPECT_EQ(Field(), Repeat(kA, 299));
  EXPECT_EQ(Counter(), "299" + counterSuffix);
  EXPECT_EQ(Rec(Box().Handle()).edit->selectionStart, 598);  // caret at the end

  // The 300th is taken, the 301st removed, and nothing changes at 300 until one goes.
  port.TypeText("x");
  EXPECT_EQ(Counter(), "300" + counterSuffix);
  port.TypeText("y");
  EXPECT_EQ(Field(), Repeat(kA, 299) + "x");
  EXPECT_EQ(Counter(), "300" + counterSuffix);
  port.SetEditSelection(Box().Handle(), 0, 2);
  port.TypeText("z");  // one for one: still 300, undone
  EXPECT_EQ(Field(), Repeat(kA, 299) + "x");

  // Deleting one character lifts the block; then a paste of 500 keeps the first 300.
  port.SetEditSelection(Box().Handle(), 0, 2);
  port.PasteText("");
  EXPECT_EQ(Counter(), "299" + counterSuffix);
  port.SetEditSelection(Box().Handle(), 0, -1);
  port.PasteText(Repeat(kA, 500));
  EXPECT_EQ(Field(), Repeat(kA, 300));
  EXPECT_EQ(Counter(), "300" + counterSuffix);
}

TEST_F(AnswerBalloon, PostsTheAnswerByteForByteThenReportsSent) {
  OpenQuestion();
  FocusField();
  port.TypeText("ab\ncd");
  EXPECT_EQ(Counter(), "6" + counterSuffix);
  PressSend();

  auto received = server.ReceivedSoFar();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].path, "/02/widjet/rss.php");
  EXPECT_EQ(received[0].version, "HTTP/1.0");
  EXPECT_EQ(received[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(received[0].body, "mode=write&question=Q%3F+%82%A0&answer=ab%0D%3CNewLine%3Ecd");
  EXPECT_TRUE(port.Warnings().empty());
  EXPECT_EQ(mascot.events, std::vector<int>{4});
}

TEST_F(AnswerBalloon, SendsThePlaceholderWhenTheFieldWasNeverFocused) {
  OpenQuestion();
  PressSend();
  auto received = server.ReceivedSoFar();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].body, "mode=write&question=Q%3F+%82%A0&answer=" +
                                  PercentCodec::EncodeForm(literals::kAnswerPlaceholder));
}

TEST_F(AnswerBalloon, AFailedPostWarnsAndKeepsTheBalloonAndTheText) {
  server.status = 500;
  CBalloon& b = OpenQuestion();
  FocusField();
  port.TypeText("my answer");
  PressSend();
  ASSERT_EQ(port.Warnings().size(), 1u);
  EXPECT_EQ(port.Warnings()[0].text,
            PostFailedText(500, "the server answered with HTTP status 500"));
  EXPECT_TRUE(mascot.events.empty());
  EXPECT_TRUE(b.IsAlive());
  EXPECT_FALSE(b.Closing());
  EXPECT_EQ(Field(), "my answer");

  // The user sends again once the server is back.
  server.status = 200;
  PressSend();
  EXPECT_EQ(server.ReceivedSoFar().size(), 2u);
  EXPECT_EQ(mascot.events, std::vector<int>{4});
}

TEST_F(AnswerBalloon, AnUnreachableServerWarnsWithTheClientsReason) {
  answerUrl = "http://127.0.0.1:1/02/widjet/rss.php";
  CBalloon& b = OpenQuestion();
  PressSend();
  ASSERT_EQ(port.Warnings().size(), 1u);
  const std::string prefix = PostFailedText(7, "");  // curl's "could not connect" number
  EXPECT_EQ(port.Warnings()[0].text.substr(0, prefix.size()), prefix);
  EXPECT_GT(port.Warnings()[0].text.size(), prefix.size());
  EXPECT_TRUE(mascot.events.empty());
  EXPECT_TRUE(b.IsAlive());
}

TEST_F(AnswerBalloon, ClosingReportsDismissedOrHiddenAndClickingReportsClicked) {
  struct Case {
    WParam hiding;
    int code;
  } cases[] = {{0, 6}, {1, 7}};
  for (const auto& c : cases) {
    mascot.events.clear();
    CBalloon& b = OpenQuestion();
    b.SendMessage(UM_CLOSE_BALLOON, c.hiding, 0);
    EXPECT_TRUE(b.Lines().empty());
    EXPECT_NE(b.GetAnswerWindow(), nullptr);  // goes with the balloon window
    port.DrainMessages();
    EXPECT_EQ(mascot.events, std::vector<int>{c.code});
    balloon.reset();
  }

  mascot.events.clear();
  CBalloon& b = OpenQuestion();
  port.Send(b.Handle(), kWmLButtonDown, 0, 0);
  port.DrainMessages();
  EXPECT_EQ(mascot.events, std::vector<int>{3});
  EXPECT_FALSE(b.Closing());
}

}  // namespace
}  // namespace balloontest
