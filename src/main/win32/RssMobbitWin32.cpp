// RssMobbit.exe: the mascot on Windows, on the Win32 port with the Windows services. It takes
// the mascot options of the Linux program (MascotOptionTable), under the same names and rules.
#include <windows.h>
// After <windows.h>, which they build on.
#include <commctrl.h>
#include <shellapi.h>

#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/AppTrace.h"
#include "app/CRssMobbitApp.h"
#include "balloons/BalloonWindows.h"
#include "cli/CommandLine.h"
#include "feeds/ConditionalGetClient.h"
#include "feeds/WorkerHttpClient.h"
#include "main/MascotOptionTable.h"
#include "main/SaySender.h"
#include "platform/win32/MsxmlDocument.h"
#include "platform/win32/NotificationStateQuietWatch.h"
#include "platform/win32/ParentConsole.h"
#include "platform/win32/RunKeyLoginStart.h"
#include "platform/win32/SayPipeListener.h"
#include "platform/win32/SayPipeRequest.h"
#include "platform/win32/WicPngDecoder.h"
#include "platform/win32/Win32Codepage.h"
#include "platform/win32/Win32Port.h"
#include "platform/win32/Win32ResourceRegistry.h"
#include "platform/win32/WinInetHttpClient.h"
#include "skin/SkinServices.h"

namespace {

std::vector<std::string> Arguments() {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(Win32Codepage::Utf8FromWide(wide[i]));
  LocalFree(wide);
  return args;
}

// Printed to the console that started the program, if any (ParentConsole).
void Report(const std::string& text) { std::cerr << "RssMobbit: " << text << std::endl; }

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // Before anything prints: --help, --version, an option error or a failure at start.
  ParentConsole console;
  CLI::App app("The Mobbit, a desktop mascot that brings the news.", "RssMobbit");
  AddVersionFlag(app);
  MascotOptions options;
  AddMascotOptions(app, options);
  SaidRequest said;
  CLI::Option* say = AddSayOptions(app, said);
  if (auto status = ParseCommandLine(app, Arguments())) return *status;
  // The arguments came as UTF-16 and are UTF-8 now, as the notice travels.
  if (say->count() > 0) {
    return SaySender::Send(said, [](const std::string& request) {
      return SayPipeRequest::Send(request, SaySender::kTimeoutMs);
    });
  }

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // Restarted after an update or a crash, with no data of its own to recover.
  RegisterApplicationRestart(L"", RESTART_NO_PATCH | RESTART_NO_REBOOT);

  try {
    Win32Port port(instance);
    WinInetHttpClient http;
    // Reads and posts each have a transport of their own: their worker threads may overlap.
    WinInetHttpClient postTransport;
    ConditionalGetClient politeHttp(http);
    auto toUi = [&port](WorkerHttpClient::Task task) { port.PostTask(std::move(task)); };
    WorkerHttpClient reads(politeHttp, toUi);
    WorkerHttpClient posts(postTransport, toUi);
    MsxmlDocumentFactory xml;
    WicPngDecoder png;
    Win32Codepage codepage;
    Win32ResourceRegistry resources;
    RunKeyLoginStart loginStart(
        L"RssMobbit", RunKeyLoginStart::CommandForThisProgram(options.settingsPath.wstring()));
    NotificationStateQuietWatch quiet;
    AppServices services{port, http, reads, posts, xml, png, codepage, resources, &loginStart};
    services.quiet = &quiet;
    SkinServices skin{resources, png, xml, codepage, port.GetClock()};
    BalloonWindows balloons(port, BalloonServices{skin, posts, options.urls.AnswerPostUrl()});
    AppTrace trace;
    CRssMobbitApp app(services, balloons, options, trace);
    // Only the copy that runs the mascot listens; it stops before the mascot is gone.
    std::unique_ptr<SayPipeListener> sayPipe;
    app.SetOnMainWindow([&](CRssMobbitDlg&) {
      sayPipe = SayPipeListener::Listen(
          [&port](std::function<void()> task) { port.PostTask(std::move(task)); },
          [&app](const SayFields& fields) -> std::string {
            CRssMobbitDlg* main = app.MainWindow();
            if (main == nullptr || !main->IsAlive()) return "the mascot is ending";
            return main->Say(SaidRequest{fields.text, fields.link, fields.category});
          });
    });
    app.InitInstance();
    sayPipe.reset();
  } catch (const std::exception& failure) {
    Report(failure.what());
    return 1;
  }
  return 0;
}
