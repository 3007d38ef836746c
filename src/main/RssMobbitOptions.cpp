/*
 * Builds the Linux command line on top of the shared mascot options and ties the options to each
 * other, so that a contradictory combination fails in the parse. Seconds from the user are stored
 * as milliseconds. Both `app` and `command` are captured by reference and must live until parsing
 * is over.
 */
#include "main/RssMobbitOptions.h"

#include <utility>

#include "main/MascotOptionTable.h"

namespace {

constexpr double kMaxSeconds = 1e9;

// Drops what is left below a millisecond: 1.2345 seconds give 1234. The largest accepted value,
// 1e9 seconds, gives 1e12, well within 64 bits.
std::int64_t Milliseconds(double seconds) { return static_cast<std::int64_t>(seconds * 1000); }

}  // namespace

void AddRssMobbitOptions(CLI::App& app, RssMobbitCommand& command) {
  AddMascotOptions(app, command.options.mascot);
  // Runs once the options are parsed, when the counts are final. Counting tells an option that was
  // given from one left at its default.
  app.final_callback([&app, &command] {
    command.settingsGiven = app.count("--settings") > 0;
    command.say = app.count("--say") > 0;
  });
  CLI::Option* headless =
      app.add_flag("--headless", command.headless, "run on the in-memory port (simulation, tests)");
  app.add_flag("--demo", command.demo,
               "start mobbit-newsd beside this program with sample items and read it");
  // needs("--demo") looks the option up by name, so --demo has to be registered first.
  app.add_option("--demo-db", command.demoDatabase, "the demo server's database file")
      ->type_name("PATH")
      ->needs("--demo");
  AddSayOptions(app, command.said)->excludes(headless)->excludes("--demo");

  HeadlessOptions& options = command.options;
  app.add_option_function<double>(
         "--run-for", [&options](double seconds) { options.runForMs = Milliseconds(seconds); },
         "virtual seconds to run (default 60)")
      ->check(CLI::Range(0.0, kMaxSeconds))
      ->type_name("SECONDS")
      ->needs(headless);
  app.add_option("--trace", options.tracePath, "write a JSON-lines trace to FILE, or - for stdout")
      ->type_name("FILE")
      ->needs(headless);
  app.add_option("--script", options.scriptPath, "timed user actions")
      ->type_name("FILE")
      ->needs(headless);
  app.add_option("--net-latency", options.netLatencyMs,
                 "virtual milliseconds between a request and its response (default 0)")
      ->check(CLI::Range(std::int64_t{0}, Milliseconds(kMaxSeconds)))
      ->type_name("MS")
      ->needs(headless);
  app.add_option_function<std::pair<double, std::string>>(
         "--snapshot-every",
         [&options](const std::pair<double, std::string>& value) {
           // Checked here because a check() on the option would be applied to DIR as well as to
           // SECONDS. The negated condition also turns away NaN, for which the comparison is
           // false.
           if (!(value.first > 0 && value.first <= kMaxSeconds)) {
             throw CLI::ValidationError("--snapshot-every", "SECONDS must be above 0");
           }
           options.snapshotEveryMs = Milliseconds(value.first);
           options.snapshotDir = value.second;
         },
         "write the composited screen into DIR every SECONDS")
      ->type_name("SECONDS DIR")
      ->needs(headless);
}
