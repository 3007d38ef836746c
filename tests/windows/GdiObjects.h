#pragma once
// The GDI objects a process holds, read where Windows and Wine both keep them: the handle table
// its PEB points at (GdiSharedHandleTable). Wine's GetGuiResources is a stub that answers 0, so
// this is how the long runs under Wine and the port's tests count them. Stock objects are left
// out: they are the system's.
#include <windows.h>

struct GdiFigures {
  long total = -1;  // -1 when the table could not be read
  long bitmaps = -1;
  long dcs = -1;
};

// The process needs PROCESS_QUERY_INFORMATION and PROCESS_VM_READ; GetCurrentProcess() will do.
GdiFigures CountGdiObjects(HANDLE process);
