// The embedded resources as the program looks them up: the animation document's form, and every
// stored image under its code page 932 name with its size and PNG format.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <zlib.h>

#include "StoredImages.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/SpngDecoder.h"
#include "resources/BuiltInResources.h"

namespace {

// The header facts of a PNG that matter here, read chunk by chunk.
struct PngHeader {
  bool valid = false;
  std::uint32_t width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  bool palette = false, transparency = false;
  std::set<std::string> ancillary;
  // The program decodes its own images without their checksums: they are checked here.
  bool checksumsMatch = true;
  std::vector<std::uint8_t> imageData;  // the IDAT chunks' bytes, one zlib stream
};

std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

PngHeader ReadHeader(std::span<const std::uint8_t> png) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PngHeader h;
  if (png.size() < 8 || !std::equal(kSignature, kSignature + 8, png.begin())) return h;
  std::size_t at = 8;
  bool sawIhdr = false, sawData = false;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = Be32(&png[at]);
    const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
    if (at + 12 + length > png.size()) return h;
    const std::uint8_t* data = &png[at + 8];
    const auto crc = crc32(0, &png[at + 4], static_cast<uInt>(length + 4));
    if (crc != Be32(data + length)) h.checksumsMatch = false;
    if (type == "IHDR" && length == 13) {
      sawIhdr = true;
      h.width = Be32(data);
      h.height = Be32(data + 4);
      h.bitDepth = data[8];
      h.colorType = data[9];
    } else if (type == "PLTE") {
      h.palette = !sawData;  // palette and transparency count only before the image data
    } else if (type == "tRNS") {
      h.transparency = !sawData;
    } else if (type == "IDAT") {
      sawData = true;
      h.imageData.insert(h.imageData.end(), data, data + length);
    } else if (type == "IEND") {
      h.valid = sawIhdr;
      return h;
    } else {
      h.ancillary.insert(type);
    }
    at += 12 + length;
  }
  return h;
}

class BuiltInResourcesTest : public ::testing::Test {
 protected:
  BuiltInResourcesTest() { RegisterBuiltInResources(registry); }
  MapResourceRegistry registry;
  IconvCodepage codepage;
};

TEST_F(BuiltInResourcesTest, AnimationDocumentIsUtf8WithBomAndCrLf) {
  auto xml = registry.Find("XML", "AnimaXML");
  ASSERT_TRUE(xml.has_value());
  const std::string text(reinterpret_cast<const char*>(xml->data()), xml->size());
  ASSERT_GT(text.size(), 3u);
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(text.substr(3, 38), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  std::size_t lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++lines;
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
    } else if (text[i] == '\r') {
      EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at byte " << i;
    }
  }
  EXPECT_GT(lines, 1000u);
  EXPECT_EQ(text.back(), '\n');
}

TEST_F(BuiltInResourcesTest, EveryStoredImageHasItsSizeAndFormat) {
  const auto images = stored::AllImages();
  ASSERT_EQ(images.size(), 327u);
  SpngDecoder decoder;
  int paletteImages = 0, rgbaImages = 0;
  for (const auto& image : images) {
    SCOPED_TRACE(image.utf8Name);
    auto png = registry.Find("PNG", codepage.FromUtf8(image.utf8Name));
    ASSERT_TRUE(png.has_value());
    const PngHeader h = ReadHeader(*png);
    ASSERT_TRUE(h.valid);
    EXPECT_EQ(h.width, static_cast<std::uint32_t>(image.width));
    EXPECT_EQ(h.height, static_cast<std::uint32_t>(image.height));
    EXPECT_EQ(h.bitDepth, 8);
    if (image.rgba) {
      EXPECT_EQ(h.colorType, 6);
      EXPECT_FALSE(h.palette);
      rgbaImages += h.colorType == 6;
    } else {
      EXPECT_EQ(h.colorType, 3);
      EXPECT_TRUE(h.palette);
      EXPECT_TRUE(h.transparency);
      paletteImages += h.colorType == 3 && h.transparency;
    }
    EXPECT_TRUE(h.checksumsMatch);
    // Inflated whole, which checks the stream's own checksum: a filter byte and the pixels of
    // each row.
    const std::size_t bytesAPixel = image.rgba ? 4 : 1;
    uLongf inflated = static_cast<uLongf>(h.height * (1 + h.width * bytesAPixel));
    std::vector<std::uint8_t> rows(inflated);
    EXPECT_EQ(uncompress(rows.data(), &inflated, h.imageData.data(),
                         static_cast<uLong>(h.imageData.size())),
              Z_OK);
    EXPECT_EQ(inflated, rows.size());
    // Nothing that would make the bytes depend on when they were made.
    EXPECT_EQ(h.ancillary.count("tIME"), 0u);

    DecodedImage decoded;
    ASSERT_TRUE(decoder.Decode(*png, decoded));
    EXPECT_EQ(decoded.width, image.width);
    EXPECT_EQ(decoded.height, image.height);
  }
  EXPECT_EQ(paletteImages, 320);
  EXPECT_EQ(rgbaImages, 7);
}

TEST_F(BuiltInResourcesTest, MascotFramesAreTransparentAroundTheCharacter) {
  SpngDecoder decoder;
  for (const char* name : {"目パチ01", "開示18", "すやすや20"}) {
    SCOPED_TRACE(name);
    auto png = registry.Find("PNG", codepage.FromUtf8(name));
    ASSERT_TRUE(png.has_value());
    DecodedImage image;
    ASSERT_TRUE(decoder.Decode(*png, image));
    auto alpha = [&](int x, int y) {
      const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
      return image.indexed ? image.palette[image.indices[i] * 4u + 3] : image.bgra[i * 4 + 3];
    };
    // The left half belongs to the balloons; the character stands in the right half.
    EXPECT_EQ(alpha(10, 10), 0);
    EXPECT_EQ(alpha(150, 300), 0);
    EXPECT_EQ(alpha(452, 300), 255);
  }
}

TEST_F(BuiltInResourcesTest, NamesAreMatchedAsCodePage932) {
  // The UTF-8 spelling of a name is not a name the program uses.
  EXPECT_FALSE(registry.Find("PNG", "目パチ01").has_value());
  EXPECT_TRUE(registry.Find("PNG", codepage.FromUtf8("ふきだし")).has_value());
  EXPECT_FALSE(registry.Find("PNG", codepage.FromUtf8("ふきだし00")).has_value());
  EXPECT_FALSE(registry.Find("XML", codepage.FromUtf8("ふきだし")).has_value());
}

}  // namespace
