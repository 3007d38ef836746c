#pragma once
// The native peer of one Window: a frameless top-level widget that shows the presented picture,
// a text layout or an edit control, and hands its mouse, key and timer events to the port.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <map>
#include <optional>

#include "platform/qt/AlphaMask.h"
#include "window/TextLayout.h"
#include "window/WindowTypes.h"

class PeerEdit;
class QtPort;
class TextLayoutPainter;

class QtPeer final : public QWidget {
 public:
  QtPeer(QtPort& port, WindowHandle handle, WindowKind kind, bool owned,
         TextLayoutPainter& textPainter);
  ~QtPeer() override;

  WindowHandle Handle() const { return handle_; }
  WindowKind Kind() const { return kind_; }
  // Cuts the link to the port: a peer being destroyed reports nothing more.
  void Detach() { port_ = nullptr; }
  // The port while the peer is attached, else null.
  QtPort* PortLink() const { return port_; }

  // Shows `picture` (premultiplied BGRA, device pixels at `scale` per window pixel) as the whole
  // window at (x, y), its size included.
  void Present(const Bitmap& picture, int x, int y, double scale = 1.0);
  bool Presented() const { return presented_; }
  const QImage& Picture() const { return picture_; }
  const AlphaMask& Mask() const { return mask_; }
  // Whether a point of the window takes the mouse: transparent pixels of a layered window and
  // every pixel of a text window let it through.
  bool TakesMouseAt(QPoint local) const;

  void SetTextLayout(const TextLayout& layout);
  const std::optional<TextLayout>& Layout() const { return layout_; }

  void CreateEdit(int controlId, const QRect& client);
  PeerEdit* Edit() const { return edit_; }
  int EditControlId() const { return editControlId_; }

  void SetTimer(std::uintptr_t id, int periodMs);
  void KillTimer(std::uintptr_t id);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void ApplyMask(AlphaMask mask);

  QtPort* port_;
  WindowHandle handle_;
  WindowKind kind_;
  TextLayoutPainter& textPainter_;
  // Copies the picture straight into the window's backing store; false when it cannot.
  bool CopyIntoBackingStore(const QRect& area);
  QImage picture_;
  AlphaMask mask_;
  // mask_ is in window pixels of a picture drawn for a scaled screen.
  bool maskScaled_ = false;
  bool presented_ = false;
  std::optional<TextLayout> layout_;
  PeerEdit* edit_ = nullptr;
  int editControlId_ = 0;
  std::map<std::uintptr_t, int> timers_;  // the program's id to Qt's
};

// The virtual-key code of a Qt key, or 0 for keys the program never looks at.
WParam VirtualKeyOf(int qtKey);
