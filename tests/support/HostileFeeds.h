#pragma once
// Hostile and broken feeds, made here rather than kept as files, read through the three readers
// with a platform's XML and code page services: each read yields bounded items or fails cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feeds/CBlogRssReader.h"
#include "feeds/CNewsRssReader.h"
#include "feeds/CTwitterRssReader.h"
#include "feeds/RssFetcher.h"
#include "support/MemoryHttpClient.h"

namespace hostile_feeds {

inline std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

inline std::string Feed(const std::string& items, const std::string& encoding = "UTF-8") {
  return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<rss version=\"2.0\"><channel>" +
         items + "</channel></rss>\n";
}

inline std::string Item(const std::string& title, const std::string& link = "http://a.example/",
                        const std::string& date = "Sun, 07 Oct 2012 08:30:00 +0900") {
  return "<item><title>" + title + "</title><link>" + link + "</link><pubDate>" + date +
         "</pubDate><category>c</category></item>";
}

class Readers {
 public:
  Readers(const XmlDocumentFactory& xml, const Codepage& codepage)
      : news_(http_, xml, codepage),
        timeline_(http_, xml, codepage, "http://feed.example/t"),
        blog_(http_, xml, codepage, "http://feed.example/b") {}

  // The items each of the three readers takes from `body`; false from any reader fails the test
  // unless `readable` is false, when every reader must fail with no item left.
  std::vector<const FeedItem*> ReadAll(const std::string& body, bool readable = true) {
    http_.body = body;
    const bool news = news_.Fetch("http://feed.example/n");
    const bool timeline = timeline_.Fetch();
    const bool blog = blog_.Fetch();
    EXPECT_EQ(news, readable) << news_.LastError();
    EXPECT_EQ(timeline, readable);
    EXPECT_EQ(blog, readable);
    EXPECT_EQ(timeline_.Items().size(), news_.Items().size());
    EXPECT_EQ(blog_.Items().size(), news_.Items().size());
    if (!readable) {
      EXPECT_TRUE(news_.Items().empty());
    }
    return news_.Items();
  }

 private:
  MemoryHttpClient http_;
  CNewsRssReader news_;
  CTwitterRssReader timeline_;
  CBlogRssReader blog_;
};

// No document type is read, so no entity is ever expanded, flat or nested, or fetched.
inline void ExpectDocumentTypesRefused(Readers& readers) {
  const std::string entity = Repeat("x", 1000);
  const std::string cases[] = {
      // A flat expansion: one entity named many times (libxml2 stops only nested ones).
      "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY e \"" + entity + "\">]><rss><channel>" +
          Item(Repeat("&e;", 50)) + "</channel></rss>",
      "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY x \"xxxxxxxx\"><!ENTITY y "
      "\"&x;&x;&x;&x;\">]><rss><channel>" +
          Item("&y;&y;") + "</channel></rss>",
      "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>"
      "<rss><channel>" +
          Item("&e;") + "</channel></rss>",
      "<?xml version=\"1.0\"?><!-- c --><!DOCTYPE rss><rss><channel>" + Item("t") +
          "</channel></rss>",
  };
  for (const std::string& body : cases) {
    SCOPED_TRACE(body.substr(0, 80));
    readers.ReadAll(body, false);
  }
}

// A Shift_JIS text cut by byte count ends in a lone lead byte: that byte is one "?" and nothing
// after it is lost, neither the rest of the text nor the tag that closes it.
inline void ExpectLoneLeadBytesRead(Readers& readers) {
  const std::string title = "\x83\x5e\x83\x43\x83\x67";  // タイト
  const std::string items = Item(title + "\x83") + Item(title + "\x83 x") +
                            Item("a", "http://a.example/\x83", "Sun, 07 Oct 2012\x83 08:30:00") +
                            Item(
                                "\x83"
                                "1");
  const std::vector<const FeedItem*> read = readers.ReadAll(Feed(items, "Shift_JIS"));
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0]->title, title + "?");
  EXPECT_EQ(read[1]->title, title + "? x");
  EXPECT_EQ(read[2]->link, "http://a.example/?");
  EXPECT_EQ(read[2]->pubDate, "Sun, 07 Oct 2012? 08:30:00");
  EXPECT_EQ(read[3]->title, "?1");
}

// What one feed can cost is bounded: each text, the number of items, and items nested in items.
inline void ExpectBoundedItems(Readers& readers) {
  const std::string a = "\xe3\x81\x82";  // あ, two bytes in code page 932
  {
    SCOPED_TRACE("long texts are cut between characters");
    const std::vector<const FeedItem*> read =
        readers.ReadAll(Feed(Item(Repeat(a, 5000)) + Item("x" + Repeat(a, 5000))));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->title, Repeat("\x82\xa0", 2048));
    EXPECT_EQ(read[1]->title, "x" + Repeat("\x82\xa0", 2047));
  }
  {
    SCOPED_TRACE("the first thousand items are taken");
    std::string items;
    for (int i = 0; i < 1005; ++i) items += Item(std::to_string(i));
    const std::vector<const FeedItem*> read = readers.ReadAll(Feed(items));
    ASSERT_EQ(read.size(), RssFetcher::kMaxItems);
    EXPECT_EQ(read.front()->title, "0");
    EXPECT_EQ(read.back()->title, "999");
  }
  {
    SCOPED_TRACE("an item takes the first element of each name inside it, nested items too");
    const std::string nested =
        Repeat("<item>", 40) + "<title>" + Repeat("t", 9000) + "</title>" + Repeat("</item>", 40);
    const std::string items =
        nested +
        "<item><item><title>inner</title></item><title>outer</title><link>l</link></item>"
        "<item><title>A</title><item><title>B</title></item></item>";
    const std::vector<const FeedItem*> read = readers.ReadAll(Feed(items));
    ASSERT_EQ(read.size(), 44u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(read[i]->title, Repeat("t", 4096)) << i;
    EXPECT_EQ(read[40]->title, "inner");
    EXPECT_EQ(read[40]->link, "l");
    EXPECT_EQ(read[41]->title, "inner");
    EXPECT_EQ(read[41]->link, "");
    EXPECT_EQ(read[42]->title, "A");
    EXPECT_EQ(read[43]->title, "B");
  }
}

inline std::string Attributes(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += " a" + std::to_string(i) + "=\"\"";
  return out;
}

// An element with more attributes than any feed gives one, a document with more attributes in
// all, or elements nested deeper than any feed nests, is refused before the parser spends time
// on it; up to the limits the feed reads as ever.
// Before this limit an element of 80,000 attributes took 16 s.
inline void ExpectWideAndDeepElementsRefused(Readers& readers) {
  const std::size_t most = RssFetcher::kMaxAttributes;
  // Two levels of the feed, an item and its title around the wrappers' depth.
  const int wrappers = RssFetcher::kMaxDepth - 4;
  const auto wrapped = [](int depth) {
    return Repeat("<x>", static_cast<std::size_t>(depth)) + Item("deep") +
           Repeat("</x>", static_cast<std::size_t>(depth));
  };
  const auto attributesInAll = [](std::size_t last) {
    const std::size_t elements = RssFetcher::kMaxAllAttributes / 50 - 1;
    return Repeat("<a" + Attributes(50) + "/>", elements) + "<b" + Attributes(last) + "/>";
  };
  struct Case {
    const char* what;
    std::string body;
    bool readable;
  } cases[] = {
      {"80,000 attributes", Feed("<item><title" + Attributes(80000) + ">t</title></item>"), false},
      {"one too many", Feed("<item" + Attributes(most + 1) + "><title>t</title></item>"), false},
      {"as many as let through", Feed("<item" + Attributes(most) + "><title>t</title></item>"),
       true},
      {"too many after an allowed many",
       Feed("<a" + Attributes(most) + "/><b" + Attributes(most + 1) + "/>" + Item("t")), false},
      {"equals signs inside values",
       Feed("<item><link href=\"" + Repeat("a=b&amp;", 100) + "\"/><title>t</title></item>"), true},
      // The rss element has one of its own.
      {"as many attributes in all as let through", Feed(attributesInAll(49) + Item("t")), true},
      {"one attribute too many in all", Feed(attributesInAll(50) + Item("t")), false},
      {"as deep as let through", Feed(wrapped(wrappers)), true},
      {"one level too deep", Feed(wrapped(wrappers + 1)), false},
      {"a million levels", Feed(Repeat("<x>", 1000000)), false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    const std::vector<const FeedItem*> read = readers.ReadAll(test.body, test.readable);
    if (test.readable) {
      ASSERT_EQ(read.size(), 1u);
    }
  }
}

// What a small gzip download can inflate to within the download cap: 8 MiB of empty elements
// (2,000,000 of them). Up to the document's element budget the items around them read as ever;
// one more and the feed is refused, the rest of the flood unparsed.
inline void ExpectElementFloodRefused(Readers& readers) {
  // The feed's own start tags: rss, channel and two items of five.
  const std::size_t own = 12;
  const auto flood = [](std::size_t elements) {
    return Feed(Item("before") + Repeat("<a/>", elements) + Item("after"));
  };
  const std::vector<const FeedItem*> read = readers.ReadAll(flood(RssFetcher::kMaxElements - own));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0]->title, "before");
  EXPECT_EQ(read[1]->title, "after");
  readers.ReadAll(flood(RssFetcher::kMaxElements - own + 1), false);
  readers.ReadAll(flood(2000000), false);
}

// The read ends once the item cap is reached and no open item can still change: what follows,
// however long or broken, is never parsed.
inline void ExpectReadEndsAtTheItemCap(Readers& readers) {
  std::string items;
  for (std::size_t i = 0; i < RssFetcher::kMaxItems; ++i) items += Item(std::to_string(i));
  const std::string broken = "<rss><channel>" + items + "<item><title>x</title></item></oops>";
  const std::vector<const FeedItem*> read = readers.ReadAll(broken);
  ASSERT_EQ(read.size(), RssFetcher::kMaxItems);
  EXPECT_EQ(read.back()->title, std::to_string(RssFetcher::kMaxItems - 1));
  // An outer item that still lacks a field keeps the read going until it closes.
  std::string titled;
  for (std::size_t i = 0; i < RssFetcher::kMaxItems; ++i) {
    titled += "<item><title>" + std::to_string(i) + "</title></item>";
  }
  const std::vector<const FeedItem*> nested =
      readers.ReadAll("<rss><channel><item>" + titled + "<link>l</link></item><oops>");
  ASSERT_EQ(nested.size(), RssFetcher::kMaxItems);
  EXPECT_EQ(nested.front()->link, "l");
  EXPECT_EQ(nested.front()->title, "0");
  readers.ReadAll("<rss><channel><item>" + titled + "<link>l</link></oops>", false);
}

// A feed in UTF-16 reads as ever; one in an encoding whose characters can hide markup is refused.
inline void ExpectEncodingsChecked(Readers& readers) {
  const auto utf16 = [](const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
      out += c;
      out += '\0';
    }
    return out;
  };
  const std::vector<const FeedItem*> read = readers.ReadAll(utf16(Feed(Item("t"), "UTF-16")));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0]->title, "t");
  readers.ReadAll(utf16(Feed("<item><title" + Attributes(80000) + ">t</title></item>", "UTF-16")),
                  false);
  readers.ReadAll(Feed(Item("t"), "ISO-2022-JP"), false);
}

// The service's own cap: white space around the text is not counted, and the cut falls between
// UTF-8 characters; the walk reports each element with its depth.
inline void ExpectCappedTextAndDepths(const XmlDocumentFactory& xml) {
  auto doc = xml.Create();
  ASSERT_TRUE(doc->Load("<r><t>\n  a\xe3\x81\x82<b>c</b> </t><dc:d xmlns:dc=\"u\"/></r>"));
  std::vector<std::string> walked;
  std::vector<XmlNode> elements;
  doc->ForEachElement([&](XmlNode element, std::string_view name, int depth) {
    walked.push_back(std::string(name) + "@" + std::to_string(depth));
    elements.push_back(element);
  });
  EXPECT_EQ(walked, (std::vector<std::string>{"r@0", "t@1", "b@2", "dc:d@1"}));
  ASSERT_EQ(elements.size(), 4u);
  const XmlNode t = elements[1];
  EXPECT_EQ(doc->Text(t),
            "a\xe3\x81\x82"
            "c");
  EXPECT_EQ(doc->Text(t, 5),
            "a\xe3\x81\x82"
            "c");
  EXPECT_EQ(doc->Text(t, 4), "a\xe3\x81\x82");
  EXPECT_EQ(doc->Text(t, 3), "a");
  EXPECT_EQ(doc->Text(t, 0), "");
}

// An Atom feed and a JSON Feed as publishers write them read alike on every port: the entry's
// alternate link resolved against xml:base, an HTML title as text, a title-less post by its text,
// dates in Japan time; a JSON document nested past the depth cap is refused.
inline void ExpectTodaysFormatsRead(Readers& readers) {
  const std::string atom =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><feed xmlns=\"http://www.w3.org/2005/Atom\" "
      "xml:base=\"http://blog.example/b/\"><title>b</title><entry>"
      "<title type=\"html\">A &lt;b&gt;&amp;amp;B&lt;/b&gt;</title>"
      "<link rel=\"enclosure\" href=\"x.jpg\"/><link rel=\"alternate\" type=\"text/plain\" "
      "href=\"t.txt\"/><link href=\"e/1?a=1&amp;b=2\"/>"
      "<published>2026-12-16T23:30:00Z</published></entry>"
      "<entry><title></title><summary type=\"html\">&lt;p&gt;no &lt;i&gt;title&lt;/i&gt;"
      "&lt;/p&gt;</summary><updated>2026-12-16T08:30:00+09:00</updated></entry></feed>";
  std::vector<const FeedItem*> read = readers.ReadAll(atom);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0]->title, "A &B");
  EXPECT_EQ(read[0]->link, "http://blog.example/b/e/1?a=1&b=2");
  EXPECT_EQ(read[0]->pubDate, "Thu, 17 Dec 2026 08:30:00 +0900");
  EXPECT_EQ(read[1]->title, "no title");
  EXPECT_EQ(read[1]->link, "");
  EXPECT_EQ(read[1]->pubDate, "Wed, 16 Dec 2026 08:30:00 +0900");

  const std::string json =
      "\xEF\xBB\xBF{\"version\":\"https://jsonfeed.org/version/1.1\",\"items\":[{\"id\":\"1\","
      "\"url\":\"https://micro.example/1\",\"content_text\":\"  two\\nlines \\u0026 more\","
      "\"date_published\":\"2026-12-17T06:02:00+00:00\",\"authors\":[{\"name\":\"n\"}]},"
      "{\"id\":\"2\",\"title\":\"titled\",\"content_html\":\"<p>x</p>\"}]}";
  read = readers.ReadAll(json);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0]->title, "two lines & more");
  EXPECT_EQ(read[0]->link, "https://micro.example/1");
  EXPECT_EQ(read[0]->pubDate, "Thu, 17 Dec 2026 15:02:00 +0900");
  EXPECT_EQ(read[1]->title, "titled");

  readers.ReadAll("{\"items\":" + std::string(100, '[') + std::string(100, ']') + "}", false);
  readers.ReadAll("{\"items\":[{\"title\":\"cut short\"}", false);
}

}  // namespace hostile_feeds
