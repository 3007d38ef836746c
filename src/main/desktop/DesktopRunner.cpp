#include "main/desktop/DesktopRunner.h"

#include <QApplication>
#include <QWidget>
#include <exception>
#include <iostream>

#include "app/CRssMobbitApp.h"
#include "app/MenuIds.h"
#include "balloons/BalloonFactory.h"
#include "feeds/ConditionalGetClient.h"
#include "feeds/WorkerHttpClient.h"
#include "platform/posix/CurlHttpClient.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "platform/posix/SpngDecoder.h"
#include "platform/qt/ProgramIcon.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtPort.h"
#include "platform/qt/QtQuietWatch.h"
#include "platform/qt/QuitSignals.h"
#include "platform/qt/ShowRequestListener.h"
#include "window/Messages.h"

DesktopRunner::DesktopRunner(MascotOptions options, const ResourceRegistry& resources,
                             HttpClient& http, MakeBalloons makeBalloons)
    : options_(std::move(options)),
      resources_(resources),
      http_(http),
      makeBalloons_(std::move(makeBalloons)) {}

int DesktopRunner::Run(int argc, char** argv) {
  QtPlatform::Prepare();
  QApplication qtApp(argc, argv);
  QtPlatform::RoomForFrames();
  QApplication::setApplicationName(QStringLiteral("RssMobbit"));
  // Hiding the mascot hides every window; only "終了" ends the program.
  QApplication::setQuitOnLastWindowClosed(false);

  IconvCodepage codepage;
  LibxmlDocumentFactory xml;
  SpngDecoder png;
  QtPort port(codepage);
  const QIcon icon = ProgramIcon::FromResources(resources_);
  if (!icon.isNull()) {
    port.SetApplicationIcon(icon);
    QApplication::setWindowIcon(icon);
  }
  AppTrace trace;
  // Reads and posts each have a transport of their own: their worker threads may overlap.
  ConditionalGetClient politeHttp(http_);
  CurlHttpClient postTransport;
  auto toUi = [&port](WorkerHttpClient::Task task) { port.PostTask(std::move(task)); };
  WorkerHttpClient reads(politeHttp, toUi);
  WorkerHttpClient posts(postTransport, toUi);
  QtQuietWatch quiet;
  AppServices services{port, http_, reads, posts, xml, png, codepage, resources_, loginStart_};
  services.quiet = &quiet;
  std::unique_ptr<BalloonFactory> balloons = makeBalloons_(services);
  CRssMobbitApp app(services, *balloons, options_, trace);

  // The lock holder answers later starts by showing itself, as "表示" in the tray menu does:
  // without a tray a hidden mascot could not come back otherwise.
  std::unique_ptr<ShowRequestListener> listener;
  app.SetOnMainWindow([&](CRssMobbitDlg&) {
    listener = ShowRequestListener::Listen(CRssMobbitApp::kMutexName, [&app] {
      CRssMobbitDlg* main = app.MainWindow();
      if (main != nullptr && main->IsAlive()) {
        main->PostMessage(kWmCommand, MakeWParam(static_cast<std::uint16_t>(kIdTrayShow), 0));
      }
    });
    if (listener) {
      listener->SetOnSay([&app](const SayFields& said) -> std::string {
        CRssMobbitDlg* main = app.MainWindow();
        if (main == nullptr || !main->IsAlive()) return "the mascot is ending";
        return main->Say(SaidRequest{said.text, said.link, said.category});
      });
    }
  });
  // A logout, a shutdown or Ctrl+C ends the program as "終了" does, through its event loop; an
  // open menu or message box is closed first so the main window's loop can end.
  const QuitSignals quitSignals([&app](int) {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    CRssMobbitDlg* main = app.MainWindow();
    if (main != nullptr && main->IsAlive()) {
      main->PostMessage(kWmClose);
    } else {
      QCoreApplication::quit();
    }
  });
  try {
    app.InitInstance();
  } catch (const std::exception& error) {
    std::cerr << "rssmobbit: " << error.what() << "\n";
    return 1;
  }
  if (!app.RanMainWindow()) {
    ShowRequestListener::AskToShow(CRssMobbitApp::kMutexName);
  }
  return 0;
}
