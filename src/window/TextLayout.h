#pragma once
// What a text window shows: code page 932 text laid out in a rectangle of the window with a font
// request and DrawText-like flags. Ports convert the text and rasterise it themselves.
#include <cstdint>
#include <string>

#include "skin/Rect.h"

// Layout flags, with the values of Win32's DrawText format bits.
inline constexpr unsigned kDtCenter = 0x0001;
inline constexpr unsigned kDtVCenter = 0x0004;
inline constexpr unsigned kDtSingleLine = 0x0020;
inline constexpr unsigned kDtEditControl = 0x2000;
inline constexpr unsigned kDtEndEllipsis = 0x8000;

// Colours as 0x00BBGGRR.
using ColourRef = std::uint32_t;

struct FontRequest {
  std::string face;  // code page 932
  int height = 0;    // character cell height in pixels
  int weight = 400;
  bool underline = false;
  int charset = 128;  // Shift-JIS
  bool fixedPitch = false;
  bool operator==(const FontRequest&) const = default;
};

struct TextLayout {
  std::string text;  // code page 932; lines break at CR LF or LF
  FontRequest font;
  Rect rect;  // client coordinates of the text window
  unsigned format = 0;
  ColourRef textColour = 0;
  ColourRef backgroundColour = 0xFFFFFF;
  bool opaqueBackground = true;    // a band of the background colour behind each line
  ColourRef keyColour = 0x00FF00;  // fills the rest of the window; shown as fully transparent
  bool operator==(const TextLayout&) const = default;
};
