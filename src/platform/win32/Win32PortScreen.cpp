// The screen of the Windows port: monitors and their scale, and the conversion between the
// program's logical pixels and the system's device pixels for window places, the mouse and the
// cursor.
#include <windows.h>

#include <cmath>
#include <vector>

#include "platform/win32/DpiMap.h"
#include "platform/win32/Win32Peer.h"
#include "platform/win32/Win32Port.h"

namespace {

constexpr double kPlainDpi = 96.0;

using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// Each monitor's own DPI comes from shcore.dll, loaded from the system folder only when it is
// there, so the program still starts where it is not (and imports nothing Windows may lack).
GetDpiForMonitorCall DpiForMonitor() {
  static const GetDpiForMonitorCall call = [] {
    HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (shcore == nullptr) return GetDpiForMonitorCall{};
    return reinterpret_cast<GetDpiForMonitorCall>(
        reinterpret_cast<void (*)()>(GetProcAddress(shcore, "GetDpiForMonitor")));
  }();
  return call;
}

double SystemScale() {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 1.0;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi / kPlainDpi : 1.0;
}

double MonitorScale(HMONITOR monitor) {
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI: the scale the user chose
  UINT x = 0;
  UINT y = 0;
  if (GetDpiForMonitorCall call = DpiForMonitor();
      call != nullptr && SUCCEEDED(call(monitor, kEffectiveDpi, &x, &y)) && x > 0) {
    return x / kPlainDpi;
  }
  return SystemScale();
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    const RECT& r = info.rcMonitor;
    reinterpret_cast<std::vector<DpiMap::Monitor>*>(list)->push_back(
        DpiMap::Monitor{Rect{r.left, r.top, r.right, r.bottom}, MonitorScale(monitor)});
  }
  return TRUE;
}

}  // namespace

const DpiMap& Win32Port::Dpi() const {
  if (dpi_) return *dpi_;
  std::vector<DpiMap::Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  if (monitors.empty()) {
    // No monitor listed: the virtual screen at the system's scale.
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    monitors.push_back(DpiMap::Monitor{Rect{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                            y + GetSystemMetrics(SM_CYVIRTUALSCREEN)},
                                       SystemScale()});
  }
  dpi_.emplace(std::move(monitors));
  return *dpi_;
}

double Win32Port::ScaleOf(const Peer& peer) const {
  RECT r{};
  if (!GetWindowRect(peer.hwnd, &r)) return 1.0;
  return Dpi().ScaleAtDevice(Point{r.left, r.top});
}

std::intptr_t Win32Port::LogicalClientPoint(const Peer& peer, std::intptr_t l) const {
  POINT p{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
  RECT r{};
  if (!ClientToScreen(peer.hwnd, &p) || !GetWindowRect(peer.hwnd, &r)) return l;
  // Measured from the window's logical corner, as the program places it.
  const DpiMap map = Dpi();
  const Point screen = map.ToLogical(Point{p.x, p.y});
  const Rect window = map.ToLogical(Rect{r.left, r.top, r.right, r.bottom});
  return MakePointLParam(Point{screen.x - window.left, screen.y - window.top});
}

void Win32Port::RelayOutForScale() {
  const DpiMap map = Dpi();
  for (const auto& [value, peer] : peers_) {
    // Pictures are drawn again by their windows; text and the entry box are the port's own.
    if (!peer->ready || !peer->logical ||
        (peer->kind != WindowKind::kTextOverlay && peer->kind != WindowKind::kEditHost)) {
      continue;
    }
    const Rect device = map.ToDevice(*peer->logical);
    SetWindowPos(peer->hwnd, nullptr, device.left, device.top, device.Width(), device.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (peer->edit != nullptr) LayOutEdit(*peer);
    InvalidateRect(peer->hwnd, nullptr, TRUE);
  }
}

Point Win32Port::CursorPosition() const {
  POINT p{};
  GetCursorPos(&p);
  return Dpi().ToLogical(Point{p.x, p.y});
}

Rect Win32Port::MonitorRectNearest(Point p) const { return Dpi().LogicalMonitorNearest(p); }

Rect Win32Port::VirtualScreen() const { return Dpi().LogicalVirtualScreen(); }

double Win32Port::ScaleAt(Point p) const { return Dpi().ScaleAtLogical(p); }
