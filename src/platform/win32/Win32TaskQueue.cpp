#include "platform/win32/Win32TaskQueue.h"

#include <windows.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr wchar_t kClass[] = L"RssMobbitTasks";
constexpr UINT kRunTask = WM_APP + 1;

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
  if (PostMessageW(static_cast<HWND>(hwnd_), kRunTask, 0, reinterpret_cast<LPARAM>(owned.get()))) {
    owned.release();
  }
}
