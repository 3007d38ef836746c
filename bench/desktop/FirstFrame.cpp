// Starts a program and reports how long it takes until a screen rectangle changes: the first
// frame of the mascot in its corner. Polls the X server's root window every 2 ms, so the figure
// is that close; an ImageMagick screenshot takes over a second and could not tell.
// Usage: desktop_first_frame X Y WIDTH HEIGHT TIMEOUT_MS -- COMMAND...
// Prints "first-frame-ms N" (or "first-frame-ms none") and the started program's pid, and leaves
// the program running.
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::uint8_t> Capture(xcb_connection_t* c, xcb_window_t root, int x, int y, int w,
                                  int h) {
  auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(x),
                              static_cast<std::int16_t>(y), static_cast<std::uint16_t>(w),
                              static_cast<std::uint16_t>(h), ~0u);
  xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
  if (!reply) return {};
  const std::uint8_t* data = xcb_get_image_data(reply);
  std::vector<std::uint8_t> pixels(data, data + xcb_get_image_data_length(reply));
  std::free(reply);
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 8 || std::strcmp(argv[6], "--") != 0) {
    std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT TIMEOUT_MS -- COMMAND...\n", argv[0]);
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
  const auto timeout = std::chrono::milliseconds(std::atoi(argv[5]));
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const std::vector<std::uint8_t> before = Capture(c, root, x, y, w, h);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[7], argv + 7);
    std::perror("exec");
    _exit(127);
  }
  std::string result = "none";
  while (std::chrono::steady_clock::now() - start < timeout) {
    if (Capture(c, root, x, y, w, h) != before) {
      result = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - start)
                                  .count());
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::printf("first-frame-ms %s\npid %d\n", result.c_str(), static_cast<int>(child));
  xcb_disconnect(c);
  return 0;
}
