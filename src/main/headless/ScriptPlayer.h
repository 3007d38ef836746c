#pragma once
// Plays a headless script against the running program: moves virtual time on between actions,
// aims the mouse at windows by name, waits for balloons, writes the trace's URL and warning lines
// and the composited snapshots. Its Step is the driver of the program's modal loop.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "main/headless/HeadlessScript.h"
#include "window/WindowTypes.h"

class BalloonFactory;
class Codepage;
class CRssMobbitApp;
class HeadlessPort;
class JsonTrace;

struct ScriptPlayerParts {
  HeadlessPort& port;
  CRssMobbitApp& app;
  const BalloonFactory& balloons;
  JsonTrace& trace;
  const Codepage& codepage;
  // The virtual network latency of reads and posts, for the script's `net-latency`.
  std::function<void(std::int64_t ms)> setLatency;
  // The user's state for the script's `quiet on|off`: on is a full-screen program over the mascot.
  std::function<void(bool on)> setQuiet;
};

class ScriptPlayer {
 public:
  struct Timing {
    std::int64_t runForMs = 0;
    std::int64_t snapshotEveryMs = 0;  // 0: no snapshots
    std::string snapshotDir;
  };

  ScriptPlayer(ScriptPlayerParts parts, const HeadlessScript& script, Timing timing);

  // One turn of the modal loop: time moves on to the next timer, action or snapshot; false once
  // the run's time is over.
  bool Step();
  // Writes the URLs opened and the warnings shown since the last call to the trace.
  void Report();
  // Actions that could not be done (each already explained on standard error).
  int Failures() const { return failures_; }
  // The script line the run ended before, if any.
  std::optional<int> UnreachedLine() const;

 private:
  std::int64_t DueAt(const ScriptAction& action) const;
  std::optional<Point> Resolve(const std::string& target) const;
  void Apply(const ScriptAction& action);
  void Say(const ScriptAction& action);
  bool WaitMet(const ScriptAction& action);
  void Snapshot();
  void Fail(const ScriptAction& action, const std::string& why);

  ScriptPlayerParts parts_;
  const HeadlessScript& script_;
  Timing timing_;
  std::size_t nextAction_ = 0;
  std::size_t urlsSeen_ = 0;
  std::size_t warningsSeen_ = 0;
  std::int64_t nextSnapshot_ = 0;
  int snapshotNumber_ = 0;
  int failures_ = 0;
  // When the previous action was done: a relative action is due that long after it.
  std::int64_t lastDone_ = 0;
  // Since when a balloon of another kind has been open while a "closing-others" wait runs.
  std::int64_t otherSince_ = -1;
};
