#pragma once
// The animation document as the program stores it: UTF-8 with a byte-order mark, CR LF.
#include <string>

namespace artgen {

std::string AnimationXml();

}  // namespace artgen
