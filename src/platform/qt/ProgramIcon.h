#pragma once
// The program's own icon on the Linux desktop: the same picture as icon 128 of the Windows
// program, every size the icon file holds, so the tray picks the one it asks for.
#include <QIcon>

class ResourceRegistry;

namespace ProgramIcon {

// The icon from the built-in resources (type "ICO", name "128"); a null icon when it is missing
// or cannot be read.
QIcon FromResources(const ResourceRegistry& resources);

}  // namespace ProgramIcon
