#include "platform/qt/DesktopDoNotDisturb.h"

#include <gio/gio.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace {

constexpr const char* kGnomeSchema = "org.gnome.desktop.notifications";
constexpr const char* kGnomeKey = "show-banners";
const QString kService = QStringLiteral("org.freedesktop.Notifications");
// A notification service that does not answer at once is taken as not inhibiting.
constexpr int kBusTimeoutMs = 250;

}  // namespace

struct DesktopDoNotDisturb::Gnome {
  GSettings* settings = nullptr;
  ~Gnome() {
    if (settings != nullptr) g_object_unref(settings);
  }
};

DesktopDoNotDisturb::DesktopDoNotDisturb() = default;

DesktopDoNotDisturb::~DesktopDoNotDisturb() = default;

void DesktopDoNotDisturb::Prepare() const {
  prepared_ = true;
  // GSettings aborts on a schema or key it does not have, so both are looked up first.
  if (GSettingsSchemaSource* source = g_settings_schema_source_get_default()) {
    if (GSettingsSchema* schema = g_settings_schema_source_lookup(source, kGnomeSchema, TRUE)) {
      if (g_settings_schema_has_key(schema, kGnomeKey)) {
        gnome_ = std::make_unique<Gnome>();
        gnome_->settings = g_settings_new(kGnomeSchema);
      }
      g_settings_schema_unref(schema);
    }
  }
  // Only a session bus that is already there: with none, the bus library would start one of its
  // own for the program, and leave it behind.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  sessionBus_ = std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr ||
                (runtime != nullptr && QFileInfo::exists(QDir(runtime).filePath("bus")));
}

bool DesktopDoNotDisturb::IsOn() const {
  if (!prepared_) Prepare();
  if (gnome_ && !g_settings_get_boolean(gnome_->settings, kGnomeKey)) return true;
  if (!sessionBus_) return false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Asking a service that is not running would have the bus start it.
  if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kService).value()) return false;
  QDBusMessage get = QDBusMessage::createMethodCall(
      kService, QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << kService << QStringLiteral("Inhibited");
  const QDBusMessage reply = bus.call(get, QDBus::Block, kBusTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}
