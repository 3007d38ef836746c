#pragma once
// Which window owns which, for the ports that keep their own window records (the headless and
// the Qt ones): the native platform tears down an owner's windows with it, these ports must do it
// themselves, in the same order.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "window/WindowTypes.h"

class WindowOwnership {
 public:
  // Handles must grow with creation: "oldest first" is handle order.
  void Add(WindowHandle handle, WindowHandle owner);
  // The window is gone; its entry and its place among its owner's windows go with it.
  void Remove(WindowHandle handle);
  bool Contains(WindowHandle handle) const { return entries_.contains(handle.value); }
  // True from the start of a window's teardown until it is removed.
  bool Going(WindowHandle handle) const;
  // The windows `owner` owns directly and that are not being torn down, oldest first.
  std::vector<WindowHandle> Owned(WindowHandle owner) const;
  // The same with those being torn down: a window still on screen while its handlers run.
  std::vector<WindowHandle> AllOwned(WindowHandle owner) const;
  // Tears down `handle` and what it owns: `destroyOne` runs for every owned window first, the
  // newest first and each one's own windows before it, then for `handle`. A window already going
  // is left to the teardown under way, so a handler that destroys its own window again does
  // nothing. `destroyOne` may Remove its window; what it leaves is removed after it.
  void Destroy(WindowHandle handle, const std::function<void(WindowHandle)>& destroyOne);

 private:
  struct Entry {
    WindowHandle owner;
    std::set<std::uint64_t> owned;
    bool going = false;
  };
  std::map<std::uint64_t, Entry> entries_;
};
