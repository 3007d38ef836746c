/*
 * Takes the single-instance lock, then runs the main window modally and returns once it has
 * closed.
 */
#include "app/CRssMobbitApp.h"

#include "window/Port.h"

CRssMobbitApp::CRssMobbitApp(const AppServices& services, BalloonFactory& balloons,
                             MascotOptions options, AppTrace& trace)
    : services_(services), balloons_(balloons), options_(std::move(options)), trace_(trace) {}

CRssMobbitApp::~CRssMobbitApp() = default;

bool CRssMobbitApp::InitInstance() {
  // Stored in a member, so the lock is held beyond this call, for as long as the application
  // object lives.
  lock_ = services_.port.TryLockSingleInstance(kMutexName);
  if (!lock_) return false;
  CRssMobbitDlg dlg(services_, balloons_, options_, trace_);
  mainWindow_ = &dlg;
  ranMainWindow_ = true;
  if (onMainWindow_) onMainWindow_(dlg);
  dlg.DoModal(WindowKind::kLayeredToolWindow);
  mainWindow_ = nullptr;
  return false;
}
