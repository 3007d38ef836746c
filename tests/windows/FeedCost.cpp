// What reading each of the worst feeds costs the Windows services, for the measure under Wine:
//   feed_cost.exe               lists the documents' names
//   feed_cost.exe NAME [TIMES]  reads NAME TIMES times (default 3) and prints
//     "NAME cpu_ms=… resident_peak_MB=… items=… expected=…"
// cpu_ms is the fastest read's CPU time on this thread, where the reader runs; resident_peak_MB
// the process's resident high-water mark above where it stood before the first read, so each
// document is measured in a process of its own. items is -1 for a refusal; expected is what the
// Linux reader gives. The exit status is 2 for an unknown name, 1 when a read did not give the
// same as every other read of the same document.
#include <windows.h>
// After <windows.h>, which it builds on.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "feeds/CNewsRssReader.h"
#include "platform/win32/MsxmlDocument.h"
#include "platform/win32/Win32Codepage.h"
#include "support/HostileDocuments.h"
#include "support/MemoryHttpClient.h"

namespace {

double ThreadCpuMs() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  const auto ticks = [](const FILETIME& time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;  // 100 ns units
}

PROCESS_MEMORY_COUNTERS Memory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return counters;
}

}  // namespace

int main(int argc, char** argv) {
  const hostile_documents::Document* chosen = nullptr;
  for (const hostile_documents::Document& document : hostile_documents::All()) {
    if (argc < 2) std::printf("%s\n", document.name);
    if (argc >= 2 && std::strcmp(argv[1], document.name) == 0) chosen = &document;
  }
  if (argc < 2) return 0;
  if (chosen == nullptr) {
    std::fprintf(stderr, "feed_cost: no document named %s\n", argv[1]);
    return 2;
  }
  const int times = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 3;

  MemoryHttpClient http(chosen->make());
  MsxmlDocumentFactory xml;
  Win32Codepage codepage;
  CNewsRssReader reader(http, xml, codepage);
  const HttpResponse response = http.Get("http://feed.example/");
  const SIZE_T before = Memory().WorkingSetSize;
  double fastest = 0;
  long first = 0;
  bool same = true;
  for (int i = 0; i < times; ++i) {
    const double start = ThreadCpuMs();
    const bool read = reader.Load(response);
    const double spent = ThreadCpuMs() - start;
    const long items = read ? static_cast<long>(reader.Items().size()) : -1;
    if (i == 0) first = items;
    same = same && items == first;
    fastest = i == 0 ? spent : std::min(fastest, spent);
  }
  const SIZE_T peak = Memory().PeakWorkingSetSize;
  std::printf("%s cpu_ms=%.1f resident_peak_MB=%.2f items=%ld expected=%ld\n", chosen->name,
              fastest, peak > before ? static_cast<double>(peak - before) / 1e6 : 0.0, first,
              chosen->expected);
  return same ? 0 : 1;
}
