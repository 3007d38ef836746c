#include "platform/qt/TextLayoutPainter.h"

#include <QColor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// The Japanese faces of Win32 and the installed fonts that stand in for them;
// a fixed-pitch face maps to a fixed-pitch font so that line widths stay alike.
QStringList FamiliesFor(const QString& face, bool fixedPitch) {
  const bool mincho = face.contains(u"明朝") || face.contains(u"Mincho", Qt::CaseInsensitive);
  const bool proportional = face.contains(u'Ｐ') || face.contains(u"UI");
  QStringList families;
  if (mincho) {
    families << (proportional && !fixedPitch ? "IPAPMincho" : "IPAMincho");
  } else if (face.contains(u"ゴシック") || face.contains(u"Gothic", Qt::CaseInsensitive)) {
    families << (proportional && !fixedPitch ? "IPAPGothic" : "IPAGothic");
  } else if (!face.isEmpty()) {
    families << face;
  }
  families << "IPAMincho"
           << "IPAGothic"
           << "Noto Serif CJK JP"
           << "serif";
  return families;
}

QColor FromColourRef(ColourRef c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// Lines as the layout breaks them: at CR LF, LF or a lone CR, or not at all for a single line,
// where the break characters are simply not shown.
QStringList SplitLines(const QString& text, bool singleLine) {
  if (singleLine) {
    QString joined = text;
    joined.remove(u'\r');
    joined.remove(u'\n');
    return {joined};
  }
  QString normalised = text;
  normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  normalised.replace(u'\r', u'\n');
  return normalised.split(u'\n');
}

// The longest start of `line` that fits `width` with "..." after it, as the original end
// ellipsis shows it (three full stops, not the single ellipsis character).
QString Elide(const QString& line, const QFontMetrics& metrics, int width) {
  const QString dots = QStringLiteral("...");
  int keep = static_cast<int>(line.size());
  while (keep > 0 && metrics.horizontalAdvance(line.left(keep) + dots) > width) {
    --keep;
    if (keep > 0 && line.at(keep - 1).isHighSurrogate()) --keep;
  }
  return line.left(keep) + dots;
}

}  // namespace

QFont TextLayoutPainter::FontFor(const FontRequest& request) {
  std::string key = request.face + '\x01' + std::to_string(request.height) + '\x01' +
                    std::to_string(request.weight) + (request.underline ? "u" : "") +
                    (request.fixedPitch ? "f" : "");
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;

  QFont font;
  font.setFamilies(
      FamiliesFor(QString::fromStdString(codepage_.ToUtf8(request.face)), request.fixedPitch));
  font.setStyleHint(request.fixedPitch ? QFont::TypeWriter : QFont::Serif);
  font.setWeight(static_cast<QFont::Weight>(std::clamp(request.weight, 1, 1000)));
  font.setUnderline(request.underline);
  // A positive height asks for the character cell (ascent plus descent), a negative one for the
  // em; Qt sizes the em, so a cell height is fitted through the font's own proportions.
  const int height = request.height == 0 ? 15 : request.height;
  font.setPixelSize(std::abs(height));
  if (height > 0) {
    const qreal cell = QFontMetricsF(font).ascent() + QFontMetricsF(font).descent();
    if (cell > 0) {
      font.setPixelSize(std::max(1, static_cast<int>(std::lround(height * height / cell))));
    }
  }
  fonts_.emplace(std::move(key), font);
  return font;
}

void TextLayoutPainter::Paint(QPainter& painter, const TextLayout& layout) {
  if (layout.text.empty()) return;
  const QFont font = FontFor(layout.font);
  const QFontMetrics metrics(font);
  const QRect box(layout.rect.left, layout.rect.top, layout.rect.Width(), layout.rect.Height());
  const bool singleLine = (layout.format & kDtSingleLine) != 0;
  const int lineHeight = metrics.ascent() + metrics.descent();

  painter.save();
  painter.setClipRect(box);
  painter.setFont(font);
  painter.setPen(FromColourRef(layout.textColour));

  int y = box.top();
  if (singleLine && (layout.format & kDtVCenter)) y += (box.height() - lineHeight) / 2;
  const QString text = QString::fromStdString(codepage_.ToUtf8(layout.text));
  for (QString line : SplitLines(text, singleLine)) {
    // The edit-control layout leaves out a last line that would be cut off at the bottom.
    if (!singleLine && (layout.format & kDtEditControl) && y + lineHeight > box.bottom() + 1) {
      break;
    }
    if ((layout.format & kDtEndEllipsis) && metrics.horizontalAdvance(line) > box.width()) {
      line = Elide(line, metrics, box.width());
    }
    const int width = metrics.horizontalAdvance(line);
    const int x = (layout.format & kDtCenter) ? box.left() + (box.width() - width) / 2 : box.left();
    if (layout.opaqueBackground && width > 0) {
      painter.fillRect(QRect(x, y, width, lineHeight), FromColourRef(layout.backgroundColour));
    }
    painter.drawText(QPoint(x, y + metrics.ascent()), line);
    y += lineHeight;
  }
  painter.restore();
}
