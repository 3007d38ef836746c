// GNOME's switch as the mascot reads it through the GIO it opens itself at the first question:
// GIO's memory backend stands for the user's settings, turned here through the same library.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/qt/DesktopDoNotDisturb.h"

namespace {

constexpr const char* kSchema = "org.gnome.desktop.notifications";

// Sets an environment variable (or removes it) for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(DesktopDoNotDisturb, FollowsGnomeNotificationBanners) {
  const ScopedEnv backend("GSETTINGS_BACKEND", "memory");
  // No session bus: only GNOME's setting speaks.
  const ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
  const ScopedEnv runtime("XDG_RUNTIME_DIR", "/nonexistent");
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  GSettingsSchema* schema =
      source != nullptr ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
  if (schema == nullptr) GTEST_SKIP() << "GNOME's notification settings are not installed";
  g_settings_schema_unref(schema);

  GSettings* settings = g_settings_new(kSchema);
  const DesktopDoNotDisturb doNotDisturb;
  for (const bool banners : {true, false, true}) {
    g_settings_set_boolean(settings, "show-banners", banners);
    EXPECT_EQ(doNotDisturb.IsOn(), !banners) << "banners " << banners;
  }
  g_object_unref(settings);
}
