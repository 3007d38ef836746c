#include "platform/win32/Win32TaskQueue.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

constexpr wchar_t kClass[] = L"RssMobbitTasks";
constexpr UINT kRunTask = WM_APP + 1;
constexpr int kPostAttempts = 100;
constexpr DWORD kPostRetryMs = 20;

using Task = std::function<void()>;

LRESULT CALLBACK TaskProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg != kRunTask) return DefWindowProcW(hwnd, msg, w, l);
  std::unique_ptr<Task> task(reinterpret_cast<Task*>(l));
  (*task)();
  return 0;
}

}  // namespace

Win32TaskQueue::Win32TaskQueue(void* instance) : instance_(instance) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = TaskProc;
  cls.hInstance = static_cast<HINSTANCE>(instance_);
  cls.lpszClassName = kClass;
  RegisterClassExW(&cls);
  hwnd_ = CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                          static_cast<HINSTANCE>(instance_), nullptr);
  if (hwnd_ == nullptr) throw std::runtime_error("the task window cannot be created");
}

Win32TaskQueue::~Win32TaskQueue() {
  // Tasks that never ran are dropped, not leaked.
  MSG msg;
  while (PeekMessageW(&msg, static_cast<HWND>(hwnd_), kRunTask, kRunTask, PM_REMOVE)) {
    delete reinterpret_cast<Task*>(msg.lParam);
  }
  DestroyWindow(static_cast<HWND>(hwnd_));
  UnregisterClassW(kClass, static_cast<HINSTANCE>(instance_));
}

void Win32TaskQueue::Post(std::function<void()> task) {
  auto owned = std::make_unique<Task>(std::move(task));
  // A full queue (10,000 messages) drains as the user-interface thread runs: a reply that could
  // not be queued would leave its client waiting for good, so try again for a while.
  for (int attempt = 0; attempt < kPostAttempts; ++attempt) {
    if (PostMessageW(static_cast<HWND>(hwnd_), kRunTask, 0,
                     reinterpret_cast<LPARAM>(owned.get()))) {
      owned.release();
      return;
    }
    Sleep(kPostRetryMs);
  }
  std::fprintf(stderr, "RssMobbit: a reply could not be queued for the window thread (error %lu)\n",
               GetLastError());
}
