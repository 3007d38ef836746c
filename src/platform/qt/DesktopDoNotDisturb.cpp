#include "platform/qt/DesktopDoNotDisturb.h"

#include <dlfcn.h>
#include <gio/gio.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>

#include "platform/posix/FindSymbol.h"

namespace {

constexpr const char* kGnomeSchema = "org.gnome.desktop.notifications";
constexpr const char* kGnomeKey = "show-banners";
const QString kService = QStringLiteral("org.freedesktop.Notifications");
// A notification service that does not answer at once is taken as not inhibiting.
constexpr int kBusTimeoutMs = 250;

}  // namespace

// GSettings is opened from the library at the first question: linked, it and the six libraries
// under it would be mapped into every mascot, on desktops that have no GNOME settings as well.
struct DesktopDoNotDisturb::Gnome {
  void* library = nullptr;
  decltype(&g_settings_schema_source_get_default) sourceDefault = nullptr;
  decltype(&g_settings_schema_source_lookup) lookup = nullptr;
  decltype(&g_settings_schema_has_key) hasKey = nullptr;
  decltype(&g_settings_schema_unref) schemaUnref = nullptr;
  decltype(&g_settings_new) settingsNew = nullptr;
  decltype(&g_settings_get_boolean) getBoolean = nullptr;
  decltype(&g_object_unref) objectUnref = nullptr;
  GSettings* settings = nullptr;

  // Left empty (no library) when GIO or one of its functions is missing.
  Gnome() {
    library = dlopen("libgio-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return;
    const bool found = FindSymbol(library, sourceDefault, "g_settings_schema_source_get_default") &&
                       FindSymbol(library, lookup, "g_settings_schema_source_lookup") &&
                       FindSymbol(library, hasKey, "g_settings_schema_has_key") &&
                       FindSymbol(library, schemaUnref, "g_settings_schema_unref") &&
                       FindSymbol(library, settingsNew, "g_settings_new") &&
                       FindSymbol(library, getBoolean, "g_settings_get_boolean") &&
                       FindSymbol(library, objectUnref, "g_object_unref");
    if (!found) {
      dlclose(library);
      library = nullptr;
    }
  }
  ~Gnome() {
    if (settings != nullptr) objectUnref(settings);
    // Left loaded: GIO's types and threads cannot be taken out of a running process.
  }
  Gnome(const Gnome&) = delete;
  Gnome& operator=(const Gnome&) = delete;
};

DesktopDoNotDisturb::DesktopDoNotDisturb() = default;

DesktopDoNotDisturb::~DesktopDoNotDisturb() = default;

void DesktopDoNotDisturb::Prepare() const {
  prepared_ = true;
  // GSettings aborts on a schema or key it does not have, so both are looked up first.
  auto gnome = std::make_unique<Gnome>();
  if (gnome->library != nullptr) {
    if (GSettingsSchemaSource* source = gnome->sourceDefault()) {
      if (GSettingsSchema* schema = gnome->lookup(source, kGnomeSchema, TRUE)) {
        const bool hasKey = gnome->hasKey(schema, kGnomeKey);
        gnome->schemaUnref(schema);
        if (hasKey) {
          gnome->settings = gnome->settingsNew(kGnomeSchema);
          gnome_ = std::move(gnome);
        }
      }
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
  if (gnome_ && !gnome_->getBoolean(gnome_->settings, kGnomeKey)) return true;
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
