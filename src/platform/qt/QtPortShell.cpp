// Text windows, menus, the tray, the shell, the screen and the instance lock of the Qt port.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <climits>

#include "platform/posix/FlockInstanceLock.h"
#include "platform/qt/QtPeer.h"
#include "platform/qt/QtPort.h"
#include "window/Messages.h"

void QtPort::SetTextLayout(WindowHandle handle, const TextLayout& layout) {
  if (Record* rec = Lookup(handle)) rec->peer->SetTextLayout(layout);
}

namespace {

void AddItems(QMenu& target, const std::vector<MenuItem>& items, const Codepage& codepage) {
  for (const MenuItem& item : items) {
    const QString text = QString::fromStdString(codepage.ToUtf8(item.text));
    switch (item.kind) {
      case MenuItem::Kind::kSeparator:
        target.addSeparator();
        break;
      case MenuItem::Kind::kSubmenu:
        AddItems(*target.addMenu(text), item.submenu, codepage);
        break;
      case MenuItem::Kind::kCommand: {
        QAction* action = target.addAction(text);
        action->setData(item.id);
        // Only checked items show a mark, as on Win32; a checkable item that is
        // off would draw an empty box in some styles.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        break;
      }
    }
  }
}

}  // namespace

// Whether Qt's tray icons are StatusNotifierItems: a host is registered with the watcher (the
// test Qt makes itself). Such a host shows the item's exported menu and calls Activate on a click.
bool StatusNotifierHost() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
  if (!bus.isConnected() || !bus.interface()->isServiceRegistered(watcher).value()) return false;
  QDBusInterface item(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, bus);
  return item.property("IsStatusNotifierHostRegistered").toBool();
}

int QtPort::TrackPopupMenu(WindowHandle owner, Menu& menu, Point screen) {
  if (!Lookup(owner)) return 0;
  Send(owner, kWmInitMenuPopup, reinterpret_cast<WParam>(&menu), 0);
  if (!Lookup(owner)) return 0;
  if (exportTo_ != nullptr) {
    // The tray's menu asked for while being filled for the desktop's host: the items go there,
    // and what the user chooses comes back later as the menu's triggered signal.
    exportTo_->clear();
    AddItems(*exportTo_, menu.Items(), codepage_);
    return 0;
  }
  QMenu popup;
  AddItems(popup, menu.Items(), codepage_);
  // Transient for the owner, not for Qt's client leader, which is never mapped.
  popup.winId();
  if (const Record* rec = Lookup(owner); rec && popup.windowHandle() && rec->peer->windowHandle()) {
    popup.windowHandle()->setTransientParent(rec->peer->windowHandle());
  }
  QAction* chosen = popup.exec(QPoint(screen.x, screen.y));
  return chosen ? chosen->data().toInt() : 0;
}

bool QtPort::AddTrayIcon(WindowHandle owner, int id, MessageId callbackMessage,
                         std::string_view tip) {
  if (!Lookup(owner) || !QSystemTrayIcon::isSystemTrayAvailable()) return false;
  for (const auto& tray : trays_) {
    if (tray->owner == owner && tray->id == id) return false;
  }
  auto tray = std::make_unique<Tray>();
  tray->owner = owner;
  tray->id = id;
  tray->callbackMessage = callbackMessage;
  tray->icon = new QSystemTrayIcon(icon_);
  tray->icon->setToolTip(QString::fromStdString(codepage_.ToUtf8(tip)));
  Tray* record = tray.get();
  const bool notifierItem = StatusNotifierHost();
  if (notifierItem) {
    // The host shows the menu itself: menu 131 is exported, filled by the owner as for a right
    // click, each time the host is about to show it.
    tray->menu = std::make_unique<QMenu>();
    tray->icon->setContextMenu(tray->menu.get());
    QObject::connect(tray->menu.get(), &QMenu::aboutToShow, tray->menu.get(),
                     [this, owner, id] { FillTrayMenu(owner, id); });
    QObject::connect(tray->menu.get(), &QMenu::triggered, tray->menu.get(),
                     [this, owner](QAction* action) {
                       Post(owner, kWmCommand,
                            MakeWParam(static_cast<std::uint16_t>(action->data().toInt()), 0), 0);
                     });
    QMetaObject::invokeMethod(
        tray->menu.get(), [this, owner, id] { FillTrayMenu(owner, id); }, Qt::QueuedConnection);
  }
  // The owner hears of the mouse as the original shell tells it: the mouse message in lParam.
  // A StatusNotifier host's Activate (its click) is the tray's "show", a double click elsewhere.
  QObject::connect(tray->icon, &QSystemTrayIcon::activated,
                   [this, record, notifierItem](QSystemTrayIcon::ActivationReason reason) {
                     MessageId mouse = 0;
                     if (reason == QSystemTrayIcon::DoubleClick) mouse = kWmLButtonDblClk;
                     if (notifierItem && reason == QSystemTrayIcon::Trigger) {
                       mouse = kWmLButtonDblClk;
                     }
                     if (reason == QSystemTrayIcon::Context) mouse = kWmRButtonDown;
                     if (!notifierItem && reason == QSystemTrayIcon::Trigger) mouse = kWmLButtonUp;
                     if (mouse != 0) {
                       Post(record->owner, record->callbackMessage, static_cast<WParam>(record->id),
                            static_cast<LParam>(mouse));
                     }
                   });
  tray->icon->show();
  trays_.push_back(std::move(tray));
  return true;
}

void QtPort::FillTrayMenu(WindowHandle owner, int id) {
  auto it = std::find_if(trays_.begin(), trays_.end(),
                         [&](const auto& tray) { return tray->owner == owner && tray->id == id; });
  if (it == trays_.end() || !(*it)->menu) return;
  exportTo_ = (*it)->menu.get();
  Send(owner, (*it)->callbackMessage, static_cast<WParam>(id), static_cast<LParam>(kWmRButtonDown));
  exportTo_ = nullptr;
}

void QtPort::RemoveTray(std::vector<std::unique_ptr<Tray>>::iterator it) {
  (*it)->icon->hide();
  delete (*it)->icon;
  trays_.erase(it);
}

bool QtPort::RemoveTrayIcon(WindowHandle owner, int id) {
  auto it = std::find_if(trays_.begin(), trays_.end(),
                         [&](const auto& tray) { return tray->owner == owner && tray->id == id; });
  if (it == trays_.end()) return false;
  RemoveTray(it);
  return true;
}

void QtPort::OpenUrl(std::string_view url) {
  const QUrl target(QString::fromStdString(codepage_.ToUtf8(url)), QUrl::TolerantMode);
  // Only web pages go to the desktop's handler: a file or custom-scheme URL could start a
  // program.
  if (!target.isValid() || (target.scheme() != "http" && target.scheme() != "https")) return;
  QDesktopServices::openUrl(target);
}

void QtPort::WarningBox(WindowHandle owner, std::string_view text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("RssMobbit"),
                  QString::fromStdString(codepage_.ToUtf8(text)), QMessageBox::Ok);
  box.setWindowIcon(icon_);
  // Above the mascot even when it is kept on top.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  if (const Record* rec = Lookup(owner)) {
    box.winId();
    if (box.windowHandle() && rec->peer->windowHandle()) {
      box.windowHandle()->setTransientParent(rec->peer->windowHandle());
    }
  }
  box.exec();
}

namespace {

Rect ToRect(const QRect& r) { return Rect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

}  // namespace

Rect QtPort::MonitorRectNearest(Point p) const {
  Rect nearest;
  long long best = LLONG_MAX;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const Rect m = ToRect(screen->geometry());
    long long dx = p.x < m.left ? m.left - p.x : (p.x >= m.right ? p.x - (m.right - 1) : 0);
    long long dy = p.y < m.top ? m.top - p.y : (p.y >= m.bottom ? p.y - (m.bottom - 1) : 0);
    if (dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      nearest = m;
    }
  }
  return nearest;
}

double QtPort::ScaleAt(Point p) const {
  const QScreen* screen = QGuiApplication::screenAt(QPoint(p.x, p.y));
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

Rect QtPort::VirtualScreen() const {
  QRect box;
  for (const QScreen* screen : QGuiApplication::screens()) box |= screen->geometry();
  return ToRect(box);
}

std::unique_ptr<InstanceLock> QtPort::TryLockSingleInstance(std::string_view name) {
  return FlockInstanceLock::TryLock(name);
}
