#pragma once
// What a layered window's pictures are shown from: a memory DC with a 32-bit top-down DIB
// section selected into it, kept for the window's life and made again only when the picture's
// size changes, rather than a screen DC, a memory DC and a DIB section made and freed at every
// frame of an animation.
#include <windows.h>

#include "skin/Bitmap.h"

class Win32PresentSurface {
 public:
  Win32PresentSurface() = default;
  ~Win32PresentSurface();
  Win32PresentSurface(const Win32PresentSurface&) = delete;
  Win32PresentSurface& operator=(const Win32PresentSurface&) = delete;

  // Shows a non-empty picture of premultiplied BGRA pixels in the layered window, its top-left
  // corner at `place` (device pixels), with the window's size set to the picture's. False when
  // the surface could not be made or the system refused the update.
  bool Show(HWND hwnd, const Bitmap& picture, POINT place);

  // The DIB section's size, 0 x 0 before the first picture: for tests.
  SIZE Size() const { return SIZE{width_, height_}; }

 private:
  bool Fit(int width, int height);
  // Copies the rows of `picture` (of the section's size) that differ from the section's; returns
  // the rectangle that changed, or the first row when nothing did.
  RECT CopyChangedRows(const Bitmap& picture);
  void Free();

  HDC memory_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ previous_ = nullptr;  // the memory DC's own bitmap, put back before the DC goes
  void* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};
