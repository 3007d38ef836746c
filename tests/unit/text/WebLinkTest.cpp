#include "text/WebLink.h"

#include <gtest/gtest.h>

namespace {

using Fault = WebLink::Fault;

TEST(WebLink, TakesOnlyWellFormedHttpAndHttpsUrlsAndNamesTheFirstFault) {
  const struct {
    const char* link;
    Fault fault;
  } cases[] = {
      {"http://a.example/", Fault::kNone},
      {"https://a.example/", Fault::kNone},
      {"http://a.example", Fault::kNone},
      {"https://a.example:8443", Fault::kNone},
      {"http://127.0.0.1:80/news?id=1&p=2#top", Fault::kNone},
      {"http://[::1]:8080/", Fault::kNone},
      {"http://a.example/@user", Fault::kNone},
      {"http://a.example/%E3%81%82?q=a%20b", Fault::kNone},
      {"https://a.example/(x);y=1,z*~'!$+", Fault::kNone},
      {"", Fault::kScheme},
      {"HTTP://a.example/", Fault::kScheme},
      {"file:///etc/passwd", Fault::kScheme},
      {"javascript:x", Fault::kScheme},
      {" http://a.example/", Fault::kScheme},
      {"mailto:a@b", Fault::kScheme},
      {"c:\\windows\\calc.exe", Fault::kScheme},
      {"http://", Fault::kHost},
      {"http:///path", Fault::kHost},
      {"http://:80/", Fault::kHost},
      // Credentials, which a browser call would hand to the host.
      {"http://user:secret@a.example/", Fault::kCredentials},
      {"https://user@a.example/", Fault::kCredentials},
      {"http://a.example@b.example/", Fault::kCredentials},
      {"http://[::1@x]/", Fault::kCredentials},
      // Blanks and control characters, and what only a percent sign should bring.
      {"http://a.example/a b", Fault::kCharacter},
      {"http://a.example/\x7f", Fault::kCharacter},
      {"http://a.example/\t", Fault::kCharacter},
      {"http://a.example/\r", Fault::kCharacter},
      {"http://a.example/\nx", Fault::kCharacter},
      {"http://a.example/\"&calc", Fault::kCharacter},
      {"http://a.example/<x>", Fault::kCharacter},
      {"http://a.example/\x82\xa0", Fault::kCharacter},
      {"http://a b@c.example/", Fault::kCharacter},
      {"http://a.example/%zz", Fault::kEscape},
      {"http://a.example/%4", Fault::kEscape},
      {"http://a.example/%", Fault::kEscape},
      // A host or port that is not one.
      {"http://a_b.example/", Fault::kHost},
      {"http://[]/", Fault::kHost},
      {"http://[::1/", Fault::kHost},
      {"http://[::1]x/", Fault::kHost},
      {"http://[::g]/", Fault::kHost},
      {"http://a.example:/", Fault::kPort},
      {"http://a.example:8o/", Fault::kPort},
      {"http://a.example:123456/", Fault::kPort},
      {"http://[::1]:/", Fault::kPort},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WebLink::Check(c.link), c.fault) << c.link;
    EXPECT_EQ(WebLink::Accepts(c.link), c.fault == Fault::kNone) << c.link;
    EXPECT_EQ(WebLink::Reason(c.fault).empty(), c.fault == Fault::kNone) << c.link;
  }
}

}  // namespace
