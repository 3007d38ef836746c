#pragma once
// Tasks for the user-interface thread, posted from any thread to a message-only window of that
// thread, so they run in every message loop there (the program's, a menu's, a message box's).
#include <functional>

class Win32TaskQueue {
 public:
  explicit Win32TaskQueue(void* instance);
  ~Win32TaskQueue();
  Win32TaskQueue(const Win32TaskQueue&) = delete;
  Win32TaskQueue& operator=(const Win32TaskQueue&) = delete;

  // Callable from any thread while the queue lives.
  void Post(std::function<void()> task);

 private:
  void* instance_;
  void* hwnd_ = nullptr;  // HWND
};
