#include "platform/win32/DpiMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

long long DistanceSquared(const Rect& r, Point p) {
  const long long dx = p.x < r.left ? r.left - p.x : (p.x >= r.right ? p.x - (r.right - 1) : 0);
  const long long dy = p.y < r.top ? r.top - p.y : (p.y >= r.bottom ? p.y - (r.bottom - 1) : 0);
  return dx * dx + dy * dy;
}

// The monitor containing the point, else the nearest; `area` gives a monitor's rectangle in the
// point's pixels.
template <typename Area>
const DpiMap::Monitor& Nearest(const std::vector<DpiMap::Monitor>& monitors, Point p, Area area) {
  const DpiMap::Monitor* best = &monitors.front();
  long long bestDistance = std::numeric_limits<long long>::max();
  for (const DpiMap::Monitor& m : monitors) {
    const long long d = DistanceSquared(area(m), p);
    if (d < bestDistance) {
      bestDistance = d;
      best = &m;
    }
  }
  return *best;
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

Point TopLeft(const Rect& r) { return Point{r.left, r.top}; }
Rect Sized(Point corner, int width, int height) {
  return Rect{corner.x, corner.y, corner.x + width, corner.y + height};
}

// Device pixels from a logical one start at the first device pixel inside it, and a device pixel
// belongs to the logical pixel it falls in: so a point comes back from device pixels as it went,
// and the last device pixel of a monitor is still inside it in logical pixels. The slack takes
// the rounding of scales that are not exact binary fractions.
constexpr double kSlack = 1e-9;
int Up(double v) { return static_cast<int>(std::ceil(v - kSlack)); }
int Down(double v) { return static_cast<int>(std::floor(v + kSlack)); }

}  // namespace

DpiMap::DpiMap(std::vector<Monitor> monitors) : monitors_(std::move(monitors)) {
  for (Monitor& m : monitors_) {
    // Windows scales up only; a scale below 1 (or none) is taken as none.
    if (!(m.scale >= 1.0)) m.scale = 1.0;
  }
  if (monitors_.empty()) monitors_.push_back(Monitor{Rect{0, 0, 1, 1}, 1.0});
}

int DpiMap::ToDeviceLength(int logical, double scale) { return Round(logical * scale); }
int DpiMap::ToLogicalLength(int device, double scale) { return Round(device / scale); }

Rect DpiMap::LogicalOf(const Monitor& m) {
  return Rect{m.device.left, m.device.top, m.device.left + Down(m.device.Width() / m.scale),
              m.device.top + Down(m.device.Height() / m.scale)};
}

const DpiMap::Monitor& DpiMap::MonitorAtLogical(Point p) const {
  return Nearest(monitors_, p, [](const Monitor& m) { return LogicalOf(m); });
}

const DpiMap::Monitor& DpiMap::MonitorAtDevice(Point p) const {
  return Nearest(monitors_, p, [](const Monitor& m) { return m.device; });
}

Point DpiMap::ToDevice(Point logical) const {
  const Monitor& m = MonitorAtLogical(logical);
  return Point{m.device.left + Up((logical.x - m.device.left) * m.scale),
               m.device.top + Up((logical.y - m.device.top) * m.scale)};
}

Point DpiMap::ToLogical(Point device) const {
  const Monitor& m = MonitorAtDevice(device);
  return Point{m.device.left + Down((device.x - m.device.left) / m.scale),
               m.device.top + Down((device.y - m.device.top) / m.scale)};
}

Rect DpiMap::ToDevice(const Rect& logical) const {
  const double scale = ScaleAtLogical(TopLeft(logical));
  return Sized(ToDevice(TopLeft(logical)), ToDeviceLength(logical.Width(), scale),
               ToDeviceLength(logical.Height(), scale));
}

Rect DpiMap::ToLogical(const Rect& device) const {
  const double scale = ScaleAtDevice(TopLeft(device));
  return Sized(ToLogical(TopLeft(device)), ToLogicalLength(device.Width(), scale),
               ToLogicalLength(device.Height(), scale));
}

Rect DpiMap::LogicalMonitorNearest(Point logical) const {
  return LogicalOf(MonitorAtLogical(logical));
}

Rect DpiMap::LogicalVirtualScreen() const {
  Rect box = LogicalOf(monitors_.front());
  for (const Monitor& m : monitors_) {
    const Rect r = LogicalOf(m);
    box = Rect{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
               std::max(box.bottom, r.bottom)};
  }
  return box;
}
