#include "platform/qt/QtPlatform.h"

#include <sys/socket.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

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
