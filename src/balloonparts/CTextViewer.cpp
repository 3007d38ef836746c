/*
 * Lays a text window over its owner and hands the port a layout to draw. Creation copies the
 * owner's rectangle into rect_, and each Repaint builds the layout from that copy, the text and
 * the current underline flag.
 */
#include "balloonparts/CTextViewer.h"

#include "balloonparts/TextViewerStyle.h"

CTextViewer::CTextViewer(Port& port, std::string text, bool multiLine)
    : Window(port), text_(std::move(text)), multiLine_(multiLine) {}

bool CTextViewer::Create(WindowHandle owner) {
  return Window::Create(WindowKind::kTextOverlay, owner, true);
}

bool CTextViewer::OnInitDialog() {
  underlined = false;
  // Read once: the viewer does not follow its owner afterwards.
  rect_ = GetPort().WindowRect(Owner());
  MoveWindow(0, 0, 0, 0);
  MoveWindow(rect_.left, rect_.top, rect_.Width(), rect_.Height());
  ShowWindow(true);
  Repaint();
  return true;
}

void CTextViewer::Repaint() {
  // The flag may change while no window exists; it is then left for a later Repaint.
  if (!Handle()) return;
  GetPort().SetTextLayout(Handle(),
                          Layout(text_, underlined, multiLine_, rect_.Width(), rect_.Height()));
}

TextLayout CTextViewer::Layout(const std::string& text, bool underlined, bool multiLine, int width,
                               int height) {
  TextLayout layout = textviewerstyle::Styled(underlined);
  layout.text = text;
  // A width of 450 gives a margin of 45, so text runs from 45 to 405.
  const int margin = static_cast<int>(width * 0.1);
  layout.rect = Rect{margin, 0, width - margin, height};
  layout.format = kDtCenter | kDtVCenter | kDtEditControl | kDtEndEllipsis;
  if (!multiLine) layout.format |= kDtSingleLine;
  return layout;
}
