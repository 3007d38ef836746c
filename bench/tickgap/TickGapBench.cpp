// The longest gap between two 33 ms ticks on the Qt port's event loop while one feed check runs,
// from the tick that starts it until its items are in place (or it has failed). "Waiting" reads
// inside the tick, as the program did before its reads left the user-interface thread; "Worker"
// downloads and reads the feed into items on a worker thread, as the program does, and takes the
// items up when the port hands them back. Besides a normal feed, a slow and a silent server, the
// worst feeds within the download cap: 8 MiB of Shift_JIS, 100,000 items, an element of 80,000
// attributes and 8 MiB of empty elements sent gzipped. Reported as the iteration time (manual
// time), in milliseconds.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <zlib.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "feeds/CNewsRssReader.h"
#include "feeds/ConditionalGetClient.h"
#include "feeds/WorkerHttpClient.h"
#include "platform/posix/CurlHttpClient.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "platform/qt/QtPort.h"

namespace {

constexpr int kTickMs = 33;

std::string Feed() {
  std::string items;
  for (int i = 0; i < 20; ++i) {
    items += "<item><title>notice " + std::to_string(i) +
             "</title><link>http://example.com/</link><pubDate>Mon, 8 Oct 2012 10:00:00 "
             "+0900</pubDate><category>news</category></item>";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>" + items +
         "</channel></rss>";
}

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

std::string Rss(const std::string& items, const std::string& encoding = "UTF-8") {
  return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?><rss version=\"2.0\"><channel>" +
         items + "</channel></rss>";
}

std::string Attributes(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += " a" + std::to_string(i) + "=\"\"";
  return out;
}

std::string Gzip(const std::string& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size())) + 32;
  std::string out(size, '\0');
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// The hostile feeds, each just within the 8 MiB download cap.
struct HostileFeeds {
  std::string shiftJis =
      Rss(Repeat("<item><title>" + Repeat("\x82\xa0", 4000) + "\x83</title></item>", 1000),
          "Shift_JIS");
  std::string manyItems =
      Rss(Repeat("<item><title>t</title><link>http://a.example/</link></item>", 100000));
  std::string attributes = Rss("<item><title" + Attributes(80000) + ">t</title></item>");
  std::string elementFlood = Gzip(Rss(Repeat("<a/>", 2000000) + "<item><title>t</title></item>"));
};

const HostileFeeds& Hostile() {
  static const HostileFeeds feeds;
  return feeds;
}

// /normal answers at once; /slow sends 1 KB a second; /never keeps the connection and says
// nothing until the server stops.
class FeedServer {
 public:
  FeedServer() {
    server_.Get("/normal", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(Feed(), "application/rss+xml");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("application/rss+xml",
                                            [this](std::size_t, httplib::DataSink& sink) {
                                              if (stopping_) return false;
                                              std::this_thread::sleep_for(std::chrono::seconds(1));
                                              const std::string kilobyte(1024, ' ');
                                              return sink.write(kilobyte.data(), kilobyte.size());
                                            });
    });
    server_.Get("/never", [this](const httplib::Request&, httplib::Response&) {
      while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    const auto serve = [this](const char* path, const std::string& body, bool gzipped) {
      server_.Get(path, [&body, gzipped](const httplib::Request&, httplib::Response& response) {
        if (gzipped) response.set_header("Content-Encoding", "gzip");
        response.set_content(body, "application/rss+xml");
      });
    };
    serve("/shiftjis", Hostile().shiftJis, false);
    serve("/items", Hostile().manyItems, false);
    serve("/attributes", Hostile().attributes, false);
    serve("/flood", Hostile().elementFlood, true);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FeedServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
  std::thread thread_;
};

struct QtApp {
  QtApp() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app = std::make_unique<QApplication>(argc, argv);
  }
  int argc = 1;
  char name[16] = "bench_tick_gap";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> app;
};

QtApp& TheQt() {
  static QtApp qt;
  return qt;
}

// Runs the 33 ms tick on the Qt event loop; the first tick starts the check, and the loop ends
// one tick after the items are in place. Returns the longest gap between two ticks, in ms.
// How a check reads: inside the tick; downloading on a worker and reading the feed on the
// user-interface thread (as the program did before its reads left that thread whole); or both on
// the worker.
enum class Mode { kWaiting, kParseOnUi, kWorker };

double LongestGap(const std::string& url, Mode mode) {
  TheQt();
  IconvCodepage codepage;
  LibxmlDocumentFactory xml;
  CurlHttpClient transport;
  ConditionalGetClient polite(transport);
  QtPort port(codepage);
  WorkerHttpClient reads(polite,
                         [&port](WorkerHttpClient::Task task) { port.PostTask(std::move(task)); });
  CNewsRssReader reader(polite, xml, codepage);

  QEventLoop loop;
  QElapsedTimer clock;
  qint64 last = -1;
  qint64 longest = 0;
  bool started = false;
  bool done = false;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    if (last >= 0) longest = std::max(longest, now - last);
    last = now;
    if (done) {
      loop.quit();
      return;
    }
    if (started) return;
    started = true;
    if (mode == Mode::kWaiting) {
      reader.Fetch(url);
      done = true;
      return;
    }
    HttpRequest request;
    request.url = url;
    if (mode == Mode::kParseOnUi) {
      reads.Start(request, [&](HttpResponse response) {
        reader.Load(response);
        done = true;
      });
      return;
    }
    reads.StartWork(request, [&](HttpResponse response, const std::atomic<bool>& cancelled) {
      auto read = std::make_shared<RssFetcher::Result>(reader.Parse(response, &cancelled));
      return AsyncHttpClient::Task([&, read] {
        reader.Adopt(std::move(*read));
        done = true;
      });
    });
  });
  clock.start();
  tick.start(kTickMs);
  loop.exec();
  return static_cast<double>(longest);
}

void TickGap(benchmark::State& state, const char* path, Mode mode) {
  FeedServer server;
  for (auto _ : state) {
    const double gapMs = LongestGap(server.Url(path), mode);
    state.SetIterationTime(gapMs / 1000.0);
    state.counters["longest_gap_ms"] = gapMs;
  }
}

}  // namespace

// A never-answering and a 1 KB/s server hold a waiting read up to the 15 s deadline: one
// iteration each is enough to see it.
BENCHMARK_CAPTURE(TickGap, WaitingNeverAnswers, "/never", Mode::kWaiting)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TickGap, WaitingSlow1KBps, "/slow", Mode::kWaiting)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TickGap, WaitingNormal, "/normal", Mode::kWaiting)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TickGap, WorkerNeverAnswers, "/never", Mode::kWorker)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TickGap, WorkerSlow1KBps, "/slow", Mode::kWorker)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TickGap, WorkerNormal, "/normal", Mode::kWorker)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TickGap, ParseOnUiShiftJis8MiB, "/shiftjis", Mode::kParseOnUi)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TickGap, WorkerShiftJis8MiB, "/shiftjis", Mode::kWorker)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TickGap, WorkerHundredThousandItems, "/items", Mode::kWorker)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TickGap, WorkerEightyThousandAttributes, "/attributes", Mode::kWorker)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TickGap, WorkerGzippedElementFlood, "/flood", Mode::kWorker)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
