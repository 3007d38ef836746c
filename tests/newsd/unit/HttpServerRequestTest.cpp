/*
 * Checks how a request's target is split into a path and decoded query values, and how its header
 * lines are looked up, on requests filled in by hand with no server running. SetTarget has to come
 * before the path and the parameters are read, while header lookups work on the list of name and
 * value pairs as assigned.
 */
#include "newsd/http/HttpServerRequest.h"

#include <gtest/gtest.h>

TEST(HttpServerRequest, SplitsTheTargetAndDecodesTheQuery) {
  struct Case {
    const char* target;
    const char* path;
    const char* name;
    const char* value;
  };
  // The query is split at & and = before it is decoded, so x%3Dy%26z stays one value, x=y&z. Names
  // are decoded too: %74ext is text. A missing name reads as empty, and the first of two equal
  // names wins.
  const Case cases[] = {
      {"/a/b", "/a/b", "mode", ""},
      {"/s?mode=rss", "/s", "mode", "rss"},
      {"/s?text=%E5%9B%9E+%e7%ad%94", "/s", "text", "\xE5\x9B\x9E \xe7\xad\x94"},
      // Broken escapes stay as sent rather than dropping the value.
      {"/s?text=100%&x=%4", "/s", "text", "100%"},
      {"/s?x=%4", "/s", "x", "%4"},
      {"/s?a=1&&text=&b", "/s", "text", ""},
      {"/s?%74ext=x%3Dy%26z", "/s", "text", "x=y&z"},
      {"/s?text=first&text=second", "/s", "text", "first"},
  };
  for (const Case& c : cases) {
    HttpServerRequest request;
    request.SetTarget(c.target);
    EXPECT_EQ(request.target, c.target);
    EXPECT_EQ(request.path, c.path) << c.target;
    EXPECT_EQ(request.get_param_value(c.name), c.value) << c.target;
  }
  HttpServerRequest request;
  request.SetTarget("/s?b&a=");
  // A name counts as present even with no value or no equals sign, which the empty string from
  // get_param_value cannot tell.
  EXPECT_TRUE(request.has_param("a"));
  EXPECT_TRUE(request.has_param("b"));
  EXPECT_FALSE(request.has_param("c"));
}

TEST(HttpServerRequest, FindsHeadersWithoutCase) {
  HttpServerRequest request;
  request.headers = {{"Accept-Encoding", "gzip"}, {"cookie", "a=1"}, {"COOKIE", "b=2"}};
  EXPECT_EQ(request.get_header_value("accept-encoding"), "gzip");
  EXPECT_EQ(request.get_header_value("Cookie"), "a=1");
  // A header sent twice: each line in the order sent, as a proxy's hops are read.
  EXPECT_EQ(request.get_header_value_count("cookie"), 2u);
  EXPECT_EQ(request.get_header_value("cookie", 1), "b=2");
  // Two lines match, so index 2 is past the end and gives an empty string.
  EXPECT_EQ(request.get_header_value("cookie", 2), "");
  EXPECT_EQ(request.get_header_value("If-None-Match"), "");
  EXPECT_FALSE(request.has_header("If-None-Match"));
}
