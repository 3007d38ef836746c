/*
 * Keeps one entry per window, linked both ways: the entry names its owner and holds the set of
 * handles it owns. Destroy walks these sets depth first, marking entries as going so that handlers
 * can call back in.
 */
#include "window/WindowOwnership.h"

void WindowOwnership::Add(WindowHandle handle, WindowHandle owner) {
  entries_[handle.value] = Entry{owner, {}, false};
  // An owner without an entry is still noted in the new window's entry, but no set lists the
  // window.
  if (auto it = entries_.find(owner.value); owner && it != entries_.end()) {
    it->second.owned.insert(handle.value);
  }
}

void WindowOwnership::Remove(WindowHandle handle) {
  auto it = entries_.find(handle.value);
  if (it == entries_.end()) return;
  if (auto owner = entries_.find(it->second.owner.value); owner != entries_.end()) {
    owner->second.owned.erase(handle.value);
  }
  entries_.erase(it);
}

bool WindowOwnership::Going(WindowHandle handle) const {
  auto it = entries_.find(handle.value);
  return it != entries_.end() && it->second.going;
}

std::vector<WindowHandle> WindowOwnership::Owned(WindowHandle owner) const {
  std::vector<WindowHandle> owned;
  for (WindowHandle handle : AllOwned(owner)) {
    if (!Going(handle)) owned.push_back(handle);
  }
  return owned;
}

std::vector<WindowHandle> WindowOwnership::AllOwned(WindowHandle owner) const {
  std::vector<WindowHandle> owned;
  auto it = entries_.find(owner.value);
  if (it == entries_.end()) return owned;
  for (std::uint64_t value : it->second.owned) owned.push_back(WindowHandle{value});
  return owned;
}

void WindowOwnership::Destroy(WindowHandle handle,
                              const std::function<void(WindowHandle)>& destroyOne) {
  auto it = entries_.find(handle.value);
  if (it == entries_.end() || it->second.going) return;
  // Marked before any handler runs, so a nested Destroy of this window returns at once.
  it->second.going = true;
  // A copy: each owned window leaves the set as it goes, and a handler may create or destroy
  // windows meanwhile.
  const std::vector<std::uint64_t> owned(it->second.owned.rbegin(), it->second.owned.rend());
  // If 3 owns 5 and 8, the order is 8, 5, 3. A handle removed meanwhile is simply not found.
  for (std::uint64_t value : owned) Destroy(WindowHandle{value}, destroyOne);
  destroyOne(handle);
  Remove(handle);
}
