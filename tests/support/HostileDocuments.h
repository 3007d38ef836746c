#pragma once
// The worst feeds we know of, each within the 8 MiB download cap, with what the news reader must
// make of them: a number of items, or a refusal. Shared by the Linux benchmark and the Windows
// cost measure, so that both ports are measured on the same bytes.
#include <cstddef>
#include <string>
#include <vector>

#include "feeds/RssFetcher.h"

namespace hostile_documents {

// What reading a document must give: a refusal, or this many items.
constexpr long kRefused = -1;

struct Document {
  const char* name;
  std::string (*make)();  // Made when measured: most are 8 MiB.
  long expected;
};

inline std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

inline std::string Rss(const std::string& items, const std::string& encoding = "UTF-8",
                       const std::string& doctype = "") {
  return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n" + doctype +
         "<rss version=\"2.0\"><channel>" + items + "</channel></rss>\n";
}

inline std::string Attributes(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += " a" + std::to_string(i) + "=\"\"";
  return out;
}

// One entity of 10,000 characters named 100,000 times in one title: a gigabyte once expanded.
inline std::string FlatEntityExpansion() {
  const std::string doctype = "<!DOCTYPE rss [<!ENTITY e \"" + std::string(10000, 'x') + "\">]>\n";
  return Rss("<item><title>" + Repeat("&e;", 100000) + "</title></item>", "UTF-8", doctype);
}

// 60 items nested around one title of 4 MiB: every item takes that title.
inline std::string NestedItemsAroundAHugeTitle() {
  return Rss(Repeat("<item>", 60) + "<title>" + std::string(4 << 20, 't') + "</title>" +
             Repeat("</item>", 60));
}

// A title of 1,000,000 Japanese characters (3 MB of UTF-8).
inline std::string MillionCharacterTitle() {
  return Rss("<item><title>" + Repeat("\xe3\x81\x82", 1000000) + "</title></item>");
}

// A Shift_JIS feed of almost 8 MiB: 1,000 Japanese titles of 4,000 characters, each cut by byte
// count in the middle of a character. The whole document goes through the code page conversion,
// and every title is cut to 4 KiB.
inline std::string ShiftJisFeedOfEightMegabytes() {
  const std::string item = "<item><title>" + Repeat("\x82\xa0", 4000) + "\x83</title></item>";
  return Rss(Repeat(item, 1000), "Shift_JIS");
}

// More items than anyone reads: 100,000 small ones.
inline std::string HundredThousandItems() {
  return Rss(Repeat("<item><title>t</title><link>http://a.example/</link></item>", 100000));
}

// One element of 80,000 attributes (0.87 MB).
inline std::string EightyThousandAttributes() {
  return Rss("<item><title" + Attributes(80000) + ">t</title></item>");
}

// Elements of as many attributes as are let through, 8 MiB of them: past the document's
// attribute budget.
inline std::string EightMegabytesOfManyAttributeElements() {
  const std::string element = "<x" + Attributes(RssFetcher::kMaxAttributes) + "/>";
  return Rss(Repeat(element, (8u << 20) / element.size() - 1) + "<item><title>t</title></item>");
}

// Elements of as many attributes as are let through, as many as the attribute budget lets
// through, then text outside any item up to 8 MiB: the dearest document of attributes that still
// reads.
inline std::string AttributeBudgetThenText() {
  const std::string element = "<x" + Attributes(RssFetcher::kMaxAttributes) + "/>";
  // The rss element has one attribute of its own.
  const std::size_t elements = (RssFetcher::kMaxAllAttributes - 1) / RssFetcher::kMaxAttributes;
  const std::string elementsPart = Repeat(element, elements);
  return Rss(elementsPart + "<y>" + std::string((8u << 20) - elementsPart.size(), 'y') +
             "</y><item><title>t</title></item>");
}

// 8 MiB of empty elements: what 8 KB of gzip becomes once the transport inflates it.
inline std::string EightMegabytesOfEmptyElements() {
  return Rss(Repeat("<a/>", 2000000) + "<item><title>t</title></item>");
}

// As many empty elements as the element budget lets through, then 8 MiB of text outside any
// item: the dearest document of elements that still reads.
inline std::string ElementBudgetThenText() {
  return Rss(Repeat("<a/>", RssFetcher::kMaxElements - 5) + "<x>" +
             std::string((8u << 20) - 4 * RssFetcher::kMaxElements, 'x') +
             "</x><item><title>t</title></item>");
}

// A comment of 8 MiB before the items: no feed's markup is that long.
inline std::string EightMegabyteComment() {
  return Rss("<!--" + std::string(8u << 20, 'c') + "--><item><title>t</title></item>");
}

// An attribute value of 8 MiB.
inline std::string EightMegabyteAttributeValue() {
  return Rss("<item><title v=\"" + std::string(8u << 20, 'v') + "\">t</title></item>");
}

// The longest markup that still reads: comments and attribute values of almost a megabyte, up to
// 8 MiB.
inline std::string MegabyteMarkupUpToEightMegabytes() {
  const std::string comment = "<!--" + std::string(1000000, 'c') + "-->";
  const std::string element = "<x v=\"" + std::string(1000000, 'v') + "\"/>";
  return Rss(Repeat(comment + element, 4) + "<item><title>t</title></item>");
}

// Atom entries of many links each, 8 MiB of them: every link is weighed as the entry's page.
inline std::string EightMegabytesOfAtomEntries() {
  const std::string entry =
      "<entry><title type=\"html\">&lt;b&gt;t&lt;/b&gt;</title>" +
      Repeat("<link rel=\"alternate\" type=\"text/plain\" href=\"e/1\"/>", 8) +
      "<updated>2026-12-16T21:05:00Z</updated></entry>";
  return "<feed xmlns=\"http://www.w3.org/2005/Atom\" xml:base=\"http://a.example/\">" +
         Repeat(entry, (8u << 20) / entry.size() - 1) + "</feed>";
}

// RSS 1.0 items without titles whose HTML bodies of a megabyte each must become titles.
inline std::string TitlelessPostsOfMegabyteBodies() {
  const std::string item = "<item><description>" + Repeat("&lt;p&gt;a&amp;amp;b ", 50000) +
                           "</description><dc:date>2026-12-16T21:05:00+09:00</dc:date></item>";
  return "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel/>" +
         Repeat(item, (8u << 20) / item.size()) + "</rdf:RDF>";
}

inline std::string JsonFeed(const std::string& items) {
  return "{\"version\":\"https://jsonfeed.org/version/1.1\",\"title\":\"t\",\"items\":[" + items +
         "]}";
}

// One JSON Feed post of 8 MiB: the parser holds a string whole before it hands it on.
inline std::string EightMegabyteJsonPost() {
  return JsonFeed("{\"id\":\"1\",\"content_text\":\"" + std::string((8u << 20) - 200, 'j') +
                  "\",\"date_published\":\"2026-12-16T21:05:00Z\"}");
}

// 8 MiB of JSON Feed items: the read ends at the item cap.
inline std::string EightMegabytesOfJsonItems() {
  const std::string item =
      "{\"id\":\"1\",\"url\":\"/p/1\",\"content_html\":\"<p>\\u3042 &amp; b</p>\","
      "\"date_published\":\"2026-12-16T21:05:00Z\",\"tags\":[\"a\",{\"b\":[1,2]}]},";
  std::string items = Repeat(item, (8u << 20) / item.size());
  items.pop_back();
  return JsonFeed(items);
}

// 8 MiB of opening brackets inside a JSON Feed.
inline std::string EightMegabytesOfJsonBrackets() {
  return JsonFeed("{\"x\":" + std::string((8u << 20) - 100, '['));
}

inline const std::vector<Document>& All() {
  static const std::vector<Document> documents = {
      {"FlatEntityExpansion", FlatEntityExpansion, kRefused},
      {"NestedItemsAroundAHugeTitle", NestedItemsAroundAHugeTitle, 60},
      {"MillionCharacterTitle", MillionCharacterTitle, 1},
      {"ShiftJisFeedOfEightMegabytes", ShiftJisFeedOfEightMegabytes, 1000},
      {"HundredThousandItems", HundredThousandItems, 1000},
      {"EightyThousandAttributes", EightyThousandAttributes, kRefused},
      {"EightMegabytesOfManyAttributeElements", EightMegabytesOfManyAttributeElements, kRefused},
      {"AttributeBudgetThenText", AttributeBudgetThenText, 1},
      {"EightMegabytesOfEmptyElements", EightMegabytesOfEmptyElements, kRefused},
      {"ElementBudgetThenText", ElementBudgetThenText, 1},
      {"EightMegabyteComment", EightMegabyteComment, kRefused},
      {"EightMegabyteAttributeValue", EightMegabyteAttributeValue, kRefused},
      {"MegabyteMarkupUpToEightMegabytes", MegabyteMarkupUpToEightMegabytes, 1},
      {"EightMegabytesOfAtomEntries", EightMegabytesOfAtomEntries, 1000},
      {"TitlelessPostsOfMegabyteBodies", TitlelessPostsOfMegabyteBodies, 7},
      {"EightMegabyteJsonPost", EightMegabyteJsonPost, 1},
      {"EightMegabytesOfJsonItems", EightMegabytesOfJsonItems, 1000},
      {"EightMegabytesOfJsonBrackets", EightMegabytesOfJsonBrackets, kRefused},
  };
  return documents;
}

}  // namespace hostile_documents
