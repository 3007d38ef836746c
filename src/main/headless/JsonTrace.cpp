/*
 * Writes the events of a run as JSON lines. Each event method builds its own fields as text and
 * hands them to Line, which adds the time and the event name and does the only writing. Text that
 * the program holds in code page 932 goes through the codepage before Quote; other text is quoted
 * directly.
 */
#include "main/headless/JsonTrace.h"

#include "services/Codepage.h"
#include "skin/AnimationType.h"
#include "text/JsonString.h"

JsonTrace::JsonTrace(std::ostream* out, std::function<std::int64_t()> now, const Codepage& codepage)
    : out_(out), now_(std::move(now)), codepage_(codepage) {}

// The result carries its own quotation marks, so callers put it straight after a colon.
std::string JsonTrace::Quote(std::string_view utf8) { return JsonString(utf8); }

void JsonTrace::Line(std::string_view event, const std::string& fields) {
  // Without a stream the event is dropped before the clock is asked.
  if (out_ == nullptr) return;
  *out_ << "{\"t\":" << now_() << ",\"event\":" << Quote(event) << fields << "}\n";
  // Flushing each line keeps what was traced so far if the run dies midway.
  out_->flush();
}

void JsonTrace::Animation(int type, std::string_view printType, int index) {
  Line("animation", ",\"type\":" + Quote(AnimationTypeName(type)) + ",\"printType\":" +
                        Quote(codepage_.ToUtf8(printType)) + ",\"index\":" + std::to_string(index));
}

void JsonTrace::BalloonOpened(int kind, int page, int items) {
  Line("balloon-open", ",\"kind\":" + std::to_string(kind) + ",\"page\":" + std::to_string(page) +
                           ",\"items\":" + std::to_string(items));
}

// With code 3 at 1200 ms the line reads {"t":1200,"event":"balloon-event","code":3}.
void JsonTrace::BalloonEvent(int code) {
  Line("balloon-event", ",\"code\":" + std::to_string(code));
}

void JsonTrace::WindowMoved(const Rect& rect) {
  Line("window-move", ",\"x\":" + std::to_string(rect.left) + ",\"y\":" + std::to_string(rect.top) +
                          ",\"w\":" + std::to_string(rect.Width()) +
                          ",\"h\":" + std::to_string(rect.Height()));
}

void JsonTrace::SettingsWritten(const std::string& path) {
  Line("settings-written", ",\"path\":" + Quote(path));
}

void JsonTrace::Quiet(bool on) { Line("quiet", on ? ",\"on\":true" : ",\"on\":false"); }

// A taken message carries the number waiting and a refused one its reason, so a reader must look
// at `taken` before expecting either field.
void JsonTrace::Said(bool taken, std::string_view reason, std::size_t waiting) {
  Line("say", taken ? ",\"taken\":true,\"waiting\":" + std::to_string(waiting)
                    : ",\"taken\":false,\"reason\":" + Quote(reason));
}

void JsonTrace::SaidPresented(std::string_view title) {
  Line("say-presented", ",\"title\":" + Quote(codepage_.ToUtf8(title)));
}

void JsonTrace::TickStatistics(std::int64_t ticks, std::int64_t wakeUps) {
  Line("statistics",
       ",\"ticks\":" + std::to_string(ticks) + ",\"wakeups\":" + std::to_string(wakeUps));
}

// The address is quoted without conversion, unlike the one in Url, so it must already be UTF-8.
void JsonTrace::Http(std::string_view method, std::string_view url, int status) {
  Line("http", ",\"method\":" + Quote(method) + ",\"url\":" + Quote(url) +
                   ",\"status\":" + std::to_string(status));
}

void JsonTrace::Url(std::string_view cp932Url) {
  Line("url", ",\"url\":" + Quote(codepage_.ToUtf8(cp932Url)));
}

void JsonTrace::Warning(std::string_view cp932Text) {
  Line("warning", ",\"text\":" + Quote(codepage_.ToUtf8(cp932Text)));
}
