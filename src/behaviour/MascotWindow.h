#pragma once
// What the mascot's behaviour needs of the main window itself.
class MascotWindow {
 public:
  virtual ~MascotWindow() = default;
  // Presents the skin's current animation at the window's size and place; a due frame advances.
  virtual void Redraw() = 0;
  virtual bool IsVisible() const = 0;
  // The user must not be interrupted now (a full-screen program, "do not disturb"): no feed check
  // or question starts and no notice opens. Asked only at those moments, and may be slow.
  virtual bool IsQuiet() const = 0;
  // One idle pass of the framework (count 1), which frees the temporary objects of a closed
  // history page before the next page is built.
  virtual void RunIdlePass() = 0;
};
