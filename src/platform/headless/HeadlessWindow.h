#pragma once
// What the headless port knows of one window: the record tests and the snapshot read.
#include <cstdint>
#include <optional>
#include <string>

#include "skin/Bitmap.h"
#include "skin/Rect.h"
#include "window/TextLayout.h"
#include "window/WindowTypes.h"

class Window;

struct HeadlessEdit {
  int controlId = 0;
  Rect client;
  std::string text;  // code page 932, CR LF line breaks
  int selectionStart = 0;
  int selectionEnd = 0;
  int caretScrolls = 0;
};

struct HeadlessWindow {
  WindowHandle handle;
  Window* window = nullptr;
  WindowHandle owner;
  WindowKind kind = WindowKind::kLayeredPopup;
  Rect rect;
  bool visible = false;
  bool topmost = false;
  // The last picture presented; a layered window that was never presented shows nothing.
  Bitmap picture;
  int presentCount = 0;
  std::optional<TextLayout> text;
  int textPaints = 0;
  std::optional<HeadlessEdit> edit;
  // Higher is nearer the viewer, within the topmost band or below it.
  std::uint64_t zOrder = 0;
};
