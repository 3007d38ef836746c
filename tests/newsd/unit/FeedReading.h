#pragma once
// Reads a served feed the way the mascot does (through the XML document service), so that the
// tests see what the program would see.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/posix/LibxmlDocument.h"

struct ReadEntry {
  std::string title;
  std::string link;
  std::string pubDate;
  std::optional<std::string> category;

  bool operator==(const ReadEntry&) const = default;
};

inline void PrintTo(const ReadEntry& e, std::ostream* os) {
  *os << "{" << e.title << " | " << e.link << " | " << e.pubDate << " | "
      << e.category.value_or("(no category)") << "}";
}

// Empty when the bytes are not a well-formed document.
inline std::optional<std::vector<ReadEntry>> ReadFeed(const std::string& bytes) {
  LibxmlDocument document;
  if (!document.Load(bytes)) return std::nullopt;
  std::vector<ReadEntry> entries;
  for (XmlNode item : document.ElementsByTagName("item")) {
    const auto text = [&](const char* name) -> std::optional<std::string> {
      const auto nodes = document.ElementsByTagName(item, name);
      if (nodes.empty()) return std::nullopt;
      return document.Text(nodes.front());
    };
    entries.push_back({text("title").value_or("<none>"), text("link").value_or("<none>"),
                       text("pubDate").value_or("<none>"), text("category")});
  }
  return entries;
}
