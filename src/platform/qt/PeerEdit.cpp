#include "platform/qt/PeerEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextCursor>

#include "platform/qt/QtPeer.h"
#include "platform/qt/QtPort.h"
#include "window/Messages.h"

PeerEdit::PeerEdit(QtPeer& host) : QPlainTextEdit(&host), host_(&host) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setTabChangesFocus(true);
  QFont font = this->font();
  font.setFamilies({"IPAPGothic", "IPAGothic", "sans-serif"});
  font.setPixelSize(12);
  setFont(font);
  // Connecting to a lambda needs no meta-object code of our own.
  connect(this, &QPlainTextEdit::textChanged, [this] {
    if (!quiet_ && host_->PortLink()) host_->PortLink()->OnEditChanged(host_->Handle());
  });
}

void PeerEdit::SetTextQuietly(const QString& text) {
  quiet_ = true;
  setPlainText(text);
  moveCursor(QTextCursor::Start);
  quiet_ = false;
}

void PeerEdit::SelectQuietly(int start, int end) {
  quiet_ = true;
  QTextCursor cursor = textCursor();
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  quiet_ = false;
}

void PeerEdit::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  if (focusReported_) return;
  focusReported_ = true;
  if (host_->PortLink()) host_->PortLink()->OnEditFocus(host_->Handle(), true);
}

void PeerEdit::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  // A popup menu takes the keyboard for a while, and without a window manager X hands the focus
  // around when one closes: the control stays its window's focus through both and reports only
  // a real move of the focus within the program.
  if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) {
    return;
  }
  if (!focusReported_) return;
  focusReported_ = false;
  if (host_->PortLink()) host_->PortLink()->OnEditFocus(host_->Handle(), false);
}

void PeerEdit::keyPressEvent(QKeyEvent* event) {
  // Enter stays in the control (a line break, as with want-return); Escape goes to the host's
  // dialog keyboard handling like any key the control does not want.
  if (event->key() == Qt::Key_Escape && host_->PortLink()) {
    host_->PortLink()->OnPeerKey(host_->Handle(), kVkEscape);
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void PeerEdit::mousePressEvent(QMouseEvent* event) {
  // Without a window manager nothing else gives the host the keyboard when it is clicked.
  if (!window()->isActiveWindow()) window()->activateWindow();
  QPlainTextEdit::mousePressEvent(event);
}
