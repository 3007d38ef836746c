#pragma once
// What the application reports for tracing a run (the headless runner writes it as JSON lines).
// Every hook does nothing unless a tracer overrides it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "skin/Rect.h"

class AppTrace {
 public:
  virtual ~AppTrace() = default;
  // Every SetAnimation of the mascot's skin; printType in code page 932.
  virtual void Animation(int /*type*/, std::string_view /*printType*/, int /*index*/) {}
  virtual void BalloonOpened(int /*kind*/, int /*page*/, int /*items*/) {}
  virtual void BalloonEvent(int /*code*/) {}
  virtual void WindowMoved(const Rect& /*rect*/) {}
  virtual void SettingsWritten(const std::string& /*path*/) {}
  // The mascot became quiet (a full-screen program, "do not disturb") or free again.
  virtual void Quiet(bool /*on*/) {}
  // A response the program takes up: a feed read when its result is used, an answer post when
  // it ends; status 0 when no response arrived.
  virtual void Http(std::string_view /*method*/, std::string_view /*url*/, int /*status*/) {}
  // Another program asked the mascot to say a notice: taken (with `waiting` notices now in the
  // queue) or refused for `reason` (UTF-8). Only a run that is told to say anything reports these.
  virtual void Said(bool /*taken*/, std::string_view /*reason*/, std::size_t /*waiting*/) {}
  // A said notice's presentation begins; its title in code page 932.
  virtual void SaidPresented(std::string_view /*title*/) {}
  // At the main window's end: the behaviour ticks accounted for, and how many of them woke the
  // program (the others were slept through).
  virtual void TickStatistics(std::int64_t /*ticks*/, std::int64_t /*wakeUps*/) {}
};
