// The resource script and the services that read it: every stored image found by its code page
// 932 name and decoded by WIC at its stored size, and the built-in document loaded into a real
// skin through MSXML.
#include <gtest/gtest.h>

#include "platform/win32/MsxmlDocument.h"
#include "platform/win32/WicPngDecoder.h"
#include "platform/win32/Win32Codepage.h"
#include "platform/win32/Win32ResourceRegistry.h"
#include "skin/AnimationType.h"
#include "skin/Skin.h"
#include "support/FakeClock.h"
#include "text/Literals.h"
#include "unit/resources/StoredImages.h"

namespace {

// Each test gets fresh services, and they chain in one direction: the code page turns a UTF-8 name
// into the bytes the registry compares, the registry hands out the stored bytes, and the decoder
// turns those into pixels. The last test passes the same five members to a Skin.
class ResourcesTest : public ::testing::Test {
 protected:
  Win32ResourceRegistry registry;
  WicPngDecoder png;
  MsxmlDocumentFactory xml;
  Win32Codepage codepage;
  FakeClock clock;
};

TEST_F(ResourcesTest, EveryStoredImageIsFoundByItsNameAndDecodesAtItsSize) {
  const auto images = stored::AllImages();
  ASSERT_EQ(images.size(), 327u);
  for (const auto& image : images) {
    auto bytes = registry.Find("PNG", codepage.FromUtf8(image.utf8Name));
    ASSERT_TRUE(bytes.has_value()) << image.utf8Name;
    DecodedImage decoded;
    ASSERT_TRUE(png.Decode(*bytes, decoded)) << image.utf8Name;
    EXPECT_EQ(decoded.width, image.width) << image.utf8Name;
    EXPECT_EQ(decoded.height, image.height) << image.utf8Name;
    // Four bytes a pixel with no padding at the row ends: a 10 x 5 image must give exactly 200
    // bytes.
    EXPECT_EQ(decoded.bgra.size(), static_cast<std::size_t>(image.width) * image.height * 4);
  }
}

TEST_F(ResourcesTest, PaletteTransparencyBecomesStraightAlpha) {
  // A palette frame: its tRNS entries give fully transparent surroundings and an opaque body.
  auto bytes = registry.Find("PNG", codepage.FromUtf8("目パチ01"));
  ASSERT_TRUE(bytes.has_value());
  DecodedImage decoded;
  ASSERT_TRUE(png.Decode(*bytes, decoded));
  bool transparent = false;
  bool opaque = false;
  // Pixels are stored as B, G, R, A, so the alpha bytes sit at 3, 7, 11 and so on.
  for (std::size_t i = 3; i < decoded.bgra.size(); i += 4) {
    transparent |= decoded.bgra[i] == 0;
    opaque |= decoded.bgra[i] == 255;
  }
  EXPECT_TRUE(transparent);
  EXPECT_TRUE(opaque);
  // The corner is outside the character.
  EXPECT_EQ(decoded.bgra[3], 0);
}

TEST_F(ResourcesTest, NamesMatchAsWindowsMatchesThem) {
  // Both the type and the name match whatever their case: "xml" is asked for here, "XML" below,
  // and NEWS20 is found under either spelling.
  EXPECT_TRUE(registry.Find("xml", "ANIMAXML").has_value());
  EXPECT_TRUE(registry.Find("PNG", "news20").has_value());
  EXPECT_FALSE(registry.Find("PNG", "NEWS99").has_value());
  // This name does exist, but as a PNG; the type is part of the key.
  EXPECT_FALSE(registry.Find("XML", codepage.FromUtf8("目パチ01")).has_value());
  EXPECT_FALSE(registry.Find("PNG", "").has_value());
}

TEST_F(ResourcesTest, BytesThatAreNotPngDoNotDecode) {
  const std::uint8_t junk[] = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0};
  DecodedImage decoded;
  EXPECT_FALSE(png.Decode(junk, decoded));
  // A failed decode leaves the size at zero, so a caller never sees a half-filled picture size.
  EXPECT_EQ(decoded.width, 0);
  auto bytes = registry.Find("PNG", "NEWS20");
  ASSERT_TRUE(bytes.has_value());
  // The first half of a real PNG still has a valid signature and header, so this fails only if the
  // decoder reads the pixels before it reports success.
  EXPECT_FALSE(png.Decode(bytes->first(bytes->size() / 2), decoded));
}

TEST_F(ResourcesTest, TheBuiltInDocumentLoadsIntoASkin) {
  Skin skin(SkinServices{registry, png, xml, codepage, clock});
  EXPECT_EQ(skin.Animations().size(), 38u);
  EXPECT_EQ(skin.CurrentType(), WAIT);
  EXPECT_GT(skin.CountAnimations(PRINT, literals::kPrintTypeNotice), 0);
  Bitmap target(609, 421);
  skin.Draw(target, Rect{0, 0, 609, 421});
  int drawn = 0;
  // Counts the pixels with any alpha at all. The target has 609 x 421 = 256389 of them, so the
  // bound of 10000 asks for about 4 percent.
  for (std::size_t i = 3; i < target.Pixels().size(); i += 4) drawn += target.Pixels()[i] != 0;
  EXPECT_GT(drawn, 10000);
}

}  // namespace
