#include "newsd/http/HttpServer.h"

// The only file that sees the network library: its headers take long to compile.
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "newsd/http/HttpResponseBytes.h"
#include "newsd/http/WorkerPool.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Parser = http::request_parser<http::string_body>;
// Each connection on a strand of its own, named by its type: the type-erased executor the
// library uses by default cost more per request than the parsing did.
using Strand = asio::strand<asio::io_context::executor_type>;
using Socket = tcp::socket::rebind_executor<Strand>::other;
using Stream = beast::basic_stream<tcp, Strand>;

// Bytes asked of the socket while a kept-alive connection waits for its next request.
constexpr std::size_t kFirstRead = 1024;
// How long a refused connection's remaining bytes are read and dropped, so that the client sees
// the refusal instead of a reset.
constexpr auto kDrainTime = std::chrono::seconds(2);
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

void SetLimits(Parser& parser, const HttpServerLimits& limits) {
  parser.header_limit(
      static_cast<std::uint32_t>(std::min<std::size_t>(limits.headerBytes, UINT32_MAX)));
  parser.body_limit(limits.bodyBytes);
}

// The status a request that could not be read is refused with; 0 when the connection just
// ended or failed, and there is nobody to tell.
int RefusalStatus(const beast::error_code& error) {
  if (error.category() != http::make_error_code(http::error::end_of_stream).category()) return 0;
  if (error == http::error::end_of_stream || error == http::error::partial_message) return 0;
  if (error == http::error::header_limit || error == http::error::buffer_overflow) return 431;
  if (error == http::error::body_limit) return 413;
  // Conflicting or malformed framing among them: a proxy in front may have read this request
  // differently, so it is refused rather than guessed.
  return 400;
}

HttpServerRequest ToRequest(http::request<http::string_body>&& message, const std::string& peer) {
  HttpServerRequest request;
  request.method = std::string(message.method_string());
  request.SetTarget(std::string(message.target()));
  for (const auto& field : message) {
    request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  }
  request.body = std::move(message.body());
  request.remote_addr = peer;
  return request;
}

HttpServerResponse Refusal(int status) {
  HttpServerResponse response;
  response.status = status;
  response.set_content(status == 413   ? "request body too large\n"
                       : status == 431 ? "request header too large\n"
                                       : "bad request\n",
                       "text/plain; charset=UTF-8");
  return response;
}

// What every connection shares: the limits, the handler, and the count of connections.
struct Shared {
  HttpServerLimits limits;
  HttpServer::Handler handler;
  HttpServer::QuickHandler quick;
  HttpServer::Log log;
  WorkerPool* pool = nullptr;
  std::atomic<bool> stopping{false};
  // Connections between a request's first byte and the end of its answer, which a stop lets
  // finish.
  std::atomic<int> busy{0};

  std::mutex mutex;
  std::size_t open = 0;
  std::unordered_map<std::string, std::size_t> perAddress;
  std::size_t turnedAway = 0;
  std::chrono::steady_clock::time_point lastTold{};

  bool Admit(const std::string& address) {
    std::lock_guard lock(mutex);
    std::size_t& mine = perAddress[address];
    if (open < limits.maxConnections && mine < limits.maxConnectionsPerAddress) {
      ++open;
      ++mine;
      return true;
    }
    if (mine == 0) perAddress.erase(address);
    // Told at most every ten seconds: a flood must not become a flood of log lines.
    ++turnedAway;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastTold >= std::chrono::seconds(10)) {
      log("turned away " + std::to_string(turnedAway) + " connection(s) over the limit (" +
          std::to_string(limits.maxConnections) + " in all, " +
          std::to_string(limits.maxConnectionsPerAddress) + " from one address), the last from " +
          address);
      turnedAway = 0;
      lastTold = now;
    }
    return false;
  }

  void Leave(const std::string& address) {
    std::lock_guard lock(mutex);
    --open;
    const auto found = perAddress.find(address);
    if (found != perAddress.end() && --found->second == 0) perAddress.erase(found);
  }
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(Socket socket, std::shared_ptr<Shared> shared, std::string peer)
      : stream_(std::move(socket)),
        shared_(std::move(shared)),
        peer_(std::move(peer)),
        buffer_(shared_->limits.headerBytes + kFirstRead) {}
  ~Session() {
    Busy(false);
    shared_->Leave(peer_);
  }

  // A new connection must start its request within the receive time.
  void Start() { WaitForRequest(shared_->limits.receiveTime); }

 private:
  void Busy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) {
      ++shared_->busy;
    } else {
      --shared_->busy;
    }
  }

  void WaitForRequest(std::chrono::milliseconds wait) {
    Busy(false);
    if (shared_->stopping) return Close();
    // A pipelined request is already here.
    if (buffer_.size() > 0) return ReadRequest();
    // An idle connection keeps no buffer, so that many of them cost little.
    buffer_.shrink_to_fit();
    stream_.expires_after(wait);
    stream_.async_read_some(buffer_.prepare(kFirstRead),
                            [self = shared_from_this()](beast::error_code error, std::size_t n) {
                              if (error || self->shared_->stopping) return self->Close();
                              self->buffer_.commit(n);
                              self->ReadRequest();
                            });
  }

  void ReadRequest() {
    Busy(true);
    parser_.emplace();
    SetLimits(*parser_, shared_->limits);
    stream_.expires_after(shared_->limits.receiveTime);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              self->OnHeader(error);
                            });
  }

  void OnHeader(const beast::error_code& error) {
    if (error || parser_->is_done()) return OnRead(error);
    // A client that asks first (as curl does for larger posts) would otherwise wait a second.
    const auto expect = parser_->get()[http::field::expect];
    if (parser_->get().version() == 11 && beast::iequals(expect, "100-continue")) {
      asio::async_write(stream_, asio::buffer(kContinue),
                        [self = shared_from_this()](beast::error_code written, std::size_t) {
                          if (written) return self->Close();
                          self->ReadBody();
                        });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
  }

  void OnRead(const beast::error_code& error) {
    if (error) {
      const int status = RefusalStatus(error);
      if (status == 0) return Close();
      return Refuse(status);
    }
    auto message = parser_->release();
    parser_.reset();
    version_ = message.version();
    head_ = message.method() == http::verb::head;
    keepAlive_ = message.keep_alive();
    auto request = ToRequest(std::move(message), peer_);
    if (shared_->quick) {
      // Most requests are for a feed already rendered: passing them to a worker and back would
      // cost more than answering them.
      HttpServerResponse response;
      if (shared_->quick(request, response)) return Write(std::move(response));
    }
    shared_->pool->Enqueue([self = shared_from_this(), request = std::move(request)]() mutable {
      auto response = std::make_shared<HttpServerResponse>();
      self->shared_->handler(request, *response);
      asio::post(self->stream_.get_executor(),
                 [self, response] { self->Write(std::move(*response)); });
    });
  }

  void Write(HttpServerResponse&& response) {
    keepAlive_ = keepAlive_ && !shared_->stopping;
    out_ = HttpResponseBytes::Of(std::move(response), version_, head_, keepAlive_);
    stream_.expires_after(shared_->limits.receiveTime);
    asio::async_write(stream_, OutBuffers(),
                      [self = shared_from_this()](beast::error_code error, std::size_t) {
                        if (error || !self->keepAlive_) return self->Close();
                        self->out_ = {};
                        self->WaitForRequest(self->shared_->limits.keepAliveIdle);
                      });
  }

  std::array<asio::const_buffer, 2> OutBuffers() const {
    return {asio::buffer(out_.head), asio::buffer(out_.body)};
  }

  void Refuse(int status) {
    Busy(false);
    out_ = HttpResponseBytes::Of(Refusal(status), 11, false, false);
    stream_.expires_after(shared_->limits.receiveTime);
    asio::async_write(stream_, OutBuffers(),
                      [self = shared_from_this()](beast::error_code error, std::size_t) {
                        if (error) return self->Close();
                        beast::error_code ignored;
                        self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                        self->stream_.expires_after(kDrainTime);
                        self->Drain();
                      });
  }

  void Drain() {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(kFirstRead),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (error) return self->Close();
                              self->Drain();
                            });
  }

  void Close() {
    Busy(false);
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  Stream stream_;
  std::shared_ptr<Shared> shared_;
  const std::string peer_;
  beast::flat_buffer buffer_;
  std::optional<Parser> parser_;
  HttpResponseBytes out_;
  unsigned version_ = 11;
  bool head_ = false;
  bool keepAlive_ = false;
  bool busy_ = false;
};

}  // namespace

struct HttpServer::Impl {
  Impl(const HttpServerLimits& limits, Handler handler, Log log, QuickHandler quick)
      : shared(std::make_shared<Shared>()),
        pool(limits.workers),
        acceptor(asio::make_strand(io)),
        retry(acceptor.get_executor()) {
    shared->limits = limits;
    shared->handler = std::move(handler);
    shared->quick = std::move(quick);
    shared->log = std::move(log);
    shared->pool = &pool;
  }

  void Accept() {
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code error, Socket socket) {
      if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
      if (error) {
        // Out of descriptors most likely: wait for connections to end rather
        // than spin.
        shared->log("cannot accept a connection: " + error.message());
        retry.expires_after(std::chrono::milliseconds(100));
        retry.async_wait([this](beast::error_code waited) {
          if (!waited) Accept();
        });
        return;
      }
      beast::error_code unknown;
      const auto endpoint = socket.remote_endpoint(unknown);
      if (!unknown) {
        const std::string peer = endpoint.address().to_string();
        if (shared->Admit(peer)) {
          beast::error_code ignored;
          // Small answers go out at once instead of waiting for the last
          // segment's acknowledgement.
          socket.set_option(tcp::no_delay(true), ignored);
          std::make_shared<Session>(std::move(socket), shared, peer)->Start();
        }
      }
      Accept();
    });
  }

  asio::io_context io;
  // A request on a worker leaves its connection with nothing pending on the loop; without this
  // the loop would end there once the acceptor is closed, and the answer never go out.
  asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
  std::shared_ptr<Shared> shared;
  WorkerPool pool;
  tcp::acceptor acceptor;
  asio::steady_timer retry;
  std::vector<std::thread> threads;
  bool stopped = false;
};

HttpServer::HttpServer(const std::string& host, int port, const HttpServerLimits& limits,
                       Handler handler, Log log, QuickHandler quick)
    : impl_(std::make_unique<Impl>(limits, std::move(handler), std::move(log), std::move(quick))) {
  const std::string where = host + ":" + std::to_string(port);
  try {
    tcp::resolver resolver(impl_->io);
    const auto found = resolver.resolve(host, std::to_string(port),
                                        tcp::resolver::numeric_service | tcp::resolver::passive);
    if (found.empty()) throw std::runtime_error("no address");
    const tcp::endpoint endpoint = found.begin()->endpoint();
    tcp::acceptor& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol());
    // Not SO_REUSEPORT: a second server on a busy port must fail, not take half the requests.
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(asio::socket_base::max_listen_connections);
    port_ = acceptor.local_endpoint().port();
  } catch (const std::exception& error) {
    throw std::runtime_error("cannot listen on " + where + ": " + error.what());
  }
  impl_->Accept();
  for (std::size_t i = 0; i < std::max<std::size_t>(limits.ioThreads, 1); ++i) {
    impl_->threads.emplace_back([this] { impl_->io.run(); });
  }
}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Stop() {
  if (impl_->stopped) return;
  impl_->stopped = true;
  impl_->shared->stopping = true;
  std::promise<void> closed;
  asio::post(impl_->acceptor.get_executor(), [this, &closed] {
    beast::error_code ignored;
    impl_->acceptor.close(ignored);
    impl_->retry.cancel();
    closed.set_value();
  });
  closed.get_future().wait();
  const auto deadline = std::chrono::steady_clock::now() + impl_->shared->limits.receiveTime;
  while (impl_->shared->busy > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  impl_->io.stop();
  for (std::thread& thread : impl_->threads) thread.join();
}

std::string HttpServer::Exchange(const std::string& bytes, const std::string& peer,
                                 const HttpServerLimits& limits, const Handler& handler,
                                 const QuickHandler& quick) {
  std::string sent;
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    Parser parser;
    SetLimits(parser, limits);
    parser.eager(true);
    beast::error_code error;
    while (!parser.is_done() && offset < bytes.size()) {
      const std::size_t used =
          parser.put(asio::buffer(bytes.data() + offset, bytes.size() - offset), error);
      offset += used;
      if (error == http::error::need_more) {
        error = {};
        if (used == 0) break;
      } else if (error) {
        break;
      }
    }
    if (!error && !parser.is_done()) parser.put_eof(error);
    if (error) {
      const int status = RefusalStatus(error);
      if (status != 0) {
        const auto refusal = HttpResponseBytes::Of(Refusal(status), 11, false, false);
        sent += refusal.head + refusal.body;
      }
      return sent;
    }
    auto message = parser.release();
    const unsigned version = message.version();
    const bool head = message.method() == http::verb::head;
    const bool keepAlive = message.keep_alive();
    const HttpServerRequest request = ToRequest(std::move(message), peer);
    HttpServerResponse response;
    if (!quick || !quick(request, response)) handler(request, response);
    const auto answer = HttpResponseBytes::Of(std::move(response), version, head, keepAlive);
    sent += answer.head + answer.body;
    if (!keepAlive) break;
  }
  return sent;
}
