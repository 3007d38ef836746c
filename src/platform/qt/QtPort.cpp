// Windows, messages, timers and the modal loop of the Qt port.
#include "platform/qt/QtPort.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QMetaObject>
#include <QPainter>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <thread>

#include "platform/qt/AttentionRefusal.h"
#include "platform/qt/QtPeer.h"
#include "platform/qt/TopmostKeeper.h"
#include "platform/qt/X11WindowState.h"
#include "window/Messages.h"
#include "window/Window.h"

namespace {

// One posted message on its way through Qt's event queue, which keeps posting order.
class PostedMessage final : public QEvent {
 public:
  static QEvent::Type Type() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  PostedMessage(WindowHandle target, MessageId msg, WParam w, LParam l)
      : QEvent(Type()), target(target), msg(msg), w(w), l(l) {}

  WindowHandle target;
  MessageId msg;
  WParam w;
  LParam l;
};

constexpr int kScreensSettleMs = 200;

QIcon DrawnIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(240, 160, 60));
  painter.setPen(QPen(QColor(90, 60, 30), 2));
  painter.drawEllipse(QRectF(3, 5, 26, 24));
  painter.setBrush(QColor(40, 30, 20));
  painter.drawEllipse(QRectF(10, 13, 4, 5));
  painter.drawEllipse(QRectF(18, 13, 4, 5));
  return QIcon(pixmap);
}

}  // namespace

// Receives the posted messages; the port checks each target when it arrives, so a message to a
// window destroyed meanwhile is dropped (handles are never reused).
class QtPort::Mailbox final : public QObject {
 public:
  explicit Mailbox(QtPort& port) : port_(port) {}

  bool event(QEvent* event) override {
    if (event->type() != PostedMessage::Type()) return QObject::event(event);
    auto* posted = static_cast<PostedMessage*>(event);
    port_.OnPostedMessage(posted->target, posted->msg, posted->w, posted->l);
    return true;
  }

 private:
  QtPort& port_;
};

QtPort::QtPort(const Codepage& codepage)
    : codepage_(codepage),
      editCodec_(codepage),
      textPainter_(codepage),
      icon_(DrawnIcon()),
      mailbox_(std::make_unique<Mailbox>(*this)),
      screensSettle_(std::make_unique<QTimer>()),
      leave_(*this, [this](WindowHandle handle) { return UnderCursor(handle); }) {
  screensSettle_->setSingleShot(true);
  screensSettle_->setInterval(kScreensSettleMs);
  QObject::connect(screensSettle_.get(), &QTimer::timeout,
                   [this] { SendToTopLevel(kWmDisplayChange, 0); });
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (app == nullptr) return;
  attentionRefusal_ = std::make_unique<AttentionRefusal>();
  app->installNativeEventFilter(attentionRefusal_.get());
  if (X11WindowState::BypassesWindowManager()) {
    topmostKeeper_ = std::make_unique<TopmostKeeper>([this] { RaiseTopmost(); });
    app->installNativeEventFilter(topmostKeeper_.get());
  }
  for (QScreen* screen : QGuiApplication::screens()) WatchScreen(screen);
  QObject::connect(app, &QGuiApplication::screenAdded, mailbox_.get(), [this](QScreen* screen) {
    WatchScreen(screen);
    OnScreensChanged();
  });
  QObject::connect(app, &QGuiApplication::screenRemoved, mailbox_.get(),
                   [this](QScreen*) { OnScreensChanged(); });
  QObject::connect(app, &QGuiApplication::primaryScreenChanged, mailbox_.get(),
                   [this](QScreen*) { OnScreensChanged(); });
  QObject::connect(app, &QGuiApplication::commitDataRequest, mailbox_.get(),
                   [this](QSessionManager&) { OnSessionEnding(); });
}

void QtPort::WatchScreen(QScreen* screen) {
  QObject::connect(screen, &QScreen::geometryChanged, mailbox_.get(),
                   [this](const QRect&) { OnScreensChanged(); });
  QObject::connect(screen, &QScreen::physicalDotsPerInchChanged, mailbox_.get(),
                   [this](qreal) { OnScreensChanged(); });
  QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, mailbox_.get(),
                   [this](qreal) { OnScreensChanged(); });
}

void QtPort::OnScreensChanged() { screensSettle_->start(); }

void QtPort::OnSessionEnding() {
  // The user may still cancel the logout; if it goes on, the session manager's "die" quits the
  // event loops (the main window then ends as by "終了") or a SIGTERM follows.
  SendToTopLevel(kWmQueryEndSession, 0);
}

void QtPort::SendToTopLevel(MessageId msg, WParam w) {
  std::vector<WindowHandle> topLevel;
  for (const auto& [value, rec] : windows_) {
    if (!rec.owner && !ownership_.Going(rec.handle)) topLevel.push_back(rec.handle);
  }
  for (WindowHandle handle : topLevel) Send(handle, msg, w, 0);
}

std::vector<WindowHandle> QtPort::OwnedWindows(WindowHandle owner) const {
  return ownership_.Owned(owner);
}

QtPort::~QtPort() {
  if (attentionRefusal_ && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(attentionRefusal_.get());
  }
  if (topmostKeeper_ && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(topmostKeeper_.get());
  }
  while (!trays_.empty()) RemoveTray(trays_.begin());
  // Windows the program left alive get no more messages; their widgets simply go.
  for (auto& [value, rec] : windows_) {
    rec.peer->Detach();
    delete rec.peer;
  }
}

QtPort::Record* QtPort::Lookup(WindowHandle handle) {
  auto it = windows_.find(handle.value);
  return it == windows_.end() ? nullptr : &it->second;
}

const QtPort::Record* QtPort::Lookup(WindowHandle handle) const {
  auto it = windows_.find(handle.value);
  return it == windows_.end() ? nullptr : &it->second;
}

QtPeer* QtPort::PeerOf(WindowHandle handle) const {
  const Record* rec = Lookup(handle);
  return rec ? rec->peer : nullptr;
}

WindowHandle QtPort::CreatePeer(Window& window, WindowHandle owner, WindowKind kind) {
  const Record* ownerRec = owner ? Lookup(owner) : nullptr;
  if (owner && !ownerRec) return {};
  Record rec;
  rec.handle = WindowHandle{nextHandle_++};
  rec.window = &window;
  rec.owner = owner;
  rec.kind = kind;
  rec.peer = new QtPeer(*this, rec.handle, kind, static_cast<bool>(owner), textPainter_);
  // An owned window stays above its owner, as the window manager keeps a transient above the
  // window it belongs to.
  if (ownerRec && rec.peer->windowHandle() && ownerRec->peer->windowHandle()) {
    rec.peer->windowHandle()->setTransientParent(ownerRec->peer->windowHandle());
  }
  ownership_.Add(rec.handle, owner);
  windows_.emplace(rec.handle.value, rec);
  return rec.handle;
}

void QtPort::DestroyPeer(WindowHandle handle) {
  ownership_.Destroy(handle, [this](WindowHandle going) { DestroyOne(going); });
}

void QtPort::DestroyOne(WindowHandle handle) {
  Send(handle, kWmDestroy, 0, 0);

  Record* rec = Lookup(handle);
  Window* window = rec->window;
  QtPeer* peer = rec->peer;
  ownership_.Remove(handle);
  windows_.erase(handle.value);
  for (auto it = trays_.begin(); it != trays_.end();) {
    if ((*it)->owner == handle) {
      RemoveTray(it);
      it = trays_.begin();
    } else {
      ++it;
    }
  }
  if (capture_ == handle) {
    capture_ = {};
    peer->releaseMouse();
  }
  leave_.Forget(handle);
  if (cursorWindow_ == handle) cursorWindow_ = {};
  modalFrames_.Abandon(handle);
  // The widget may be the one whose event handler is running: it goes once control is back in
  // the event loop. Timers die with it; posted messages find no window and are dropped.
  peer->Detach();
  peer->hide();
  peer->deleteLater();

  window->HandleMessage(kWmNcDestroy, 0, 0);
}

bool QtPort::IsAlive(WindowHandle handle) const { return Lookup(handle) != nullptr; }

WindowHandle QtPort::OwnerOf(WindowHandle handle) const {
  const Record* rec = Lookup(handle);
  return rec ? rec->owner : WindowHandle{};
}

void QtPort::Present(WindowHandle handle, const Bitmap& picture, int x, int y) {
  Record* rec = Lookup(handle);
  if (!rec) return;
  rec->peer->Present(picture, x, y, ScaleAt(Point{x, y}));
  if (rec->shown && !rec->peer->isVisible()) ScheduleMap();
}

Rect QtPort::WindowRect(WindowHandle handle) const {
  const Record* rec = Lookup(handle);
  if (!rec) return {};
  QRect g = rec->peer->geometry();
  return Rect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

void QtPort::Move(WindowHandle handle, const Rect& rect, bool repaint) {
  Record* rec = Lookup(handle);
  if (!rec) return;
  rec->peer->setGeometry(rect.left, rect.top, std::max(rect.Width(), 1),
                         std::max(rect.Height(), 1));
  if (repaint) rec->peer->update();
}

void QtPort::Show(WindowHandle handle, bool visible) {
  Record* rec = Lookup(handle);
  if (!rec) return;
  rec->shown = visible;
  if (!visible) {
    // The windows it owns go first and come back with it: a window manager must never see a
    // window transient for one it is withdrawing (mutter aborts on that with a balloon open).
    const std::vector<WindowHandle> owned = ownership_.AllOwned(handle);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
      if (Record* ownedRec = Lookup(*it)) ownedRec->peer->setVisible(false);
    }
    rec->peer->setVisible(false);
    return;
  }
  if (rec->peer->isVisible()) {
    RaiseWithOwned(handle);
    return;
  }
  // Mapped once the program is back in the event loop: a window shown before it is moved and
  // presented (a balloon's pieces are) then appears where it belongs with its picture, and the
  // pieces shown in one pass appear together.
  ScheduleMap();
}

void QtPort::ScheduleMap() {
  if (mapPending_) return;
  mapPending_ = true;
  QMetaObject::invokeMethod(
      mailbox_.get(), [this] { MapShown(); }, Qt::QueuedConnection);
}

bool QtPort::ShowsNothingYet(const Record& rec) const {
  if (rec.kind != WindowKind::kLayeredPopup && rec.kind != WindowKind::kLayeredToolWindow) {
    return false;
  }
  if (rec.peer->Presented()) return false;
  for (WindowHandle owned : ownership_.Owned(rec.handle)) {
    const Record* ownedRec = Lookup(owned);
    if (ownedRec != nullptr && ownedRec->shown) return false;
  }
  return true;
}

void QtPort::MapShown() {
  mapPending_ = false;
  std::vector<WindowHandle> mapped;
  // Handles grow with creation, so an owner is mapped before the windows it owns.
  for (auto& [value, rec] : windows_) {
    if (!rec.shown || rec.peer->isVisible() || ownership_.Going(rec.handle)) continue;
    // A layered window with no picture yet (a balloon holding pieces still to come) waits for
    // its picture or its first piece: mapped alone it would be a window the window manager and
    // the compositor handle for nothing, and the balloon would appear in two steps.
    if (ShowsNothingYet(rec)) continue;
    const Record* owner = rec.owner ? Lookup(rec.owner) : nullptr;
    if (owner != nullptr && !owner->peer->isVisible()) continue;
    // Window managers drop these states when a window is withdrawn: set before every map.
    X11WindowState::ApplyShowState(*rec.peer, rec.topmost);
    rec.peer->setVisible(true);
    X11WindowState::WithdrawAttention(*rec.peer);
    mapped.push_back(rec.handle);
  }
  for (WindowHandle handle : mapped) RaiseWithOwned(handle);
}

void QtPort::RaiseWithOwned(WindowHandle handle) {
  // Owned windows stay above their owner, as on Win32. A window manager keeps a
  // transient above its parent, but without one (or before it acts) the X stacking order is the
  // order of mapping, and an owner shown after its text window would hide the text.
  Record* rec = Lookup(handle);
  if (!rec) return;
  if (rec->peer->isVisible()) rec->peer->raise();
  for (WindowHandle owned : ownership_.AllOwned(handle)) RaiseWithOwned(owned);
}

void QtPort::RaiseTopmost() {
  std::vector<WindowHandle> topmost;
  for (const auto& [value, rec] : windows_) {
    if (rec.topmost && rec.peer->isVisible()) topmost.push_back(rec.handle);
  }
  for (WindowHandle handle : topmost) RaiseWithOwned(handle);
}

bool QtPort::IsVisible(WindowHandle handle) const {
  const Record* rec = Lookup(handle);
  return rec && rec->shown;
}

void QtPort::SetTopmost(WindowHandle handle, bool topmost) {
  Record* rec = Lookup(handle);
  if (!rec) return;
  rec->topmost = topmost;
  // Through the QWindow, which changes the hint of a mapped window in place; the widget's own
  // setWindowFlags would hide and recreate it.
  if (QWindow* w = rec->peer->windowHandle()) w->setFlag(Qt::WindowStaysOnTopHint, topmost);
  // Qt writes the window type again with the flags.
  X11WindowState::Prepare(*rec->peer, static_cast<bool>(rec->owner),
                          rec->kind == WindowKind::kEditHost);
  RaiseWithOwned(handle);
}

bool QtPort::IsTopmost(WindowHandle handle) const {
  const Record* rec = Lookup(handle);
  return rec && rec->topmost;
}

void QtPort::SetForeground(WindowHandle handle) {
  Record* rec = Lookup(handle);
  if (!rec) return;
  RaiseWithOwned(handle);
  // Only the entry box ever takes the keyboard; the other windows are brought up, not activated.
  if (rec->kind == WindowKind::kEditHost) rec->peer->activateWindow();
}

MessageResult QtPort::Dispatch(WindowHandle handle, MessageId msg, WParam w, LParam l, bool input) {
  Record* rec = Lookup(handle);
  if (!rec || !rec->window) return {};
  return input ? rec->window->DeliverInput(msg, w, l) : rec->window->HandleMessage(msg, w, l);
}

bool QtPort::Post(WindowHandle handle, MessageId msg, WParam w, LParam l) {
  if (!Lookup(handle)) return false;
  QCoreApplication::postEvent(mailbox_.get(), new PostedMessage(handle, msg, w, l));
  return true;
}

void QtPort::PostTask(std::function<void()> task) {
  QMetaObject::invokeMethod(mailbox_.get(), std::move(task), Qt::QueuedConnection);
}

LResult QtPort::Send(WindowHandle handle, MessageId msg, WParam w, LParam l) {
  return Dispatch(handle, msg, w, l, false).value;
}

void QtPort::OnPostedMessage(WindowHandle handle, MessageId msg, WParam w, LParam l) {
  Dispatch(handle, msg, w, l, false);
}

void QtPort::SetTimer(WindowHandle handle, std::uintptr_t id, int periodMs) {
  if (Record* rec = Lookup(handle)) rec->peer->SetTimer(id, periodMs);
}

void QtPort::KillTimer(WindowHandle handle, std::uintptr_t id) {
  if (Record* rec = Lookup(handle)) rec->peer->KillTimer(id);
}

void QtPort::OnPeerTimer(WindowHandle handle, std::uintptr_t id) {
  Dispatch(handle, kWmTimer, id, 0, false);
}

void QtPort::OnPeerClose(WindowHandle handle) { Post(handle, kWmClose, 0, 0); }

int QtPort::RunModalLoop(WindowHandle handle) {
  if (!Lookup(handle)) return -1;
  QEventLoop loop;
  // An outer loop ends as soon as the inner ones have returned to it.
  const std::size_t frame = modalFrames_.Open(handle, [&loop](int result) { loop.exit(result); });
  loop.exec();
  return modalFrames_.Close(frame);
}

void QtPort::EndModalLoop(WindowHandle handle, int result) { modalFrames_.End(handle, result); }

void QtPort::Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
