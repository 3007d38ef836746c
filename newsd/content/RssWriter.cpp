#include "newsd/content/RssWriter.h"

#include "newsd/store/XmlText.h"

namespace {

void Element(std::string& out, std::string_view name, std::string_view text) {
  out += '<';
  out += name;
  out += '>';
  out += RssWriter::Escape(text);
  out += "</";
  out += name;
  out += ">\n";
}

}  // namespace

std::string RssWriter::Escape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const XmlText::Decoded decoded = XmlText::DecodeAt(utf8, at);
    if (!decoded.valid || !XmlText::IsChar(decoded.character)) {
      // The store refuses such text; one that got past it still leaves the feed well-formed.
      out += "\xEF\xBF\xBD";
      at += decoded.length;
      continue;
    }
    if (decoded.length > 1) {
      out.append(utf8, at, decoded.length);
      at += decoded.length;
      continue;
    }
    const char c = utf8[at++];
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string RssWriter::Write(const RssChannel& channel, const std::vector<RssEntry>& entries,
                             std::string_view encodingName) {
  std::string out = "<?xml version=\"1.0\" encoding=\"";
  out += encodingName;
  out += "\"?>\n<rss version=\"2.0\">\n<channel>\n";
  Element(out, "title", channel.title);
  Element(out, "link", channel.link);
  Element(out, "description", channel.description);
  for (const RssEntry& entry : entries) {
    out += "<item>\n";
    Element(out, "title", entry.title);
    Element(out, "link", entry.link);
    Element(out, "pubDate", entry.pubDate);
    if (entry.category) Element(out, "category", *entry.category);
    out += "</item>\n";
  }
  out += "</channel>\n</rss>\n";
  return out;
}
