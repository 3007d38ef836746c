#include "platform/win32/Win32PresentSurface.h"

#include <cstdint>
#include <cstring>

#include "window/ChangedArea.h"

Win32PresentSurface::~Win32PresentSurface() {
  Free();
  if (memory_ != nullptr) DeleteDC(memory_);
}

bool Win32PresentSurface::Show(HWND hwnd, const Bitmap& picture, POINT place) {
  if (picture.Empty()) return false;
  const bool fresh = dib_ == nullptr || picture.Width() != width_ || picture.Height() != height_;
  if (!Fit(picture.Width(), picture.Height())) return false;
  // GDI may still hold batched work on the section; its bits are ours only after a flush.
  GdiFlush();
  // Only the rows that changed are copied, and only they are marked dirty: a blink changes the
  // eyes, a move nothing at all, and the system then sends only that part of the picture on.
  RECT dirty{0, 0, width_, height_};
  if (fresh) {
    std::memcpy(bits_, picture.Pixels().data(), picture.Pixels().size());
  } else {
    dirty = CopyChangedRows(picture);
  }
  SIZE size{width_, height_};
  POINT source{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // No destination DC: a null one stands for the screen's, which needs no GetDC per frame.
  UPDATELAYEREDWINDOWINFO info{};
  info.cbSize = sizeof info;
  info.pptDst = &place;
  info.psize = &size;
  info.hdcSrc = memory_;
  info.pptSrc = &source;
  info.pblend = &blend;
  info.dwFlags = ULW_ALPHA;
  info.prcDirty = &dirty;
  return UpdateLayeredWindowIndirect(hwnd, &info) != FALSE;
}

RECT Win32PresentSurface::CopyChangedRows(const Bitmap& picture) {
  const auto pitch = static_cast<std::size_t>(width_) * 4;
  auto* rows = static_cast<std::uint8_t*>(bits_);
  const Rect changed = ChangedArea(rows, pitch, picture);
  // Nothing new (a move): one row stands for the picture, so the update is never an empty one.
  if (changed.Width() <= 0) return RECT{0, 0, width_, 1};
  for (int y = changed.top; y < changed.bottom; ++y) {
    std::memcpy(rows + static_cast<std::size_t>(y) * pitch, picture.Row(y), pitch);
  }
  // Only the changed columns are marked: the system blends just that much into the window.
  return RECT{changed.left, changed.top, changed.right, changed.bottom};
}

bool Win32PresentSurface::Fit(int width, int height) {
  if (dib_ != nullptr && width == width_ && height == height_) return true;
  Free();
  if (memory_ == nullptr) {
    memory_ = CreateCompatibleDC(nullptr);
    if (memory_ == nullptr) return false;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, as the Bitmap's rows are
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib == nullptr || bits == nullptr) {
    if (dib != nullptr) DeleteObject(dib);
    return false;
  }
  previous_ = SelectObject(memory_, dib);
  if (previous_ == nullptr || previous_ == HGDI_ERROR) {
    previous_ = nullptr;
    DeleteObject(dib);
    return false;
  }
  dib_ = dib;
  bits_ = bits;
  width_ = width;
  height_ = height;
  return true;
}

void Win32PresentSurface::Free() {
  if (dib_ == nullptr) return;
  // A bitmap selected into a DC cannot be deleted: the DC's own goes back in first.
  SelectObject(memory_, previous_);
  DeleteObject(dib_);
  dib_ = nullptr;
  previous_ = nullptr;
  bits_ = nullptr;
  width_ = 0;
  height_ = 0;
}
