#pragma once
// Draws a TextLayout the way Win32's DrawText lays it out: lines broken only at
// their own line breaks, centred, the end ellipsis, an opaque band behind each line, and a last
// line that would show only in part left out. Fonts are matched to installed Japanese fonts.
#include <QFont>
#include <QPainter>
#include <map>
#include <string>

#include "services/Codepage.h"
#include "window/TextLayout.h"

class TextLayoutPainter {
 public:
  explicit TextLayoutPainter(const Codepage& codepage) : codepage_(codepage) {}

  // Paints over whatever the painter's device holds; the caller clears the window first.
  void Paint(QPainter& painter, const TextLayout& layout);
  // The installed font that serves a request, at the request's cell height.
  QFont FontFor(const FontRequest& request);

 private:
  const Codepage& codepage_;
  // Resolving a family and fitting its cell height is slow enough to keep per request.
  std::map<std::string, QFont> fonts_;
};
