#include "answers/EditBox.h"

#include "text/Literals.h"
#include "window/Messages.h"

EditBox::EditBox(Port& port, const Rect& balloonRect)
    : Window(port),
      left_(balloonRect.left + 25),
      top_(balloonRect.bottom + 33),
      placeholder_(literals::kAnswerPlaceholder) {}

bool EditBox::Create(WindowHandle owner) {
  return Window::Create(WindowKind::kEditHost, owner, true);
}

std::string EditBox::GetAnswer() const {
  return Handle() ? GetPort().EditText(Handle()) : std::string();
}

bool EditBox::PreTranslateMessage(MessageId msg, WParam w, LParam l) {
  // The field wants Enter for its line breaks, and the box is no dialog that Escape may end.
  if (msg == kWmKeyDown && (w == kVkReturn || w == kVkEscape)) return false;
  return Window::PreTranslateMessage(msg, w, l);
}

bool EditBox::OnInitDialog() {
  ShowWindow(true);
  MoveWindow(left_, top_, width_, height_);
  GetPort().CreateEdit(Handle(), kEditControlId, Rect{0, 0, width_, height_});
  // Setting the text reports no change, so the counter keeps the placeholder's 16.
  GetPort().SetEditText(Handle(), placeholder_);
  // No focus is taken: a question opens while the user may be typing into another program. The
  // field's first focus is the user's click into it, which clears the placeholder.
  placeholderShown_ = true;
  return true;
}

void EditBox::OnCommand(std::uint16_t id, std::uint16_t code) {
  if (id != kEditControlId) {
    Window::OnCommand(id, code);
    return;
  }
  if (code == kEnSetFocus) {
    OnFieldFocused();
  } else if (code == kEnChange) {
    OnFieldChanged();
  } else {
    Default();
  }
}

void EditBox::OnFieldFocused() {
  if (!placeholderShown_) return;
  GetPort().FocusEdit(Handle());
  GetPort().SetEditText(Handle(), "");
  ReportLength(0);
  placeholderShown_ = false;
}

void EditBox::OnFieldChanged() {
  AnswerLimit::Outcome outcome = limit_.OnChange(GetPort().EditText(Handle()));
  if (outcome.replacement) {
    GetPort().SetEditText(Handle(), *outcome.replacement);
    GetPort().SetEditSelection(Handle(), -1, -1);
    GetPort().ScrollEditCaret(Handle());
  }
  ReportLength(outcome.characters);
}

void EditBox::ReportLength(std::size_t characters) {
  GetPort().Post(GetPort().OwnerOf(Owner()), UM_ANSWER_LENGTH, static_cast<WParam>(characters), 0);
}
