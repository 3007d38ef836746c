// Windows, messages, timers and the modal loop of the headless port.
#include "platform/headless/HeadlessPort.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "window/Messages.h"
#include "window/Window.h"

namespace {

// Win32 raises shorter periods to this.
constexpr std::int64_t kMinimumTimerPeriod = 10;
// A program that keeps posting to itself would otherwise hang the test that runs it.
constexpr std::size_t kMessageStormLimit = 1'000'000;

// Counts one level of handler nesting for its scope. The destructor restores the count even when a
// handler throws; a copy would decrement it twice.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace

// A tracked window counts as still under the mouse only while WindowAt finds it at the cursor, so
// being hidden or covered there fails the test just as moving away does.
HeadlessPort::HeadlessPort()
    : leave_(*this, [this](WindowHandle handle) { return WindowAt(cursor_) == handle; }),
      monitors_{Rect{0, 0, 1920, 1080}},
      locks_(std::make_shared<std::set<std::string, std::less<>>>()) {}

HeadlessPort::~HeadlessPort() = default;

// Null for a handle that was destroyed. Handles are numbered upwards and not reused, so an old one
// cannot reach a newer window. The record stays at its address until DestroyOne erases it, so the
// pointer must not be kept across a call that may run a handler.
HeadlessWindow* HeadlessPort::Lookup(WindowHandle handle) {
  auto it = windows_.find(handle.value);
  return it == windows_.end() ? nullptr : it->second.get();
}

const HeadlessWindow* HeadlessPort::Lookup(WindowHandle handle) const {
  auto it = windows_.find(handle.value);
  return it == windows_.end() ? nullptr : it->second.get();
}

const HeadlessWindow* HeadlessPort::Find(WindowHandle handle) const { return Lookup(handle); }

std::vector<WindowHandle> HeadlessPort::Windows() const {
  std::vector<WindowHandle> handles;
  for (const auto& [value, rec] : windows_) handles.push_back(rec->handle);
  return handles;
}

// An owner that is given but no longer alive makes the creation fail with an empty handle. A new
// window starts with the highest z-order number so far.
WindowHandle HeadlessPort::CreatePeer(Window& window, WindowHandle owner, WindowKind kind) {
  HeadlessWindow* ownerRec = owner ? Lookup(owner) : nullptr;
  if (owner && !ownerRec) return {};
  auto rec = std::make_unique<HeadlessWindow>();
  rec->handle = WindowHandle{nextHandle_++};
  rec->window = &window;
  rec->owner = owner;
  rec->kind = kind;
  rec->zOrder = nextZ_++;
  WindowHandle handle = rec->handle;
  ownership_.Add(handle, owner);
  windows_.emplace(handle.value, std::move(rec));
  return handle;
}

void HeadlessPort::DestroyPeer(WindowHandle handle) {
  ownership_.Destroy(handle, [this](WindowHandle going) { DestroyOne(going); });
}

// The window gets kWmDestroy while its handle still works and kWmNcDestroy once the handle is
// gone. Between the two, each reference the port holds to it is cleared.
void HeadlessPort::DestroyOne(WindowHandle handle) {
  Send(handle, kWmDestroy, 0, 0);

  // Taken before the record is erased, as the last message below still needs the object.
  Window* window = Lookup(handle)->window;
  ownership_.Remove(handle);
  windows_.erase(handle.value);
  std::erase_if(timers_, [&](const Timer& t) { return t.window == handle; });
  // Messages still waiting for the window are dropped. Tasks have an empty target and stay queued.
  std::erase_if(queue_, [&](const Queued& q) { return q.target == handle; });
  if (capture_ == handle) capture_ = {};
  leave_.Forget(handle);
  modalFrames_.Abandon(handle);
  if (focus_ == handle) {
    focus_ = {};
    editFocused_ = false;
  }
  if (foreground_ == handle) foreground_ = {};

  // Dispatch would no longer find the handle, so the object is called directly. The guard keeps a
  // DrainMessages in this handler from running the queue, as in any other handler.
  DepthGuard depth(dispatchDepth_);
  window->HandleMessage(kWmNcDestroy, 0, 0);
}

bool HeadlessPort::IsAlive(WindowHandle handle) const { return Lookup(handle) != nullptr; }

WindowHandle HeadlessPort::OwnerOf(WindowHandle handle) const {
  const HeadlessWindow* rec = Lookup(handle);
  return rec ? rec->owner : WindowHandle{};
}

std::vector<WindowHandle> HeadlessPort::OwnedWindows(WindowHandle owner) const {
  return ownership_.Owned(owner);
}

// The picture is in device pixels and the rect in logical ones: 300 pixels at scale 1.5 make a
// width of 200. Halves round up, so 101 pixels at scale 2 make 51.
void HeadlessPort::Present(WindowHandle handle, const Bitmap& picture, int x, int y) {
  HeadlessWindow* rec = Lookup(handle);
  if (!rec) return;
  rec->picture = picture;
  const int width = static_cast<int>(std::lround(picture.Width() / scale_));
  const int height = static_cast<int>(std::lround(picture.Height() / scale_));
  rec->rect = Rect{x, y, x + width, y + height};
  ++rec->presentCount;
}

Rect HeadlessPort::WindowRect(WindowHandle handle) const {
  const HeadlessWindow* rec = Lookup(handle);
  return rec ? rec->rect : Rect{};
}

void HeadlessPort::Move(WindowHandle handle, const Rect& rect, bool) {
  if (HeadlessWindow* rec = Lookup(handle)) rec->rect = rect;
}

void HeadlessPort::Show(WindowHandle handle, bool visible) {
  if (HeadlessWindow* rec = Lookup(handle)) rec->visible = visible;
}

bool HeadlessPort::IsVisible(WindowHandle handle) const {
  const HeadlessWindow* rec = Lookup(handle);
  return rec && rec->visible;
}

// The window is raised when the flag is cleared too, so it lands on top of the ordinary windows.
void HeadlessPort::SetTopmost(WindowHandle handle, bool topmost) {
  HeadlessWindow* rec = Lookup(handle);
  if (!rec) return;
  rec->topmost = topmost;
  BringToTop(handle);
}

bool HeadlessPort::IsTopmost(WindowHandle handle) const {
  const HeadlessWindow* rec = Lookup(handle);
  return rec && rec->topmost;
}

void HeadlessPort::SetForeground(WindowHandle handle) {
  if (!Lookup(handle)) return;
  foreground_ = handle;
  BringToTop(handle);
}

// Numbers only rise, so the last window raised is the highest: with nextZ_ at 7 the owner gets 7
// and a single owned window 8.
void HeadlessPort::BringToTop(WindowHandle handle) {
  HeadlessWindow* rec = Lookup(handle);
  if (!rec) return;
  rec->zOrder = nextZ_++;
  // Owned windows stay above their owner.
  for (WindowHandle owned : ownership_.AllOwned(handle)) BringToTop(owned);
}

bool HeadlessPort::EffectiveTopmost(const HeadlessWindow& rec) const {
  // A window owned by a topmost window is shown in the topmost band with it.
  for (const HeadlessWindow* r = &rec; r; r = Lookup(r->owner)) {
    if (r->topmost) return true;
  }
  return false;
}

std::vector<const HeadlessWindow*> HeadlessPort::ZOrderBottomUp() const {
  std::vector<const HeadlessWindow*> order;
  for (const auto& [value, rec] : windows_) order.push_back(rec.get());
  std::sort(order.begin(), order.end(), [&](const HeadlessWindow* a, const HeadlessWindow* b) {
    bool ta = EffectiveTopmost(*a), tb = EffectiveTopmost(*b);
    // When just one is topmost, a comes first exactly if b is the topmost one. A topmost window
    // numbered 2 thus lies above an ordinary one numbered 9.
    if (ta != tb) return tb;
    return a->zOrder < b->zOrder;
  });
  return order;
}

// Every queued, sent, timer and input message passes here; only input goes through DeliverInput.
// The handler may destroy its window, so rec must not be used after the call.
MessageResult HeadlessPort::Dispatch(WindowHandle handle, MessageId msg, WParam w, LParam l,
                                     bool input) {
  HeadlessWindow* rec = Lookup(handle);
  if (!rec) return {};
  Window* window = rec->window;
  MessageResult result;
  {
    DepthGuard depth(dispatchDepth_);
    result = input ? window->DeliverInput(msg, w, l) : window->HandleMessage(msg, w, l);
  }
  // The platform's own handling, where it does anything a headless screen can show.
  if (result.useDefault && msg == kWmSetCursor) cursorShape_ = CursorShape::kArrow;
  return result;
}

bool HeadlessPort::Post(WindowHandle handle, MessageId msg, WParam w, LParam l) {
  if (!Lookup(handle)) return false;
  queue_.push_back(Queued{handle, msg, w, l, {}});
  return true;
}

// A task with no delay joins the queue behind what already waits there. A later one is released
// only by AdvanceTime; Sleep moves the clock but runs nothing.
void HeadlessPort::PostTaskAfter(std::int64_t ms, std::function<void()> task) {
  if (ms <= 0) {
    queue_.push_back(Queued{WindowHandle{}, kWmNull, 0, 0, std::move(task)});
    return;
  }
  delayedTasks_.push_back(DelayedTask{clock_.Now() + ms, nextTaskSerial_++, std::move(task)});
}

// Handled before this returns, and so ahead of messages already in the queue.
LResult HeadlessPort::Send(WindowHandle handle, MessageId msg, WParam w, LParam l) {
  return Dispatch(handle, msg, w, l, false).value;
}

// Outside handlers both depths are 0 and the queue runs. In a handler the depths are 1 and 0, so
// nothing happens. A modal loop opened by that handler raises loopDepth_ to 1, which lets its
// driver drain, while handlers called from the loop, at depth 2, again cannot.
void HeadlessPort::DrainMessages() {
  if (dispatchDepth_ > loopDepth_) return;
  DrainNow();
}

void HeadlessPort::DrainNow() {
  std::size_t handled = 0;
  while (!queue_.empty()) {
    if (++handled > kMessageStormLimit) {
      throw std::runtime_error("headless port: messages keep coming; a window posts forever");
    }
    // Taken off the queue before it runs, because its handler may post more or destroy a window,
    // which erases entries.
    Queued q = std::move(queue_.front());
    queue_.pop_front();
    if (q.task) {
      DepthGuard depth(dispatchDepth_);
      q.task();
    } else {
      Dispatch(q.target, q.msg, q.w, q.l, false);
    }
  }
}

void HeadlessPort::SetTimer(WindowHandle handle, std::uintptr_t id, int periodMs) {
  if (!Lookup(handle)) return;
  const std::int64_t period = std::max<std::int64_t>(periodMs, kMinimumTimerPeriod);
  PutTimer(handle, id, period, clock_.Now() + period);
}

// Only the first wait may be shorter than the minimum: 3 fires after 3 ms and then every 10. Zero
// or less counts as 1.
void HeadlessPort::SetTimerFirstAfter(WindowHandle handle, std::uintptr_t id, int firstMs) {
  if (!Lookup(handle)) return;
  const std::int64_t first = std::max(firstMs, 1);
  PutTimer(handle, id, std::max<std::int64_t>(first, kMinimumTimerPeriod), clock_.Now() + first);
}

void HeadlessPort::PutTimer(WindowHandle handle, std::uintptr_t id, std::int64_t period,
                            std::int64_t firstDue) {
  // A timer set again keeps its serial, so the order of timers due at the same moment stays the
  // order in which they were first set, whoever changed their period since.
  auto same = [&](const Timer& t) { return t.window == handle && t.id == id; };
  auto it = std::find_if(timers_.begin(), timers_.end(), same);
  const std::uint64_t serial = it != timers_.end() ? it->serial : nextTimerSerial_++;
  std::erase_if(timers_, same);
  // setAt is placed one period before the first firing, so the beat can be computed from it. At
  // time 100 with a first wait of 3 and period 10 it is 93, and the firings come at 103, 113 and
  // so on.
  timers_.push_back(Timer{handle, id, period, firstDue - period, firstDue, serial});
}

void HeadlessPort::KillTimer(WindowHandle handle, std::uintptr_t id) {
  std::erase_if(timers_, [&](const Timer& t) { return t.window == handle && t.id == id; });
}

// What already waits is handled at the present time first. Each round then searches for the
// earliest task and timer anew, because handlers may add or remove either. Negative time counts as
// 0.
void HeadlessPort::AdvanceTime(std::int64_t ms) {
  const std::int64_t target = clock_.Now() + std::max<std::int64_t>(ms, 0);
  DrainMessages();
  for (;;) {
    auto task = std::min_element(delayedTasks_.begin(), delayedTasks_.end(),
                                 [](const DelayedTask& a, const DelayedTask& b) {
                                   return a.due != b.due ? a.due < b.due : a.serial < b.serial;
                                 });
    auto due = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
      return a.nextDue != b.nextDue ? a.nextDue < b.nextDue : a.serial < b.serial;
    });
    if (task != delayedTasks_.end() && task->due <= target &&
        (due == timers_.end() || task->due <= due->nextDue)) {
      clock_.Advance(task->due - clock_.Now());
      queue_.push_back(Queued{WindowHandle{}, kWmNull, 0, 0, std::move(task->task)});
      // Erased before the queue runs: the task may schedule another one, which could invalidate
      // the iterator.
      delayedTasks_.erase(task);
      DrainMessages();
      continue;
    }
    if (due == timers_.end() || due->nextDue > target) break;
    // A handler that slept may have carried the clock past the due time: the timer then fires
    // once, late, as the platform's timers coalesce, and keeps its own beat afterwards.
    std::int64_t now = std::max(clock_.Now(), due->nextDue);
    clock_.Advance(now - clock_.Now());
    // The next beat strictly after now: set at 0 with period 10 and a clock at 35, it is 0 + 10 *
    // (3 + 1) = 40, and the beats missed in between are not made up. It is stored before the
    // handler runs, which may kill or reset this timer.
    due->nextDue = due->setAt + due->period * ((now - due->setAt) / due->period + 1);
    // Copied because the handler may change timers_ and leave due dangling.
    WindowHandle window = due->window;
    std::uintptr_t id = due->id;
    Dispatch(window, kWmTimer, id, 0, false);
    DrainMessages();
  }
  // Handlers that slept may already have carried the clock beyond the target; it is not turned
  // back.
  if (clock_.Now() < target) clock_.Advance(target - clock_.Now());
}

// Returns -1 at once for a dead window. Raising loopDepth_ to the current nesting makes draining
// possible again inside the handler that opened the loop; the outer value is kept for nested
// loops.
int HeadlessPort::RunModalLoop(WindowHandle handle) {
  if (!Lookup(handle)) return -1;
  const std::size_t frame = modalFrames_.Open(handle);
  const int outerLoopDepth = loopDepth_;
  loopDepth_ = dispatchDepth_;

  DrainNow();
  // Checked only once the queue is empty, so messages behind the one that ended the loop are still
  // handled inside it. Destroying the window ends the loop too.
  while (!modalFrames_.Ended(frame) && Lookup(handle)) {
    if (!modalDriver_ || !modalDriver_()) break;
    DrainNow();
  }

  // Restored so that the handler which opened the loop can no longer drain the queue once it
  // carries on.
  loopDepth_ = outerLoopDepth;
  return modalFrames_.Close(frame);
}

// Does not leave the loop itself: RunModalLoop sees the end at its next check and returns the
// result from there.
void HeadlessPort::EndModalLoop(WindowHandle handle, int result) {
  modalFrames_.End(handle, result);
}
