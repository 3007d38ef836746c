// Counts what a running program holds of the window system, for the long runs under Wine:
//   gui_objects.exe IMAGE_NAME   prints "pid=… gdi=… bitmaps=… dcs=… windows=…"
// GDI objects as GdiObjects.h reads them; windows by enumeration, top-level and child: they are
// the USER objects the program makes and lets go of as balloons come and go.
#include <windows.h>
// After <windows.h>, which it builds on.
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>

#include "GdiObjects.h"

namespace {

DWORD FindProcess(const wchar_t* image) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  DWORD found = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && found == 0;
       more = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, image) == 0) found = entry.th32ProcessID;
  }
  CloseHandle(snapshot);
  return found;
}

struct WindowCount {
  DWORD pid;
  long windows;
};

BOOL CALLBACK CountChild(HWND, LPARAM data) {
  ++reinterpret_cast<WindowCount*>(data)->windows;
  return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM data) {
  auto* count = reinterpret_cast<WindowCount*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == count->pid) {
    ++count->windows;
    EnumChildWindows(window, CountChild, data);
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gui_objects IMAGE_NAME\n");
    return 2;
  }
  const DWORD pid = FindProcess(argv[1]);
  if (pid == 0) {
    std::fprintf(stderr, "gui_objects: no process named %ls\n", argv[1]);
    return 1;
  }
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (process == nullptr) {
    std::fprintf(stderr, "gui_objects: cannot open process %lu (error %lu)\n", pid, GetLastError());
    return 1;
  }
  const GdiFigures gdi = CountGdiObjects(process);
  WindowCount windows{pid, 0};
  EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&windows));
  CloseHandle(process);
  if (gdi.total < 0) {
    std::fprintf(stderr, "gui_objects: the GDI handle table of process %lu cannot be read\n", pid);
    return 1;
  }
  std::printf("pid=%lu gdi=%ld bitmaps=%ld dcs=%ld windows=%ld\n", pid, gdi.total, gdi.bitmaps,
              gdi.dcs, windows.windows);
  return 0;
}
