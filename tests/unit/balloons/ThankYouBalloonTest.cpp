// The thank-you balloon on the headless port.
#include "balloonparts/CBaceLayeredDialog.h"
#include "balloons/BalloonWindows.h"
#include "balloons/CBalloonRecognition.h"
#include "unit/balloons/BalloonFixture.h"

namespace balloontest {
namespace {

class ThankYouBalloon : public BalloonFixture {
 public:
  // Deletes itself with its window, which goes with the mascot's at the latest.
  CBalloonRecognition& OpenThanks() {
    services = std::make_unique<BalloonServices>(Services());
    auto* thanks = new CBalloonRecognition(port, services->skin, std::string(literals::kThankYou),
                                           BALLOON, mascot.Handle());
    EXPECT_TRUE(thanks->Open());
    return *thanks;
  }
};

TEST_F(ThankYouBalloon, ShowsItsPictureThenTheMessageAndCloseButtonAtTheFirstTick) {
  CBalloonRecognition& thanks = OpenThanks();
  // Lower right corner at 45 % of the mascot's width and 55 % of its height.
  EXPECT_EQ(RectOf(thanks), (Rect{1335, 765, 1735, 965}));
  EXPECT_EQ(Rec(thanks.Handle()).picture.Width(), 400);
  EXPECT_EQ(thanks.TextView(), nullptr);

  port.AdvanceTime(33);
  ASSERT_NE(thanks.TextView(), nullptr);
  const auto& text = Rec(thanks.TextView()->Handle()).text;
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, literals::kThankYou);
  EXPECT_EQ(text->rect, (Rect{40, 92, 360, 200}));
  EXPECT_EQ(RectOf(*thanks.TextView()), RectOf(thanks));
  EXPECT_EQ(RectOf(*thanks.CloseButton()), (Rect{1710, 820, 1730, 840}));

  // One frame: it does not follow the mascot once it appeared.
  mascot.MoveWindow(0, 0, 300, 210);
  port.AdvanceTime(1000);
  EXPECT_EQ(RectOf(thanks), (Rect{1335, 765, 1735, 965}));
}

TEST_F(ThankYouBalloon, ReportsCode5WhenClosedEvenBeforeItsFirstTick) {
  CBalloonRecognition& thanks = OpenThanks();
  port.AdvanceTime(33);
  ClickAt(RectOf(*thanks.CloseButton()));
  EXPECT_EQ(mascot.events, std::vector<int>{5});

  CBalloonRecognition& early = OpenThanks();
  early.SendMessage(UM_CLOSE_BALLOON, 0, 0);
  port.DrainMessages();
  EXPECT_EQ(mascot.events, (std::vector<int>{5, 5}));
  early.DestroyWindow();  // as the main window does; the object deletes itself
}

TEST_F(ThankYouBalloon, StaysOnScreenNearTheOrigin) {
  mascot.MoveWindow(100, 50, 300, 210);
  EXPECT_EQ(RectOf(OpenThanks()), (Rect{0, 0, 400, 200}));
}

}  // namespace
}  // namespace balloontest

namespace balloontest {
namespace {

TEST_F(ThankYouBalloon, TheFactoryMakesTheRealBalloonsForTheMainWindow) {
  BalloonWindows factory(port, Services());
  FeedItem item{"title", "http://news.example/", "Sun, 7 Oct 2012 08:30:00", ""};
  std::unique_ptr<Window> made = factory.CreateBalloon(mascot, 0, BALLOON, {&item});
  auto* news = dynamic_cast<CBalloon*>(made.get());
  ASSERT_NE(news, nullptr);
  EXPECT_EQ(news->Kind(), BALLOON);
  EXPECT_EQ(port.OwnerOf(news->Handle()), mascot.Handle());
  port.AdvanceTime(100);
  EXPECT_EQ(news->Lines().size(), 1u);
  made->DestroyWindow();

  Window* thanks = factory.CreateThankYouBalloon(mascot, literals::kThankYou);
  ASSERT_NE(dynamic_cast<CBalloonRecognition*>(thanks), nullptr);
  EXPECT_TRUE(thanks->IsAlive());
  thanks->DestroyWindow();  // deletes itself
}

}  // namespace
}  // namespace balloontest
