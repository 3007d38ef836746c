/*
 * Tells an HTML page from a feed and finds the feed that a page names. LooksLikeHtmlPage judges by
 * the opening of the text alone, while FindFeedLink searches for link tags in a lower-case copy of
 * the head and reads their attributes from the page itself. That works because Lowered keeps the
 * length, so a position in the copy is the same position in the page.
 */
#include "feeds/FeedDiscovery.h"

#include <array>

#include "feeds/PostText.h"
#include "feeds/RelativeUrl.h"

namespace {

// Only `text` is lowered, so `start` must be in lower case already.
bool StartsWithLetters(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (AsciiLower(text[i]) != start[i]) return false;
  }
  return true;
}

std::string Lowered(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) out += AsciiLower(c);
  return out;
}

// The value of attribute `name` in the inside of one tag, empty when it has none.
std::string AttributeOf(std::string_view tag, std::string_view name) {
  // Walks the attributes in order and returns the first one called `name`, which must be given in
  // lower case. Quoted values are stepped over whole, so an "href=" inside a title is not taken
  // for an attribute.
  std::size_t at = 0;
  while (at < tag.size()) {
    while (at < tag.size() && (IsLayoutBlank(tag[at]) || tag[at] == '/')) ++at;
    const std::size_t nameStart = at;
    while (at < tag.size() && !IsLayoutBlank(tag[at]) && tag[at] != '=' && tag[at] != '/') ++at;
    const std::string attribute = Lowered(tag.substr(nameStart, at - nameStart));
    while (at < tag.size() && IsLayoutBlank(tag[at])) ++at;
    std::string_view value;
    if (at < tag.size() && tag[at] == '=') {
      ++at;
      while (at < tag.size() && IsLayoutBlank(tag[at])) ++at;
      if (at < tag.size() && (tag[at] == '"' || tag[at] == '\'')) {
        const char quote = tag[at++];
        const std::size_t end = std::min(tag.find(quote, at), tag.size());
        value = tag.substr(at, end - at);
        at = end + 1;
      } else {
        const std::size_t start = at;
        while (at < tag.size() && !IsLayoutBlank(tag[at])) ++at;
        value = tag.substr(start, at - start);
      }
    }
    if (attribute == name) return MarkupText(value);
    if (attribute.empty()) ++at;
  }
  return std::string();
}

bool NamesAlternate(std::string_view rel) {
  // `rel` is a list of words; the blanks around it let "alternate stylesheet" match and
  // "alternates" not.
  const std::string words = " " + Lowered(rel) + " ";
  return words.find(" alternate ") != std::string::npos;
}

bool IsFeedType(std::string_view type) {
  static constexpr std::array<std::string_view, 4> kTypes = {
      "application/rss+xml", "application/atom+xml", "application/feed+json",
      "application/rdf+xml"};
  const std::string lowered = Lowered(type);
  for (std::string_view known : kTypes) {
    if (lowered == known) return true;
  }
  return false;
}

}  // namespace

bool LooksLikeHtmlPage(std::string_view body) {
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  while (!body.empty() && IsLayoutBlank(body.front())) body.remove_prefix(1);
  if (body.starts_with("<?xml")) {
    // The declaration can open a feed as well as a page, so what follows it decides; one that
    // never ends counts as no page.
    const std::size_t end = body.find("?>");
    if (end == std::string_view::npos) return false;
    body.remove_prefix(end + 2);
    while (!body.empty() && IsLayoutBlank(body.front())) body.remove_prefix(1);
  }
  return StartsWithLetters(body, "<!doctype html") || StartsWithLetters(body, "<html");
}

std::string FindFeedLink(std::string_view html, std::string_view pageUrl) {
  // Without "</head" find gives npos and the whole page is taken; "<body" then bounds the search,
  // if there is one.
  const std::string lowered = Lowered(html.substr(0, std::min(html.size(), html.find("</head"))));
  const std::size_t body = lowered.find("<body");
  const std::string_view head = std::string_view(lowered).substr(0, body);
  for (std::size_t at = head.find("<link"); at != std::string_view::npos;
       at = head.find("<link", at + 5)) {
    const std::size_t end = head.find('>', at);
    if (end == std::string_view::npos) break;
    // Attribute values are read from the page as written, case kept.
    const std::string_view tag = html.substr(at + 5, end - at - 5);
    // Passes over longer names that start with "link".
    if (!tag.empty() && !IsLayoutBlank(tag.front())) continue;
    const std::string href = AttributeOf(tag, "href");
    if (NamesAlternate(AttributeOf(tag, "rel")) && IsFeedType(AttributeOf(tag, "type")) &&
        !href.empty()) {
      return ResolveUrl(pageUrl, href);
    }
  }
  return std::string();
}
