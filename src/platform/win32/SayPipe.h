#pragma once
// The named pipe through which `RssMobbit.exe --say` hands a notice to the mascot running for
// the same user: its name carries the user's SID, only that user may open it, and each end
// checks that the process at the other end runs as that user.
#include <windows.h>

#include <string>

class SayPipe {
 public:
  // \\.\pipe\RssMobbit-say-<SID of this process's user>; empty when the SID cannot be read.
  static std::wstring Name();
  // A security descriptor in SDDL that lets this user alone in (owner and full access).
  static std::wstring OnlyThisUser();
  // The process `pid` runs as this process's user.
  static bool IsThisUser(DWORD pid);
  // Reads or writes `size` bytes at `data` on the overlapped handle `pipe` with `event`,
  // waiting at most `timeoutMs`; the bytes moved, or -1 on an error or at the deadline (the
  // operation is cancelled then).
  static long Transfer(HANDLE pipe, HANDLE event, bool write, void* data, DWORD size,
                       DWORD timeoutMs);
};
