// Logical and device pixels of the Windows port: a mascot's window, the cursor and the monitors
// at the scales Windows offers, alone and beside a monitor of another scale.
#include "platform/win32/DpiMap.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
  double scale;
  Rect logicalMonitor;  // of the 1920 x 1200 monitor
  Rect mascotDevice;    // the 300 x 210 mascot at the logical bottom right
  Point lastPixel;      // the monitor's last device pixel in logical pixels
};

class DpiMapScales : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(DpiMapScales, MonitorMascotAndCursorConvertBothWays) {
  const ScaleCase& c = GetParam();
  const DpiMap map({DpiMap::Monitor{Rect{0, 0, 1920, 1200}, c.scale}});
  const Rect monitor = map.LogicalMonitorNearest(Point{5, 5});
  EXPECT_EQ(monitor, c.logicalMonitor);
  EXPECT_EQ(map.LogicalVirtualScreen(), c.logicalMonitor);
  EXPECT_EQ(map.ScaleAtLogical(Point{monitor.right - 1, monitor.bottom - 1}), c.scale);

  const Rect mascot{monitor.right - 300, monitor.bottom - 210, monitor.right, monitor.bottom};
  EXPECT_EQ(map.ToDevice(mascot), c.mascotDevice);
  EXPECT_EQ(map.ToLogical(c.mascotDevice), mascot);
  EXPECT_EQ(map.ToLogical(Point{1919, 1199}), c.lastPixel);
  EXPECT_TRUE(monitor.Contains(c.lastPixel.x, c.lastPixel.y));
}

INSTANTIATE_TEST_SUITE_P(
    Scales, DpiMapScales,
    ::testing::Values(ScaleCase{1.0, {0, 0, 1920, 1200}, {1620, 990, 1920, 1200}, {1919, 1199}},
                      ScaleCase{1.5, {0, 0, 1280, 800}, {1470, 885, 1920, 1200}, {1279, 799}},
                      ScaleCase{2.0, {0, 0, 960, 600}, {1320, 780, 1920, 1200}, {959, 599}}));

TEST(DpiMap, EveryLogicalPlaceComesBackFromDevicePixelsAtOddScales) {
  for (double scale : {1.25, 1.5, 1.75}) {
    const DpiMap map({DpiMap::Monitor{Rect{-1366, 0, 0, 768}, scale}});
    for (int x = -1366; x < -1366 + 40; ++x) {
      for (int width : {1, 2, 3, 7, 201}) {
        const Rect logical{x, x + 1400, x + width, x + 1400 + width};
        ASSERT_EQ(map.ToLogical(map.ToDevice(logical)), logical) << scale << " " << x;
      }
    }
  }
}

TEST(DpiMap, EachMonitorKeepsItsCornerAndItsOwnScale) {
  // A plain monitor, and right of it a monitor scaled twice, 2560 x 1600 device pixels.
  const DpiMap map({DpiMap::Monitor{Rect{0, 0, 1280, 800}, 1.0},
                    DpiMap::Monitor{Rect{1280, 0, 3840, 1600}, 2.0}});
  EXPECT_EQ(map.LogicalMonitorNearest(Point{1300, 10}), (Rect{1280, 0, 2560, 800}));
  EXPECT_EQ(map.LogicalVirtualScreen(), (Rect{0, 0, 2560, 800}));
  EXPECT_EQ(map.ToDevice(Point{100, 100}), (Point{100, 100}));
  EXPECT_EQ(map.ToDevice(Point{1380, 100}), (Point{1480, 200}));
  EXPECT_EQ(map.ToLogical(Point{1480, 200}), (Point{1380, 100}));
  EXPECT_EQ(map.ScaleAtDevice(Point{3000, 1500}), 2.0);
  // Below the plain monitor, a point belongs to the nearest one: the plain one.
  EXPECT_EQ(map.ToDevice(Point{1000, 1000}), (Point{1000, 1000}));
  // A window on the scaled monitor keeps its logical size there.
  EXPECT_EQ(map.ToDevice(Rect{2260, 590, 2560, 800}), (Rect{3240, 1180, 3840, 1600}));
}

TEST(DpiMap, NoMonitorOrNoScaleIsAPlainScreen) {
  const DpiMap none({});
  EXPECT_EQ(none.ToDevice(Point{7, 9}), (Point{7, 9}));
  const DpiMap unknown({DpiMap::Monitor{Rect{0, 0, 800, 600}, 0.0}});
  EXPECT_EQ(unknown.ScaleAtLogical(Point{1, 1}), 1.0);
  EXPECT_EQ(unknown.LogicalVirtualScreen(), (Rect{0, 0, 800, 600}));
}

}  // namespace
