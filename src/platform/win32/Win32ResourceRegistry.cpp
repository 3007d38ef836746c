#include "platform/win32/Win32ResourceRegistry.h"

#include <windows.h>

#include "platform/win32/Win32Codepage.h"

std::optional<std::span<const std::uint8_t>> Win32ResourceRegistry::Find(
    std::string_view type, std::string_view name) const {
  if (type.empty() || name.empty()) return std::nullopt;
  // Converted as code page 932 here rather than by FindResourceA's ANSI code page, so the
  // Japanese frame names are found on a Windows whose own code page is not Japanese too.
  const std::wstring wideType = Win32Codepage::Wide(type);
  const std::wstring wideName = Win32Codepage::Wide(name);
  HMODULE module = static_cast<HMODULE>(module_);
  HRSRC found = FindResourceW(module, wideName.c_str(), wideType.c_str());
  if (found == nullptr) return std::nullopt;
  const DWORD size = SizeofResource(module, found);
  HGLOBAL loaded = LoadResource(module, found);
  if (loaded == nullptr) return std::nullopt;
  // Resource memory is mapped with the module and lives as long as the program.
  const void* bytes = LockResource(loaded);
  if (bytes == nullptr) return std::nullopt;
  return std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(bytes), size);
}
