// artgen: draws every stored image of the Mobbit and writes the animation document.
//   artgen --out DIR [--sheets DIR] [--icons DIR] [--only FAMILY]   (ArtgenOptions)
// writes DIR/animation.xml and DIR/frames/<name>.png; with --sheets also one contact sheet per
// family for review; with --icons the program's icon in every hicolor size.
#include <cairo.h>
#include <omp.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "AnimationTable.h"
#include "AnimationXml.h"
#include "ArtgenOptions.h"
#include "ContactSheet.h"
#include "Icon.h"
#include "MascotFrames.h"
#include "Pieces.h"
#include "PngWriter.h"
#include "cli/CommandLine.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

// Replaces an existing file. The stream is closed before it is tested because buffered bytes may
// reach the disk only then, so a full disk shows up here. A failed open also leaves the stream in
// error, so one test covers every step.
void WriteFile(const fs::path& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::uint8_t> Draw(const ImageSpec& image) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  cairo_t* cr = cairo_create(surface);
  try {
    // The size alone chooses the drawing code, so a piece given exactly these dimensions would go
    // to the mascot frames.
    if (image.width == 609 && image.height == 421) {
      DrawMascotFrame(cr, image.family, image.number);
    } else {
      DrawPiece(cr, image.family, image.number, image.width, image.height);
    }
  } catch (...) {
    // Cairo's objects have no destructors to free them, so they are released by hand before the
    // exception goes on.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    throw;
  }
  // Cairo keeps the first error and ignores later drawing, so one check at the end covers every
  // call before it.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(image.name + ": " + cairo_status_to_string(cairo_status(cr)));
  }
  cairo_destroy(cr);
  auto png = image.rgba ? EncodeRgbaPng(surface) : EncodePalettePng(surface);
  cairo_surface_destroy(surface);
  return png;
}

// Follows the icon theme layout, with one folder per size such as hicolor/48x48/apps, and creates
// missing folders on the way.
void WriteIcons(const fs::path& root) {
  for (int size : kIconSizes) {
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    const fs::path folder = root / "hicolor" / square / "apps";
    fs::create_directories(folder);
    const auto png = DrawIcon(size);
    WriteFile(folder / "rssmobbit.png", png.data(), png.size());
  }
}

int Run(const ArtgenCommand& command) {
  const fs::path& out = command.out;
  const fs::path& sheets = command.sheets;
  const std::string& only = command.only;
  // Comes before any folder or file is written.
  CheckTables();

  fs::create_directories(out / "frames");
  const std::string xml = AnimationXml();
  // The document is written whole even with --only, which limits just the images below.
  WriteFile(out / "animation.xml", xml.data(), xml.size());

  std::map<std::string, std::vector<SheetEntry>> families;
  // The map sorts its keys, so this list remembers the order in which families first appear.
  std::vector<std::string> order;
  for (const auto& image : Images()) {
    if (!only.empty() && image.family != only) continue;
    auto png = Draw(image);
    // Must come before the bytes are moved into the contact sheet entry below.
    WriteFile(out / "frames" / (image.name + ".png"), png.data(), png.size());
    if (!sheets.empty()) {
      if (!families.count(image.family)) order.push_back(image.family);
      families[image.family].push_back({image.name, std::move(png)});
    }
  }
  if (!sheets.empty()) {
    fs::create_directories(sheets);
    for (const auto& family : order) {
      WriteContactSheet((sheets / (family + ".png")).string(), families[family], 300);
    }
  }
  if (!command.icons.empty()) WriteIcons(command.icons);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Draws the Mobbit's frames, its animation document and its icon.", "artgen");
  AddVersionFlag(app);
  ArtgenCommand command;
  AddArtgenOptions(app, command);
  // A returned value means the run ends here with that exit status; without one the options are
  // filled in and work begins.
  if (auto status = ParseCommandLine(app, argc, argv)) return *status;
  // libimagequant parallelises with OpenMP; one thread keeps its palettes identical run to run.
  omp_set_dynamic(0);
  omp_set_num_threads(1);
  try {
    return Run(command);
  } catch (const std::exception& e) {
    std::cerr << "artgen: " << e.what() << "\n";
    return 1;
  }
}
