/*
 * Writes the animation table out as a single XML string, with one Animation element per spec and
 * one Item per entry that Items returns, in play order. Table strings go in unescaped, so they
 * must hold no markup characters. printType is left out when empty.
 */
#include "AnimationXml.h"

#include "AnimationTable.h"

namespace artgen {

std::string AnimationXml() {
  const std::string nl = "\r\n";
  std::string out = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + nl + "<Skin>" + nl;
  for (const auto& spec : Animations()) {
    out += "  <Animation type=\"" + spec.type + "\"";
    if (!spec.printType.empty()) out += " printType=\"" + spec.printType + "\"";
    out += std::string(" loop=\"") + (spec.loop ? "TRUE" : "FALSE") + "\">" + nl;
    for (const auto& item : Items(spec)) {
      out += "    <Item>" + nl;
      out += "      <FileName>" + item.fileName + "</FileName>" + nl;
      out += "      <Duration>" + std::to_string(item.duration) + "</Duration>" + nl;
      out += "    </Item>" + nl;
    }
    out += "  </Animation>" + nl;
  }
  out += "</Skin>" + nl;
  return out;
}

}  // namespace artgen
