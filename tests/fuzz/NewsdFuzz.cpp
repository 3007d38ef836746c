// Any bytes as what one connection sends mobbit-newsd, read and handled as the server would: it
// stores an answer only for each post to its script that it answers with 200, and nothing
// else at all (the console is off without a password).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "fuzz/NewsdHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Newsd newsd;
  if (newsd.store->answers > 1000) newsd.store->Renew();
  const int writes = newsd.store->writes;
  const int answers = newsd.store->answers;

  const auto exchange = newsd.Send(std::string(reinterpret_cast<const char*>(data), size));
  // A connection that ends before its request line is closed without an answer.
  FUZZ_CHECK(exchange.response.empty() || (exchange.status >= 200 && exchange.status <= 599),
             "an answer without a status");
  const int stored = newsd.store->answers - answers;
  FUZZ_CHECK(newsd.store->writes - writes == stored, "a request changed the store otherwise");
  FUZZ_CHECK(stored == exchange.answered, "stored without saying so, or said so without storing");
  return 0;
}
