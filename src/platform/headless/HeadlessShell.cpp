// Text windows, menus, the tray, the shell, the screen, the instance lock and the composite
// snapshot of the headless port.
#include <algorithm>
#include <climits>
#include <fstream>

#include "platform/headless/HeadlessPort.h"
#include "platform/headless/PngWriter.h"
#include "window/Messages.h"

// Each call for a known window counts as a paint, even when the layout is the same as before.
void HeadlessPort::SetTextLayout(WindowHandle handle, const TextLayout& layout) {
  HeadlessWindow* rec = Lookup(handle);
  if (!rec) return;
  rec->text = layout;
  ++rec->textPaints;
}

// The user's part is played by menuChoices_, a queue of item ids: one id is taken for each menu
// shown, and 0 means nothing was chosen.
int HeadlessPort::TrackPopupMenu(WindowHandle owner, Menu& menu, Point screen) {
  if (!Lookup(owner)) return 0;
  // Sent before the choice is looked up, so items the owner adds or removes in answer count in
  // Find below.
  Send(owner, kWmInitMenuPopup, reinterpret_cast<WParam>(&menu), 0);
  int chosen = 0;
  if (!menuChoices_.empty()) {
    int choice = menuChoices_.front();
    menuChoices_.pop_front();
    // An id the menu does not hold is still used up, and the call then returns 0 as it does with
    // an empty queue.
    if (menu.Find(choice)) chosen = choice;
  }
  menus_.push_back(ShownMenu{owner, screen, menu, chosen});
  return chosen;
}

bool HeadlessPort::AddTrayIcon(WindowHandle owner, int id, MessageId callbackMessage,
                               std::string_view tip) {
  if (!Lookup(owner)) return false;
  // Owner and id together name an icon: a second add with the same pair is refused and the first
  // keeps its tip and message.
  for (const TrayIcon& icon : trayIcons_) {
    if (icon.owner == owner && icon.id == id) return false;
  }
  trayIcons_.push_back(TrayIcon{owner, id, callbackMessage, std::string(tip)});
  return true;
}

bool HeadlessPort::RemoveTrayIcon(WindowHandle owner, int id) {
  // erase_if returns how many it removed, so false means there was no such icon.
  return std::erase_if(trayIcons_, [&](const TrayIcon& icon) {
           return icon.owner == owner && icon.id == id;
         }) > 0;
}

void HeadlessPort::WarningBox(WindowHandle owner, std::string_view text) {
  warnings_.push_back(Warning{owner, std::string(text)});
}

void HeadlessPort::SetMonitors(std::vector<Rect> monitors) {
  // An empty list is ignored because MonitorRectNearest and VirtualScreen call front() on
  // monitors_, which needs at least one entry.
  if (!monitors.empty()) monitors_ = std::move(monitors);
}

void HeadlessPort::ChangeMonitors(std::vector<Rect> monitors) {
  // Stored before any window is told, so a handler that asks for the screen gets the new layout.
  SetMonitors(std::move(monitors));
  for (WindowHandle handle : Windows()) {
    // Looked up afresh for each handle, since an earlier window's handler may have destroyed this
    // one. Owned windows are passed over.
    const HeadlessWindow* rec = Lookup(handle);
    if (rec && !rec->owner) Dispatch(handle, kWmDisplayChange, 0, 0, false);
  }
}

Rect HeadlessPort::MonitorRectNearest(Point p) const {
  const Rect* nearest = &monitors_.front();
  long long best = LLONG_MAX;
  for (const Rect& m : monitors_) {
    // Right and bottom are exclusive, so the last column is right - 1: on a monitor from 0 to
    // 1920, p.x = 1920 gives 1 and p.x = -5 gives 5. Inside, both distances are 0.
    long long dx = p.x < m.left ? m.left - p.x : (p.x >= m.right ? p.x - (m.right - 1) : 0);
    long long dy = p.y < m.top ? m.top - p.y : (p.y >= m.bottom ? p.y - (m.bottom - 1) : 0);
    long long distance = dx * dx + dy * dy;
    // The strict test lets the earlier monitor win a tie.
    if (distance < best) {
      best = distance;
      nearest = &m;
    }
  }
  return *nearest;
}

Rect HeadlessPort::VirtualScreen() const {
  // Starts from a real monitor, not from zeros, so the box does not take in the origin by
  // accident. Monitors spanning -1280 to 0 and 0 to 1920 give -1280 to 1920; the left edge can be
  // negative.
  Rect box = monitors_.front();
  for (const Rect& m : monitors_) {
    box.left = std::min(box.left, m.left);
    box.top = std::min(box.top, m.top);
    box.right = std::max(box.right, m.right);
    box.bottom = std::max(box.bottom, m.bottom);
  }
  return box;
}

// Shares ownership of the name set, so a lock may outlive the port that gave it out and still
// erase its name.
class HeadlessPort::Lock final : public InstanceLock {
 public:
  Lock(std::shared_ptr<std::set<std::string, std::less<>>> locks, std::string name)
      : locks_(std::move(locks)), name_(std::move(name)) {}
  ~Lock() override { locks_->erase(name_); }

 private:
  std::shared_ptr<std::set<std::string, std::less<>>> locks_;
  std::string name_;
};

std::unique_ptr<InstanceLock> HeadlessPort::TryLockSingleInstance(std::string_view name) {
  if (locks_->contains(name)) return nullptr;
  locks_->emplace(name);
  return std::make_unique<Lock>(locks_, std::string(name));
}

namespace {

// Premultiplied source-over of `source` onto `target` with its top-left corner at (x, y).
void BlendAt(const Bitmap& source, Bitmap& target, int x, int y) {
  // Clips to the part of source that lands on target: x = -10 starts at column 10, and x = 90 on a
  // target 100 wide ends before column 10. Without overlap the loops do not run.
  const int x0 = std::max(0, -x), y0 = std::max(0, -y);
  const int x1 = std::min(source.Width(), target.Width() - x);
  const int y1 = std::min(source.Height(), target.Height() - y);
  for (int sy = y0; sy < y1; ++sy) {
    const std::uint8_t* s = source.Row(sy) + x0 * 4;
    std::uint8_t* d = target.Row(sy + y) + (x0 + x) * 4;
    for (int sx = x0; sx < x1; ++sx, s += 4, d += 4) {
      const unsigned inverse = 255 - s[3];
      for (int c = 0; c < 4; ++c) {
        // The source is already multiplied by its alpha, so only the target is scaled; 127 rounds
        // to nearest. Source 100 with alpha 128 over 200 gives 100 + (200 * 127 + 127) / 255 =
        // 200. Alpha goes through the same sum, so an opaque target stays at 255.
        d[c] = static_cast<std::uint8_t>(s[c] + (d[c] * inverse + 127) / 255);
      }
    }
  }
}

void FillOpaque(Bitmap& target, const Rect& rect, std::uint8_t grey) {
  const int left = std::max(rect.left, 0), right = std::min(rect.right, target.Width());
  const int top = std::max(rect.top, 0), bottom = std::min(rect.bottom, target.Height());
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      std::uint8_t* p = target.Row(y) + x * 4;
      p[0] = p[1] = p[2] = grey;
      p[3] = 255;
    }
  }
}

}  // namespace

Bitmap HeadlessPort::Composite() const {
  const Rect screen = VirtualScreen();
  Bitmap image(screen.Width(), screen.Height());
  // Painting from the bottom up lets nearer windows cover those beneath. Window positions are
  // shifted by the screen's corner, since image pixels start at (0, 0).
  for (const HeadlessWindow* rec : ZOrderBottomUp()) {
    if (!rec->visible) continue;
    switch (rec->kind) {
      case WindowKind::kLayeredPopup:
      case WindowKind::kLayeredToolWindow:
        BlendAt(rec->picture, image, rec->rect.left - screen.left, rec->rect.top - screen.top);
        break;
      case WindowKind::kEditHost: {
        Rect r = rec->rect;
        FillOpaque(image,
                   Rect{r.left - screen.left, r.top - screen.top, r.right - screen.left,
                        r.bottom - screen.top},
                   255);
        break;
      }
      case WindowKind::kTextOverlay:
        // Text is not rasterised without fonts; the records keep each layout for checks.
        break;
    }
  }
  return image;
}

bool HeadlessPort::WriteCompositePng(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  std::vector<std::uint8_t> png = PngWriter::Encode(Composite());
  if (png.empty()) return false;
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}
