#include "GdiObjects.h"

#include <winternl.h>

#include <cstdint>
#include <vector>

namespace {

// The handle table's entry, as both Windows (x64) and Wine lay it out.
struct GdiHandleEntry {
  std::uint64_t object;
  std::uint16_t processId;
  std::uint16_t count;
  std::uint8_t extType;  // the top bit marks a stock object
  std::uint8_t generation;
  std::uint8_t type;  // 0 for a free entry
  std::uint8_t flags;
  std::uint64_t userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24);

constexpr std::size_t kPebGdiTableOffset = 0xF8;  // x64
constexpr std::size_t kMaxGdiHandles = 0x10000;
constexpr std::size_t kReadEntries = 4096;
constexpr std::uint8_t kStockFlag = 0x80;
constexpr std::uint8_t kTypeDc = 0x01;
constexpr std::uint8_t kTypeBitmap = 0x05;

}  // namespace

GdiFigures CountGdiObjects(HANDLE process) {
  GdiFigures figures;
  using Query = NTSTATUS(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
  auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
  PROCESS_BASIC_INFORMATION basic{};
  if (query == nullptr ||
      query(process, ProcessBasicInformation, &basic, sizeof(basic), nullptr) != 0) {
    return figures;
  }
  std::uint64_t table = 0;
  const auto* peb = static_cast<const char*>(static_cast<void*>(basic.PebBaseAddress));
  if (!ReadProcessMemory(process, peb + kPebGdiTableOffset, &table, sizeof(table), nullptr) ||
      table == 0) {
    return figures;
  }
  figures = GdiFigures{0, 0, 0};
  std::vector<GdiHandleEntry> entries(kReadEntries);
  for (std::size_t first = 0; first < kMaxGdiHandles; first += kReadEntries) {
    const auto address = static_cast<std::uintptr_t>(table + first * sizeof(GdiHandleEntry));
    // The table may be shorter than the most it can hold; what can be read is all there is.
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(address), entries.data(),
                           entries.size() * sizeof(GdiHandleEntry), nullptr)) {
      break;
    }
    for (const GdiHandleEntry& entry : entries) {
      if (entry.type == 0 || (entry.extType & kStockFlag) != 0) continue;
      ++figures.total;
      if (entry.type == kTypeBitmap) ++figures.bitmaps;
      if (entry.type == kTypeDc) ++figures.dcs;
    }
  }
  return figures;
}
