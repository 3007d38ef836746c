#include "Icon.h"

#include <cairo.h>

#include <stdexcept>

#include "PngWriter.h"
#include "Rig.h"

namespace artgen {

namespace {

// The icon is drawn on a 256-unit square and scaled, so every size is the same picture.
constexpr double kUnits = 256;
// The rig is about 360 units tall with its ears up; it fills the square with a small margin.
constexpr double kRigHeight = 360;

}  // namespace

std::vector<std::uint8_t> DrawIcon(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, size / kUnits, size / kUnits);
  Pose pose;
  pose.scale = kUnits * 0.94 / kRigHeight;
  pose.x = kUnits / 2;
  pose.ground = kUnits - 6;
  pose.turn = 0;
  pose.eyes = Eyes::Happy;
  pose.mouth = Mouth::Grin;
  pose.earTiltL = pose.earTiltR = 0.12;
  DrawMobbit(cr, pose);
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw std::runtime_error(std::string("icon: ") + cairo_status_to_string(status));
  }
  auto png = EncodeRgbaPng(surface);
  cairo_surface_destroy(surface);
  return png;
}

}  // namespace artgen
