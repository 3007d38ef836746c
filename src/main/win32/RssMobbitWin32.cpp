// RssMobbit.exe: the mascot on Windows, on the Win32 port with the Windows services. The options
// of the Linux program that make sense here are accepted too: --news-server URL,
// --timeline-feed URL, --blog-feed URL and --check-interval SECONDS.
#include <windows.h>
// After <windows.h>, which they build on.
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/AppTrace.h"
#include "app/CRssMobbitApp.h"
#include "balloons/BalloonWindows.h"
#include "platform/win32/MsxmlDocument.h"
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

// False with a reason when an argument is not one the program knows.
bool ParseOptions(std::vector<std::string> args, MascotOptions& options, std::string& error) {
  if (!ApplyFeedUrlOptions(args, options.urls, error)) return false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--check-interval" && i + 1 < args.size()) {
      try {
        std::size_t used = 0;
        const long long seconds = std::stoll(args[i + 1], &used);
        if (used == args[i + 1].size() && seconds >= 1 && seconds <= 1000000000) {
          options.checkInterval = seconds;
          ++i;
          continue;
        }
      } catch (const std::exception&) {
      }
    }
    error = "cannot use " + args[i];
    return false;
  }
  return true;
}

// Nothing is printed by a windowed program on Windows; a console that started it (and Wine's
// terminal) still shows the reason.
void Report(const std::string& text) {
  std::fprintf(stderr, "RssMobbit: %s\n", text.c_str());
  std::fflush(stderr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  MascotOptions options;
  std::string error;
  if (!ParseOptions(Arguments(), options, error)) {
    Report(error);
    return 2;
  }

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // Restarted after an update or a crash, with no data of its own to recover.
  RegisterApplicationRestart(L"", RESTART_NO_PATCH | RESTART_NO_REBOOT);

  try {
    Win32Port port(instance);
    WinInetHttpClient http;
    MsxmlDocumentFactory xml;
    WicPngDecoder png;
    Win32Codepage codepage;
    Win32ResourceRegistry resources;
    AppServices services{port, http, xml, png, codepage, resources};
    SkinServices skin{resources, png, xml, codepage, port.GetClock()};
    BalloonWindows balloons(port, BalloonServices{skin, http, options.urls.AnswerPostUrl()});
    AppTrace trace;
    CRssMobbitApp app(services, balloons, options, trace);
    app.InitInstance();
  } catch (const std::exception& failure) {
    Report(failure.what());
    return 1;
  }
  return 0;
}
