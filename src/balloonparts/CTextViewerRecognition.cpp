/*
 * Shows replaceable text in an overlay at a rectangle fixed by the caller, not read from the
 * owner. SetText stores the new text and repaints, with the layout rebuilt each time from the
 * stored rectangle and raised_.
 */
#include "balloonparts/CTextViewerRecognition.h"

#include "balloonparts/TextViewerStyle.h"

CTextViewerRecognition::CTextViewerRecognition(Port& port, bool raised, std::string text,
                                               const Rect& rect)
    : Window(port), rect_(rect), text_(std::move(text)), raised_(raised) {}

bool CTextViewerRecognition::Create(WindowHandle owner) {
  return Window::Create(WindowKind::kTextOverlay, owner, true);
}

bool CTextViewerRecognition::OnInitDialog() {
  MoveWindow(0, 0, 0, 0);
  MoveWindow(rect_.left, rect_.top, rect_.Width(), rect_.Height());
  ShowWindow(true);
  Repaint();
  return true;
}

void CTextViewerRecognition::SetText(std::string text) {
  // Stored before repainting, so text set before the window exists is shown once OnInitDialog
  // runs.
  text_ = std::move(text);
  Repaint();
}

void CTextViewerRecognition::Repaint() {
  if (!Handle()) return;
  GetPort().SetTextLayout(Handle(), Layout(text_, raised_, rect_.Width(), rect_.Height()));
}

TextLayout CTextViewerRecognition::Layout(const std::string& text, bool raised, int width,
                                          int height) {
  TextLayout layout = textviewerstyle::Styled(false);
  layout.text = text;
  const int margin = static_cast<int>(width * 0.1);
  // The text starts at this offset instead of being centred vertically: a height of 110 gives 44
  // when raised, otherwise 50 after truncation.
  const int top = static_cast<int>(height * (raised ? 0.4 : 0.46));
  layout.rect = Rect{margin, top, width - margin, height};
  layout.format = kDtCenter | kDtEditControl | kDtEndEllipsis;
  return layout;
}
