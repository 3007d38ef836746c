#pragma once
// The one look of every text in the balloons: the font request and the colours. It does not
// change with the mascot's size.
#include "text/Literals.h"
#include "window/TextLayout.h"

namespace textviewerstyle {

inline constexpr ColourRef kTextColour = 0xFF0000;  // pure blue, as 0x00BBGGRR
inline constexpr ColourRef kBackgroundColour = 0xFFFFFF;
inline constexpr ColourRef kKeyColour = 0x00FF00;

inline FontRequest Font(bool underline) {
  FontRequest font;
  font.face = std::string(literals::kFontMincho);
  font.height = 15;
  font.weight = 400;
  font.underline = underline;
  font.charset = 128;
  font.fixedPitch = true;
  return font;
}

// A layout with the balloons' font and colours; the caller fills text, rect and format.
inline TextLayout Styled(bool underline) {
  TextLayout layout;
  layout.font = Font(underline);
  layout.textColour = kTextColour;
  layout.backgroundColour = kBackgroundColour;
  layout.opaqueBackground = true;
  layout.keyColour = kKeyColour;
  return layout;
}

}  // namespace textviewerstyle
