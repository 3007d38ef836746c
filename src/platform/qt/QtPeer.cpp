#include "platform/qt/QtPeer.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <cstring>

#include "platform/qt/PeerEdit.h"
#include "platform/qt/QtPort.h"
#include "platform/qt/TextLayoutPainter.h"
#include "platform/qt/X11WindowState.h"
#include "window/ChangedArea.h"
#include "window/Messages.h"

namespace {

Qt::WindowFlags FlagsFor(WindowKind kind, bool owned) {
  // An owned window is a tool window, kept above its owner by the window manager; one of no
  // owner is a plain window, as a tool window would be transient for Qt's client leader, a window
  // that is never mapped. None of the program's windows has a frame, and only the entry box takes
  // the keyboard, once the user clicks into it.
  Qt::WindowFlags flags =
      (owned ? Qt::Tool : Qt::Window) | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
  if (kind != WindowKind::kEditHost) flags |= Qt::WindowDoesNotAcceptFocus;
  if (kind == WindowKind::kTextOverlay) flags |= Qt::WindowTransparentForInput;
  // Where the window manager would tile or centre them, the windows keep their own positions.
  if (X11WindowState::BypassesWindowManager()) flags |= Qt::X11BypassWindowManagerHint;
  return flags;
}

// Win32 raises shorter periods to this.
constexpr int kMinimumTimerPeriod = 10;

}  // namespace

QtPeer::QtPeer(QtPort& port, WindowHandle handle, WindowKind kind, bool owned,
               TextLayoutPainter& textPainter)
    : QWidget(nullptr, FlagsFor(kind, owned)),
      port_(&port),
      handle_(handle),
      kind_(kind),
      textPainter_(textPainter) {
  if (kind == WindowKind::kEditHost) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);
  } else {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
  }
  // Showing a window never takes the keyboard from another program (or from the entry field);
  // the entry box gets it when the user clicks into it.
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  setMouseTracking(true);
  resize(1, 1);
  winId();
  // A layered window takes the mouse only where a presented picture shows; one that shows
  // nothing (the balloon window that only holds the balloon's pieces) lets every click through.
  if (kind == WindowKind::kLayeredPopup || kind == WindowKind::kLayeredToolWindow) {
    X11WindowState::SetTakesInput(*this, false);
  }
  X11WindowState::Prepare(*this, owned, kind == WindowKind::kEditHost);
}

QtPeer::~QtPeer() = default;

void QtPeer::Present(const Bitmap& picture, int x, int y, double scale) {
  const bool scaled = scale != 1.0 && scale > 0;
  // Only what changed is repainted and sent to the X server: a blink changes the eyes, a move
  // nothing at all. A picture of another size, or drawn for a scaled screen, is sent whole.
  QRect changed(0, 0, picture.Width(), picture.Height());
  if (picture_.width() != picture.Width() || picture_.height() != picture.Height()) {
    picture_ = QImage(picture.Width(), picture.Height(), QImage::Format_ARGB32_Premultiplied);
  } else if (presented_ && !scaled) {
    const Rect area = ChangedArea(picture_.constBits(),
                                  static_cast<std::size_t>(picture_.bytesPerLine()), picture);
    changed = area.Width() > 0 ? QRect(area.left, area.top, area.Width(), area.Height()) : QRect();
  }
  // Premultiplied BGRA bytes are Qt's premultiplied ARGB words on a little-endian machine.
  for (int row = changed.top(); row <= changed.bottom(); ++row) {
    std::memcpy(picture_.scanLine(row), picture.Row(row),
                static_cast<std::size_t>(picture.Pitch()));
  }
  int width = picture.Width();
  int height = picture.Height();
  if (scaled) {
    width = static_cast<int>(std::lround(width / scale));
    height = static_cast<int>(std::lround(height / scale));
    ApplyMask(AlphaMask(picture, width, height));
  } else if (presented_ && !maskScaled_ && mask_.Width() == picture.Width() &&
             mask_.Height() == picture.Height()) {
    // Outside the rows that changed, the shape is the one shown.
    if (!changed.isEmpty()) {
      AlphaMask mask = mask_;
      mask.Retake(picture, changed.top(), changed.bottom());
      ApplyMask(std::move(mask));
    }
  } else {
    ApplyMask(AlphaMask(picture));
  }
  maskScaled_ = scaled;
  presented_ = true;
  setGeometry(x, y, std::max(width, 1), std::max(height, 1));
  if (scaled) {
    update();
  } else if (!changed.isEmpty()) {
    update(changed);
  }
}

void QtPeer::ApplyMask(AlphaMask mask) {
  // Building the region and reshaping the X window are the costly part of a present; a new
  // frame with the same outline (most frames, and every move) keeps the shape it has.
  if (presented_ && mask == mask_) return;
  mask_ = std::move(mask);
  if (mask_.Empty()) {
    // An empty mask would mean no mask at all; a window showing nothing takes no input instead.
    clearMask();
    X11WindowState::SetTakesInput(*this, false);
  } else if (X11WindowState::Composited()) {
    clearMask();
    X11WindowState::SetInputShape(*this, mask_.Region());
  } else {
    setMask(mask_.Region());
    X11WindowState::SetTakesInput(*this, true);
  }
}

bool QtPeer::nativeEvent(const QByteArray& eventType, void* message, qintptr*) {
  // A window manager that frames a window reads its input shape when it takes the window on and
  // then hears only of changes: the shape set before the map never reaches the frame, whose
  // full rectangle would take the clicks meant for the window below (openbox's does). Set again
  // once mapped, it does.
  if (!X11WindowState::IsMapNotify(eventType, message)) return false;
  const bool layered =
      kind_ == WindowKind::kLayeredPopup || kind_ == WindowKind::kLayeredToolWindow;
  if (kind_ == WindowKind::kTextOverlay || (layered && (!presented_ || mask_.Empty()))) {
    X11WindowState::SetTakesInput(*this, false);
  } else if (layered && mask().isEmpty()) {
    X11WindowState::SetInputShape(*this, mask_.Region());
  }
  return false;
}

bool QtPeer::TakesMouseAt(QPoint local) const {
  if (!rect().contains(local)) return false;
  switch (kind_) {
    case WindowKind::kTextOverlay:
      return false;
    case WindowKind::kEditHost:
      return true;
    case WindowKind::kLayeredPopup:
    case WindowKind::kLayeredToolWindow:
      return presented_ && mask_.Contains(local.x(), local.y());
  }
  return false;
}

void QtPeer::SetTextLayout(const TextLayout& layout) {
  layout_ = layout;
  if (isVisible()) repaint();
}

void QtPeer::CreateEdit(int controlId, const QRect& client) {
  if (!edit_) edit_ = new PeerEdit(*this);
  editControlId_ = controlId;
  edit_->setGeometry(client);
  edit_->show();
}

void QtPeer::SetTimer(std::uintptr_t id, int periodMs) {
  KillTimer(id);
  // Exact: a coarse timer may come up to 5 % early, before the frame it was planned for is due,
  // and then the window wakes twice for one frame.
  timers_[id] = startTimer(std::max(periodMs, kMinimumTimerPeriod), Qt::PreciseTimer);
}

void QtPeer::KillTimer(std::uintptr_t id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  killTimer(it->second);
  timers_.erase(it);
}

void QtPeer::timerEvent(QTimerEvent* event) {
  for (const auto& [id, qtId] : timers_) {
    if (qtId == event->timerId()) {
      if (port_) port_->OnPeerTimer(handle_, id);
      return;
    }
  }
}

void QtPeer::paintEvent(QPaintEvent* event) {
  if (kind_ == WindowKind::kEditHost) return;
  if (kind_ != WindowKind::kTextOverlay && CopyIntoBackingStore(event->rect())) return;
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(rect(), Qt::transparent);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (kind_ == WindowKind::kTextOverlay) {
    // The key colour stands for "nothing here": the translucent window shows the layout only.
    if (layout_) textPainter_.Paint(painter, *layout_);
  } else if (!picture_.isNull() && picture_.size() == size()) {
    painter.drawImage(0, 0, picture_);
  } else if (!picture_.isNull()) {
    // Drawn at a scaled screen's resolution: one picture pixel to one device pixel.
    painter.drawImage(QRectF(rect()), picture_);
  }
}

bool QtPeer::CopyIntoBackingStore(const QRect& area) {
  // A picture that covers the window exactly goes into the window's image row by row. Drawn with
  // a painter, the raster engine hands an image of this size to its pool of threads and wakes
  // them at every frame.
  if (picture_.isNull() || picture_.size() != size() || devicePixelRatio() != 1.0 ||
      parentWidget() != nullptr || backingStore() == nullptr) {
    return false;
  }
  auto* target = dynamic_cast<QImage*>(backingStore()->paintDevice());
  if (target == nullptr || target->format() != picture_.format() ||
      target->width() < picture_.width() || target->height() < picture_.height()) {
    return false;
  }
  // Only what is repainted: the rest of the window's image still holds the picture shown before,
  // which is this one outside the area that changed.
  const QRect copied = area & picture_.rect();
  const auto offset = static_cast<std::size_t>(copied.left()) * 4;
  const auto bytes = static_cast<std::size_t>(copied.width()) * 4;
  for (int row = copied.top(); row <= copied.bottom(); ++row) {
    std::memcpy(target->scanLine(row) + offset, picture_.constScanLine(row) + offset, bytes);
  }
  return true;
}

void QtPeer::mousePressEvent(QMouseEvent* event) {
  if (!port_) return;
  if (event->button() == Qt::LeftButton) port_->OnPeerMouse(handle_, *event, kWmLButtonDown);
  if (event->button() == Qt::RightButton) port_->OnPeerMouse(handle_, *event, kWmRButtonDown);
}

// The program's windows have no double-click class style: the second press of a double click
// arrives as a press like the first.
void QtPeer::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void QtPeer::mouseReleaseEvent(QMouseEvent* event) {
  if (!port_) return;
  if (event->button() == Qt::LeftButton) port_->OnPeerMouse(handle_, *event, kWmLButtonUp);
  if (event->button() == Qt::RightButton) port_->OnPeerMouse(handle_, *event, kWmRButtonUp);
}

void QtPeer::mouseMoveEvent(QMouseEvent* event) {
  if (port_) port_->OnPeerMouse(handle_, *event, kWmMouseMove);
}

void QtPeer::enterEvent(QEnterEvent*) {
  if (kind_ == WindowKind::kEditHost) X11WindowState::SetKeyboardOnClick(*this, true);
}

void QtPeer::leaveEvent(QEvent*) {
  if (kind_ == WindowKind::kEditHost) X11WindowState::SetKeyboardOnClick(*this, false);
  if (port_) port_->OnPeerLeave(handle_);
}

void QtPeer::keyPressEvent(QKeyEvent* event) {
  WParam key = VirtualKeyOf(event->key());
  if (port_ && key != 0) port_->OnPeerKey(handle_, key);
}

void QtPeer::closeEvent(QCloseEvent* event) {
  // Closing is the program's decision: the window manager's close request becomes kWmClose.
  event->ignore();
  if (port_) port_->OnPeerClose(handle_);
}

WParam VirtualKeyOf(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
    return static_cast<WParam>(qtKey);  // the same codes as the virtual keys
  }
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kVkReturn;
    case Qt::Key_Escape:
      return kVkEscape;
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Tab:
      return 0x09;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Delete:
      return 0x2E;
    default:
      return 0;
  }
}
