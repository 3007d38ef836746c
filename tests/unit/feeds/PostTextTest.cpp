/*
 * Runs tables of inputs through the string functions that turn markup into plain text, shorten it,
 * resolve references against a base address and find the feed a page's head names. The tests share
 * no fixture, and a failing table row prints its input to show which one broke. The discovery rows
 * also depend on reference resolving and entity decoding, because they expect absolute addresses
 * with `&amp;` already turned into `&`.
 */
#include "feeds/PostText.h"

#include <gtest/gtest.h>

#include "feeds/FeedDiscovery.h"
#include "feeds/RelativeUrl.h"

namespace {

// Paragraph and line breaks turn into a space, while inline tags vanish without one, so the comma
// stays against "link". Runs of white space, no-break spaces included, shrink to one and the ends
// are trimmed. Unknown or malformed entities stay as written, but code points that are no
// character (0 and a surrogate) become U+FFFD.
TEST(MarkupText, ShowsWhatAReaderSees) {
  struct Case {
    const char* html;
    const char* text;
  } cases[] = {
      {"<p>Hello</p><p>world</p>", "Hello world"},
      {"<p>line<br>next<br/>last</p>", "line next last"},
      {"a <a href=\"x\">link</a>, <b>bold</b>!", "a link, bold!"},
      {"  spaced \n\n\t out  ", "spaced out"},
      {"&lt;tag&gt; &amp; &quot;q&quot; &#34;&#x41;&#38;", "<tag> & \"q\" \"A&"},
      {"\xE3\x81\x82&nbsp;&nbsp;\xE3\x81\x84", "\xE3\x81\x82 \xE3\x81\x84"},
      {"&#x1F600;", "\xF0\x9F\x98\x80"},
      {"&unknown; & alone &#xZZ;", "&unknown; & alone &#xZZ;"},
      {"1 < 2 and <!-- hidden --> 3 > 2", "1 < 2 and 3 > 2"},
      {"<p>unclosed <b", "unclosed"},
      {"&#0;&#xD800;", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(MarkupText(c.html), c.text) << c.html;
}

TEST(CutWithEllipsis, CutsBetweenCharacters) {
  EXPECT_EQ(CutWithEllipsis("short", 5), "short");
  // The limit counts the ellipsis: at 5, four characters of "longer" stay and the mark is the
  // fifth.
  EXPECT_EQ(CutWithEllipsis("longer", 5), "long\xE2\x80\xA6");
  // Three characters would fit, "ab ", but the space before the mark is dropped.
  EXPECT_EQ(CutWithEllipsis("ab cdef", 4), "ab\xE2\x80\xA6");
  // Three-byte characters stay whole.
  EXPECT_EQ(CutWithEllipsis("\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86", 2), "\xE3\x81\x82\xE2\x80\xA6");
}

// A relative path replaces the base's last segment, so `g` lands in /b/c/, whereas `?y` keeps
// `d;p` and `#s` keeps the query too. Surplus `..` steps stop at the root. An empty reference
// gives an empty result, and a base without a scheme leaves the reference as it was.
TEST(ResolveUrl, ResolvesAsRfc3986) {
  struct Case {
    const char* base;
    const char* reference;
    const char* resolved;
  } cases[] = {
      {"http://a/b/c/d;p?q", "g", "http://a/b/c/g"},
      {"http://a/b/c/d;p?q", "./g", "http://a/b/c/g"},
      {"http://a/b/c/d;p?q", "g/", "http://a/b/c/g/"},
      {"http://a/b/c/d;p?q", "/g", "http://a/g"},
      {"http://a/b/c/d;p?q", "//g", "http://g"},
      {"http://a/b/c/d;p?q", "?y", "http://a/b/c/d;p?y"},
      {"http://a/b/c/d;p?q", "g?y#s", "http://a/b/c/g?y#s"},
      {"http://a/b/c/d;p?q", "#s", "http://a/b/c/d;p?q#s"},
      {"http://a/b/c/d;p?q", "..", "http://a/b/"},
      {"http://a/b/c/d;p?q", "../../g", "http://a/g"},
      {"http://a/b/c/d;p?q", "../../../g", "http://a/g"},
      {"https://blog.example", "entry/1", "https://blog.example/entry/1"},
      {"http://a/b", "https://other.example/x", "https://other.example/x"},
      {"http://a/b", "", ""},
      {"", "/entry/1", "/entry/1"},
      {"feed.xml", "/entry/1", "/entry/1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveUrl(c.base, c.reference), c.resolved) << c.base << " + " << c.reference;
  }
}

TEST(FeedDiscovery, FindsTheFirstFeedThePageHeadNames) {
  struct Case {
    const char* html;
    const char* feed;
  } cases[] = {
      {R"(<!DOCTYPE html><html><head><link rel="stylesheet" href="/s.css">
          <link rel="alternate" type="application/atom+xml" title="Feed" href="/feed">
          <link rel="alternate" type="application/rss+xml" href="/rss"></head></html>)",
       "https://someone.blog.example/feed"},
      {R"(<html><head><LINK REL='Alternate Home' TYPE='application/feed+json' HREF='f.json?a=1&amp;b=2'/>)",
       "https://someone.blog.example/entry/f.json?a=1&b=2"},
      {R"(<html><head><link href=https://other.example/rss type=application/rss+xml rel=alternate>)",
       "https://other.example/rss"},
      // Not a feed type, not an alternate, or only in the body: none.
      {R"(<html><head><link rel="alternate" type="text/html" href="/ja"></head></html>)", ""},
      {R"(<html><head><link rel="icon" type="application/rss+xml" href="/x"></head></html>)", ""},
      {R"(<html><head></head><body><link rel="alternate" type="application/rss+xml" href="/x">)",
       ""},
      {R"(<html><head><linkx rel="alternate" type="application/rss+xml" href="/x"></head>)", ""},
  };
  for (const auto& c : cases) {
    // The page's own address is the base: `f.json` lands beside `1` under /entry/, while `/feed`
    // starts at the host's root.
    EXPECT_EQ(FindFeedLink(c.html, "https://someone.blog.example/entry/1"), c.feed) << c.html;
  }
  EXPECT_TRUE(LooksLikeHtmlPage("\xEF\xBB\xBF\n<!doctype HTML><html>"));
  // An XML declaration settles nothing by itself; the root element after it decides, `html` here
  // and `rss` on the next line.
  EXPECT_TRUE(LooksLikeHtmlPage("<?xml version=\"1.0\"?>\n<html xmlns=\"x\">"));
  EXPECT_FALSE(LooksLikeHtmlPage("<?xml version=\"1.0\"?><rss><channel>"));
  EXPECT_FALSE(LooksLikeHtmlPage("{\"version\":\"https://jsonfeed.org/version/1.1\"}"));
}

}  // namespace
