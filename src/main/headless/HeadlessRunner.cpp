/*
 * Sets up one headless run and turns its outcome into an exit code. OpenFiles comes first, so a
 * bad script or an unwritable trace ends the run before anything else is built. Run then stacks
 * the HTTP clients, services, balloons and app on a HeadlessPort as locals, each built on ones
 * declared before it. A ScriptPlayer drives the port's modal loop while InitInstance runs, and its
 * failures and unreached lines decide the result.
 */
#include "main/headless/HeadlessRunner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "app/CRssMobbitApp.h"
#include "balloons/BalloonFactory.h"
#include "feeds/ConditionalGetClient.h"
#include "main/headless/JsonTrace.h"
#include "main/headless/ScriptPlayer.h"
#include "main/headless/TracingHttpClient.h"
#include "platform/headless/HeadlessPort.h"
#include "platform/headless/MemoryQuietWatch.h"
#include "platform/headless/VirtualTimeHttpClient.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "platform/posix/SpngDecoder.h"

HeadlessRunner::HeadlessRunner(HeadlessOptions options, const ResourceRegistry& resources,
                               HttpClient& http, MakeBalloons makeBalloons)
    : options_(std::move(options)),
      resources_(resources),
      http_(http),
      makeBalloons_(std::move(makeBalloons)) {}

bool HeadlessRunner::OpenFiles(HeadlessScript& script, std::ofstream& traceFile,
                               std::ostream*& traceOut) const {
  if (!options_.scriptPath.empty()) {
    std::ifstream in(options_.scriptPath);
    if (!in) {
      std::cerr << "rssmobbit: cannot read script " << options_.scriptPath << "\n";
      return false;
    }
    try {
      script = HeadlessScript::Parse(in);
    } catch (const std::exception& error) {
      std::cerr << "rssmobbit: " << error.what() << "\n";
      return false;
    }
  }
  // With an empty path traceOut keeps the caller's null, which JsonTrace takes as no trace.
  if (options_.tracePath == "-") {
    traceOut = &std::cout;
  } else if (!options_.tracePath.empty()) {
    // The caller owns the stream, since traceOut points at it long after this method returns.
    traceFile.open(options_.tracePath);
    if (!traceFile) {
      std::cerr << "rssmobbit: cannot write trace " << options_.tracePath << "\n";
      return false;
    }
    traceOut = &traceFile;
  }
  if (options_.snapshotEveryMs > 0) {
    std::error_code error;
    // A folder that already exists is no error here, so a later run can use the same one.
    std::filesystem::create_directories(options_.snapshotDir, error);
    if (error) {
      std::cerr << "rssmobbit: cannot make " << options_.snapshotDir << ": " << error.message()
                << "\n";
      return false;
    }
  }
  return true;
}

int HeadlessRunner::Run() {
  HeadlessScript script;
  std::ofstream traceFile;
  std::ostream* traceOut = nullptr;
  if (!OpenFiles(script, traceFile, traceOut)) return 1;

  HeadlessPort port;
  IconvCodepage codepage;
  LibxmlDocumentFactory xml;
  SpngDecoder png;
  JsonTrace trace(
      traceOut, [&port] { return port.Now(); }, codepage);
  // Feed reads are traced when the program takes up their result, answer posts when they go out.
  ConditionalGetClient politeHttp(http_);
  // Reads and posts start with the same latency but wrap different chains: reads go through the
  // conditional-GET client, posts through the tracing one, and both end at http_.
  VirtualTimeHttpClient reads(port, politeHttp, options_.netLatencyMs);
  TracingHttpClient tracedPosts(http_, trace);
  VirtualTimeHttpClient posts(port, tracedPosts, options_.netLatencyMs);
  MemoryQuietWatch quiet;
  AppServices services{port, http_, reads, posts, xml, png, codepage, resources_};
  services.quiet = &quiet;
  std::unique_ptr<BalloonFactory> balloons = makeBalloons_(services);
  CRssMobbitApp app(services, *balloons, options_.mascot, trace);

  ScriptPlayer player(
      ScriptPlayerParts{port, app, *balloons, trace, codepage,
                        [&](std::int64_t ms) {
                          reads.SetLatency(ms);
                          posts.SetLatency(ms);
                        },
                        [&](bool on) {
                          // The state is stored before the window hears of the change, so the
                          // window finds the new value if it asks. Before the window exists there
                          // is nobody to tell.
                          quiet.Set(on ? QuietWatch::State::kFullScreen : QuietWatch::State::kFree);
                          if (CRssMobbitDlg* dlg = app.MainWindow()) {
                            dlg->OnQuietChanged();
                          }
                        }},
      script, {options_.runForMs, options_.snapshotEveryMs, options_.snapshotDir});
  // This must be in place before InitInstance, because the scripted run happens inside that call.
  port.SetModalDriver([&player] { return player.Step(); });

  try {
    app.InitInstance();
  } catch (const std::exception& error) {
    std::cerr << "rssmobbit: " << error.what() << "\n";
    return 1;
  }
  // Step reports as it goes; this last call picks up URLs and warnings that came after its final
  // turn.
  player.Report();
  // A script with lines left over fails the run even when each action it did reach worked, for
  // example at a wait whose balloon never came.
  if (auto line = player.UnreachedLine()) {
    std::cerr << "rssmobbit: the run ended before script line " << *line << "\n";
    return 1;
  }
  return player.Failures() == 0 ? 0 : 1;
}
