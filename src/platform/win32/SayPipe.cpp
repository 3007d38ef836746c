/*
 * Bases the pipe's name, its access rule and the check of the process at the other end on one
 * thing, the SID string of a process's user, and gives both ends a read or write with a deadline.
 */
#include "platform/win32/SayPipe.h"

#include <sddl.h>

#include <memory>
#include <vector>

namespace {

// The user SID of the process's token as a string, or empty.
std::wstring UserSidOf(HANDLE process) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  // Called without a buffer to learn the size; the failure is expected.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  std::wstring result;
  if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    LPWSTR text = nullptr;
    if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
      result = text;
      LocalFree(text);
    }
  }
  CloseHandle(token);
  return result;
}

std::wstring ThisUser() { return UserSidOf(GetCurrentProcess()); }

}  // namespace

std::wstring SayPipe::Name() {
  const std::wstring sid = ThisUser();
  return sid.empty() ? std::wstring() : L"\\\\.\\pipe\\RssMobbit-say-" + sid;
}

// O: sets the owner; D:P is an access list that inherits nothing, with a single entry granting
// full access. The SID must be readable, which Listen makes sure of by calling Name first.
std::wstring SayPipe::OnlyThisUser() {
  const std::wstring sid = ThisUser();
  return L"O:" + sid + L"D:P(A;;GA;;;" + sid + L")";
}

bool SayPipe::IsThisUser(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return false;
  const std::wstring sid = UserSidOf(process);
  CloseHandle(process);
  // Two unreadable SIDs would compare equal, hence the test for empty.
  return !sid.empty() && sid == ThisUser();
}

long SayPipe::Transfer(HANDLE pipe, HANDLE event, bool write, void* data, DWORD size,
                       DWORD timeoutMs) {
  OVERLAPPED overlapped{};
  overlapped.hEvent = event;
  ResetEvent(event);
  // The count comes from GetOverlappedResult: on an overlapped handle the call's own may be wrong.
  const BOOL done = write ? WriteFile(pipe, data, size, nullptr, &overlapped)
                          : ReadFile(pipe, data, size, nullptr, &overlapped);
  if (!done) {
    if (GetLastError() != ERROR_IO_PENDING) return -1;
    if (WaitForSingleObject(event, timeoutMs) != WAIT_OBJECT_0) {
      CancelIo(pipe);
      DWORD unused = 0;
      // Cancelling only asks. `overlapped` and the caller's buffer must stay until the operation
      // has really ended, or it could write into memory already reused.
      GetOverlappedResult(pipe, &overlapped, &unused, TRUE);
      return -1;
    }
  }
  DWORD moved = 0;
  if (!GetOverlappedResult(pipe, &overlapped, &moved, FALSE)) return -1;
  return static_cast<long>(moved);
}
