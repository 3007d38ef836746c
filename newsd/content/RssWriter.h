#pragma once
// Writes RSS 2.0 documents in UTF-8, with every text escaped so that a title can never change
// the document's structure.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RssEntry {
  std::string title;
  std::string link;
  std::string pubDate;
  std::optional<std::string> category;  // no element at all when absent
};

struct RssChannel {
  std::string title;
  std::string link;
  std::string description;
};

class RssWriter {
 public:
  // `encodingName` is only declared; the text is UTF-8 and a caller that declares another
  // encoding converts the result (ShiftJisXml).
  static std::string Write(const RssChannel& channel, const std::vector<RssEntry>& entries,
                           std::string_view encodingName);

  // Text and attribute escaping. A carriage return becomes a reference because XML readers turn
  // a literal one into a line feed; characters XML 1.0 cannot carry at all, and bytes that are
  // not UTF-8, become U+FFFD.
  static std::string Escape(std::string_view utf8);
};
