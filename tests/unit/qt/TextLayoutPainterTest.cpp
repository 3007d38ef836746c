// The text layout drawn as the text windows show it: checked on the pixels.
#include "platform/qt/TextLayoutPainter.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>

#include "QtTestApp.h"
#include "platform/posix/IconvCodepage.h"
#include "text/Literals.h"

namespace {

constexpr unsigned kViewerFormat = kDtCenter | kDtVCenter | kDtEditControl | kDtEndEllipsis;

class TextLayoutPainterTest : public ::testing::Test {
 protected:
  TextLayoutPainterTest() { QtTestApp(); }

  TextLayout Layout(const char* utf8, Rect rect, unsigned format) {
    TextLayout layout;
    layout.text = codepage_.FromUtf8(utf8);
    layout.font.face = std::string(literals::kFontMincho);
    layout.font.height = 15;
    layout.font.fixedPitch = true;
    layout.rect = rect;
    layout.format = format;
    layout.textColour = 0xFF0000;
    return layout;
  }

  QImage Paint(const TextLayout& layout, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter_.Paint(painter, layout);
    return image;
  }

  // The box around every pixel that is not transparent, and how many of them are text blue.
  struct Ink {
    QRect box;
    int blue = 0;
  };
  static Ink InkOf(const QImage& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.alpha() == 0) continue;
        ink.box |= QRect(x, y, 1, 1);
        if (c.blue() > 180 && c.red() < 90 && c.green() < 90) ++ink.blue;
      }
    }
    return ink;
  }

  IconvCodepage codepage_;
  TextLayoutPainter painter_{codepage_};
};

TEST_F(TextLayoutPainterTest, TheMinchoRequestIsServedBy15PixelIpaMincho) {
  const QFont font = painter_.FontFor(Layout("", {}, 0).font);
  EXPECT_EQ(QFontInfo(font).family(), "IPAMincho");
  const QFontMetrics metrics(font);
  EXPECT_EQ(metrics.ascent() + metrics.descent(), 15);
}

TEST_F(TextLayoutPainterTest, ASingleLineIsCentredOnAWhiteBand) {
  const QImage image =
      Paint(Layout("お知らせ ABC", {45, 0, 405, 20}, kViewerFormat | kDtSingleLine), 450, 20);
  const Ink ink = InkOf(image);
  EXPECT_GT(ink.blue, 30);
  // The band is opaque white wherever the glyphs leave it, and centred in the text rectangle.
  EXPECT_EQ(image.pixelColor(ink.box.left(), ink.box.top()), QColor(Qt::white));
  EXPECT_NEAR(ink.box.left() - 45, 405 - (ink.box.right() + 1), 1);
  EXPECT_NEAR(ink.box.top(), 20 - (ink.box.bottom() + 1), 1);
  EXPECT_EQ(ink.box.height(), 15);
}

TEST_F(TextLayoutPainterTest, ALongLineEndsInAnEllipsisInsideTheRectangle) {
  const char* longTitle = "とても長いお知らせのタイトルがここに続いていて一行には収まりません";
  const QImage image =
      Paint(Layout(longTitle, {45, 0, 405, 40}, kViewerFormat | kDtSingleLine), 450, 40);
  const Ink ink = InkOf(image);
  EXPECT_GE(ink.box.left(), 45);
  EXPECT_LE(ink.box.right(), 404);
  EXPECT_LT(ink.box.height(), 20) << "one line only";
  // Three full stops end it: their ink sits low in the last few pixels of the band.
  const QImage tail = image.copy(ink.box.right() - 20, ink.box.top(), 21, 8);
  EXPECT_EQ(InkOf(tail).blue, 0) << "nothing drawn high up where dots are";
}

TEST_F(TextLayoutPainterTest, MultiLineTextBreaksOnlyAtItsBreaksAndDropsACutLastLine) {
  // Rectangle 40 high with 15-pixel lines: two lines fit, the third would be cut.
  const QImage image =
      Paint(Layout("一行目\r\n二行目\n三行目", {14, 0, 126, 40}, kViewerFormat), 140, 40);
  const Ink ink = InkOf(image);
  EXPECT_EQ(ink.box.top(), 0);
  EXPECT_EQ(ink.box.bottom(), 29);
}

TEST_F(TextLayoutPainterTest, EmptyTextLeavesTheWindowTransparent) {
  EXPECT_TRUE(InkOf(Paint(Layout("", {0, 0, 100, 20}, kViewerFormat), 100, 20)).box.isEmpty());
}

TEST_F(TextLayoutPainterTest, UnderlineAddsALineBelowTheText) {
  TextLayout plain = Layout("abcdef", {0, 0, 200, 20}, kViewerFormat | kDtSingleLine);
  TextLayout underlined = plain;
  underlined.font.underline = true;
  EXPECT_GT(InkOf(Paint(underlined, 200, 20)).blue, InkOf(Paint(plain, 200, 20)).blue + 20);
}

}  // namespace
