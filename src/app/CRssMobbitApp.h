#pragma once
// The application object: makes sure only one copy runs, then runs the main window modally until
// the user quits.
#include <functional>
#include <memory>

#include "app/CRssMobbitDlg.h"
#include "services/InstanceLock.h"

class CRssMobbitApp {
 public:
  static constexpr const char* kMutexName = "RssMobbitMutex";

  CRssMobbitApp(const AppServices& services, BalloonFactory& balloons, MascotOptions options,
                AppTrace& trace);
  ~CRssMobbitApp();

  // Runs the program. False at once, with no window and no message, when another copy holds the
  // lock; otherwise false again when the main window has closed, so the process ends.
  bool InitInstance();
  // The main window while InitInstance runs it, else null.
  CRssMobbitDlg* MainWindow() const { return mainWindow_; }
  // Called with the main window just created, before its modal loop runs.
  void SetOnMainWindow(std::function<void(CRssMobbitDlg&)> hook) {
    onMainWindow_ = std::move(hook);
  }
  bool RanMainWindow() const { return ranMainWindow_; }

 private:
  AppServices services_;
  BalloonFactory& balloons_;
  MascotOptions options_;
  AppTrace& trace_;
  std::unique_ptr<InstanceLock> lock_;
  CRssMobbitDlg* mainWindow_ = nullptr;
  std::function<void(CRssMobbitDlg&)> onMainWindow_;
  bool ranMainWindow_ = false;
};
