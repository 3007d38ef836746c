#pragma once
// The multi-line edit control of an edit-host window: a real QPlainTextEdit, so input methods,
// selection and the clipboard work as on any desktop. It tells the port about user changes
// (never about text the program sets) and about gaining and losing the keyboard focus.
#include <QPlainTextEdit>

class QtPeer;

class PeerEdit final : public QPlainTextEdit {
 public:
  explicit PeerEdit(QtPeer& host);

  // Replaces the text without a change notification, the caret at the start.
  void SetTextQuietly(const QString& text);
  // Selects editor positions [start, end) without a change notification.
  void SelectQuietly(int start, int end);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QtPeer* host_;
  bool quiet_ = false;
  // The host has been told the control has the focus, and not yet that it lost it.
  bool focusReported_ = false;
};
