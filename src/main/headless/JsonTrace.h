#pragma once
// The trace of a headless run: one JSON object a line, each with the virtual time `t` in ms and
// the `event`. Texts of the program are converted from code page 932 to UTF-8.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/AppTrace.h"

class Codepage;

class JsonTrace final : public AppTrace {
 public:
  JsonTrace(std::ostream* out, std::function<std::int64_t()> now, const Codepage& codepage);

  void Animation(int type, std::string_view printType, int index) override;
  void BalloonOpened(int kind, int page, int items) override;
  void BalloonEvent(int code) override;
  void WindowMoved(const Rect& rect) override;
  void SettingsWritten(const std::string& path) override;
  void Quiet(bool on) override;
  void Http(std::string_view method, std::string_view url, int status) override;
  void Said(bool taken, std::string_view reason, std::size_t waiting) override;
  void SaidPresented(std::string_view title) override;
  void TickStatistics(std::int64_t ticks, std::int64_t wakeUps) override;
  void Url(std::string_view cp932Url);
  void Warning(std::string_view cp932Text);

  static std::string Quote(std::string_view utf8);

 private:
  // Writes {"t":…,"event":"name"<fields>} and a line break; `fields` starts with a comma.
  void Line(std::string_view event, const std::string& fields);

  std::ostream* out_;
  std::function<std::int64_t()> now_;
  const Codepage& codepage_;
};
