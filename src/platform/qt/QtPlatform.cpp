#include "platform/qt/QtPlatform.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// The largest picture the program shows, 609 x 421 at 4 bytes a pixel, with room to spare.
constexpr int kFrameRoomBytes = 2 * 1024 * 1024;

}  // namespace

void QtPlatform::Prepare() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || !*platform) setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("QT_NO_GLIB", "1", 0);
  // Pictures go to the X server in the request itself, not through shared memory: Qt waits for a
  // round trip to the server before it paints over a shared image the server may still be
  // reading, which wakes both of its threads at every frame.
  setenv("QT_XCB_NO_MITSHM", "1", 0);
  // Sizes, positions and the 15-pixel font are logical pixels: on a high-density screen Qt scales
  // them, and the port draws the pictures at the device's resolution.

  // Only a session bus that is already there. With none, the bus library would launch one of its
  // own for the X display when Qt looks for a tray on it, holding up the first frame, and leave
  // it running after the program ends; a bus of the program's own has no tray and no
  // notification service anyway. An address where no bus listens keeps it from launching one.
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string bus =
        std::string(runtime != nullptr && *runtime != '\0' ? runtime : "/nonexistent") + "/bus";
    struct stat info {};
    if (stat(bus.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
      setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + bus).c_str(), 1);
    }
  }
}

void QtPlatform::RoomForFrames() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  const int fd = xcb_get_file_descriptor(connection);
  const int bytes = kFrameRoomBytes;
  if (setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes) != 0) {
    // Only slower: a frame then goes out in pieces as the server reads them.
    std::cerr << "rssmobbit: X connection send buffer: " << std::strerror(errno) << "\n";
  }
}
