#pragma once
// The portable base of every window of the program: it owns the link to its native peer through
// the Port and turns the port's messages into handlers in the shape the program's windows use.
#include <cstdint>
#include <memory>

#include "skin/Rect.h"
#include "window/Menu.h"
#include "window/Port.h"
#include "window/WindowTypes.h"

class Window {
 public:
  explicit Window(Port& port);
  // A window still alive here is destroyed; only the base handlers see its last messages.
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Makes the peer and runs OnInitDialog inside this call; `visible` then shows the window, as a
  // dialog template with the visible style does. False when the window exists already.
  bool Create(WindowKind kind, WindowHandle owner, bool visible = false);
  bool Create(WindowKind kind, const Window* owner, bool visible = false);
  // Creates the window shown, delivers messages until EndDialog, then destroys the window.
  // Returns EndDialog's result, or -1 when the window could not be created.
  int DoModal(WindowKind kind, WindowHandle owner = {});
  void DestroyWindow();
  // The picture LayeredDialog::Present draws into, kept from one present to the next so that a
  // frame of the same size reuses its memory.
  Bitmap& PresentBuffer() { return presentBuffer_; }
  // Ends the modal loop of a window run by DoModal; a modeless window is hidden instead.
  void EndDialog(int result);

  WindowHandle Handle() const { return handle_; }
  WindowHandle Owner() const;
  Port& GetPort() const { return port_; }
  bool IsAlive() const { return handle_ && port_.IsAlive(handle_); }

  bool PostMessage(MessageId msg, WParam w = 0, LParam l = 0);
  LResult SendMessage(MessageId msg, WParam w = 0, LParam l = 0);
  void SetTimer(std::uintptr_t id, int periodMs);
  // See Port::SetTimerFirstAfter.
  void SetTimerFirstAfter(std::uintptr_t id, int firstMs);
  void KillTimer(std::uintptr_t id);

  Rect GetWindowRect() const;
  void MoveWindow(int x, int y, int width, int height, bool repaint = true);
  void ShowWindow(bool visible);
  bool IsWindowVisible() const;
  void SetTopmost(bool topmost);
  bool IsTopmost() const;
  void SetForegroundWindow();
  void SetCapture();
  void ReleaseCapture();
  void TrackMouseLeave();
  void SetFocus();
  // These windows have no frame: client and window origin are the same point.
  Point ClientToScreen(Point client) const;
  // Shows the menu owned by this window; a chosen command is posted to it as kWmCommand, so it
  // runs after the calling handler, as the platform's menus deliver it. Returns the command.
  int TrackPopupMenu(Menu& menu, Point screen);
  // Moves a window and every window it owns, at any depth, by (dx, dy).
  static void OffsetWithOwned(Port& port, WindowHandle handle, int dx, int dy);

  // --- For ports ---
  MessageResult HandleMessage(MessageId msg, WParam w, LParam l);
  // Input from the port's message loop: PreTranslateMessage sees it first and may consume it.
  MessageResult DeliverInput(MessageId msg, WParam w, LParam l);
  // The dialog keyboard interface: Enter presses OK and Escape presses Cancel. True when the
  // message was consumed.
  virtual bool PreTranslateMessage(MessageId msg, WParam w, LParam l);

 protected:
  // Asks for the platform's own handling of the message being handled, after the handler.
  void Default();

  // Return value as the framework's: true lets the platform place the focus.
  virtual bool OnInitDialog() { return true; }
  virtual void OnTimer(std::uintptr_t id);
  virtual void OnLButtonDown(unsigned flags, Point client);
  virtual void OnLButtonUp(unsigned flags, Point client);
  virtual void OnLButtonDblClk(unsigned flags, Point client);
  virtual void OnRButtonDown(unsigned flags, Point client);
  virtual void OnRButtonUp(unsigned flags, Point client);
  virtual void OnMouseMove(unsigned flags, Point client);
  virtual void OnMouseLeave();
  // True when the handler has set the cursor.
  virtual bool OnSetCursor(WindowHandle window, unsigned hitTest, MessageId mouseMessage);
  virtual void OnKeyDown(WParam virtualKey, LParam flags);
  virtual void OnCommand(std::uint16_t id, std::uint16_t code);
  virtual void OnInitMenuPopup(Menu& popup, int index);
  virtual void OnExitSizeMove();
  virtual void OnClose();
  virtual void OnDestroy();
  // The desktop session is about to end: true lets it end. Nothing may be asked of the user.
  virtual bool OnQueryEndSession();
  // `ending`: the session ends once this returns, and the process with it.
  virtual void OnEndSession(bool ending);
  // Monitors were added, removed, resized or rescaled.
  virtual void OnDisplayChange();
  // Messages from kWmUser upward, the program's UM_ messages among them.
  virtual LResult OnUserMessage(MessageId msg, WParam w, LParam l);
  virtual void OnOK();
  virtual void OnCancel();
  // The last call of a window's life, after its peer is gone; windows that own their object
  // delete it here.
  virtual void PostNcDestroy() {}

 private:
  struct Frame {
    bool useDefault = false;
  };

  Port& port_;
  WindowHandle handle_;
  bool modal_ = false;
  Frame* frame_ = nullptr;
  Bitmap presentBuffer_;
  // Shared with every handler frame on the stack, so a handler that deletes its own window can
  // still be returned from safely.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
