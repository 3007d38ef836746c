#pragma once
// Where the desktop program keeps its files: the settings file lives in the program's own folder
// under the user's configuration folder ($XDG_CONFIG_HOME/RssMobbit/, ~/.config/RssMobbit/ when
// that is unset), as it lives in the program's folder on Win32.
#include <filesystem>

namespace DesktopPaths {

// The folder, made (private to the user) when missing.
std::filesystem::path ConfigFolder();

}  // namespace DesktopPaths
