#include "newsd/store/WebLink.h"

bool WebLink::Accepts(std::string_view link) {
  const bool scheme = link.substr(0, 7) == "http://" || link.substr(0, 8) == "https://";
  if (!scheme) return false;
  for (unsigned char c : link) {
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}
