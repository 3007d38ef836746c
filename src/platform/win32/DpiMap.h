#pragma once
// Logical and device pixels on Windows, where the program is per-monitor DPI aware: the system
// speaks device pixels, the program logical ones (device pixels / s, s = the monitor's DPI / 96).
// Each monitor keeps its top-left corner at the same numbers in both and is s times smaller in
// logical pixels, so a point belongs to one monitor and maps there; a point outside every monitor
// maps by the nearest one. At s = 1 both are the same numbers.
#include <vector>

#include "skin/Rect.h"
#include "window/WindowTypes.h"

class DpiMap {
 public:
  struct Monitor {
    Rect device;
    double scale = 1.0;
  };

  // The monitors as the system lists them; with none, one plain monitor at the origin.
  explicit DpiMap(std::vector<Monitor> monitors);

  // A length at a scale, rounded to the nearest pixel.
  static int ToDeviceLength(int logical, double scale);
  static int ToLogicalLength(int device, double scale);

  double ScaleAtLogical(Point p) const { return MonitorAtLogical(p).scale; }
  double ScaleAtDevice(Point p) const { return MonitorAtDevice(p).scale; }
  Point ToDevice(Point logical) const;
  Point ToLogical(Point device) const;
  // A window's rectangle: its top-left corner maps by its monitor, its size by that monitor's
  // scale, so a rectangle comes back whole from device pixels whatever its position.
  Rect ToDevice(const Rect& logical) const;
  Rect ToLogical(const Rect& device) const;
  // The monitor nearest to a logical point, and the box around all of them, in logical pixels.
  Rect LogicalMonitorNearest(Point logical) const;
  Rect LogicalVirtualScreen() const;

 private:
  static Rect LogicalOf(const Monitor& m);
  const Monitor& MonitorAtLogical(Point p) const;
  const Monitor& MonitorAtDevice(Point p) const;

  std::vector<Monitor> monitors_;
};
