#include "feeds/PostText.h"

#include <gtest/gtest.h>

#include "feeds/RelativeUrl.h"

namespace {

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
  EXPECT_EQ(CutWithEllipsis("longer", 5), "long\xE2\x80\xA6");
  EXPECT_EQ(CutWithEllipsis("ab cdef", 4), "ab\xE2\x80\xA6");
  // Three-byte characters stay whole.
  EXPECT_EQ(CutWithEllipsis("\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86", 2), "\xE3\x81\x82\xE2\x80\xA6");
}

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

}  // namespace
