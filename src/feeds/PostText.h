#pragma once
// What a person reads of a feed's markup: a post's HTML, or a title given as HTML, shown as plain
// text on a balloon. UTF-8 in and out.
#include <cstddef>
#include <string>
#include <string_view>

// The white space that lays a text out over lines.
inline bool IsLayoutBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Tags and comments removed (a tag that breaks a line, such as <br> or </p>, leaves a blank),
// entities and character references decoded, runs of white space folded to one blank, the ends
// trimmed. What reads as "<" without starting a tag stays.
std::string MarkupText(std::string_view html);
// White space folded and trimmed only, for text already free of markup.
std::string FoldedText(std::string_view text);
// `text` when it has at most `maxCharacters` characters; else its first `maxCharacters` - 1,
// cut between characters, and "…".
std::string CutWithEllipsis(std::string_view text, std::size_t maxCharacters);
