/*
 * Turns a post's HTML into one line of plain text and shortens text to a given length. MarkupText
 * walks the bytes once, drops comments and tags, lets Reference write decoded characters straight
 * into its output, and passes the result through FoldedText. CutWithEllipsis is a separate step
 * that counts characters and takes the text as it comes, without looking for markup.
 */
#include "feeds/PostText.h"

#include <array>
#include <cstdint>

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void AppendUtf8(std::uint32_t code, std::string& out) {
  // Nothing a browser would show for these either.
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

struct Entity {
  std::string_view name;
  std::uint32_t code;
};

// The named entities posts actually carry; a name not here stays as written.
constexpr std::array<Entity, 20> kEntities = {
    {{"amp", '&'},      {"lt", '<'},        {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
     {"nbsp", 0xA0},    {"hellip", 0x2026}, {"mdash", 0x2014}, {"ndash", 0x2013}, {"lsquo", 0x2018},
     {"rsquo", 0x2019}, {"ldquo", 0x201C},  {"rdquo", 0x201D}, {"laquo", 0xAB},   {"raquo", 0xBB},
     {"copy", 0xA9},    {"reg", 0xAE},      {"yen", 0xA5},     {"middot", 0xB7},  {"times", 0xD7}}};

// Decodes the reference at `text[at]` ('&') into `out`; the bytes it took, 0 when it is none.
std::size_t Reference(std::string_view text, std::size_t at, std::string& out) {
  const std::size_t end = text.find(';', at);
  // The ";" may lie at most 12 bytes after the "&", which leaves 11 for the body; a longer run
  // stays as written.
  if (end == std::string_view::npos || end - at > 12) return 0;
  const std::string_view body = text.substr(at + 1, end - at - 1);
  if (body.size() >= 2 && body[0] == '#') {
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    std::uint32_t code = 0;
    for (char c : digits) {
      int value = -1;
      if (c >= '0' && c <= '9') value = c - '0';
      if (hex && AsciiLower(c) >= 'a' && AsciiLower(c) <= 'f') value = AsciiLower(c) - 'a' + 10;
      if (value < 0) return 0;
      code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
      // Pinned just above the last code point, so more digits cannot wrap 32 bits: "&#x100000041;"
      // would otherwise end as 0x41, "A". AppendUtf8 writes U+FFFD for the pinned value.
      if (code > 0x10FFFF) code = 0x110000;
    }
    AppendUtf8(code, out);
    return end - at + 1;
  }
  for (const Entity& entity : kEntities) {
    if (entity.name == body) {
      AppendUtf8(entity.code, out);
      return end - at + 1;
    }
  }
  return 0;
}

// Whether the tag's name (after "<" or "</") is one that ends a line or a block.
bool BreaksLine(std::string_view tag) {
  static constexpr std::array<std::string_view, 14> kBreaking = {
      "br", "p", "div", "li", "ul", "ol", "blockquote", "h1", "h2", "h3", "h4", "h5", "h6", "tr"};
  std::size_t n = 0;
  // Digits count only after a first letter, as in h1. The name is compared whole, so "pre" is not
  // taken for "p", and "br/" stops at the slash.
  while (n < tag.size() && (IsAsciiLetter(tag[n]) || (n > 0 && tag[n] >= '0' && tag[n] <= '9'))) {
    ++n;
  }
  std::string name;
  for (std::size_t i = 0; i < n; ++i) name += AsciiLower(tag[i]);
  for (std::string_view breaking : kBreaking) {
    if (breaking == name) return true;
  }
  return false;
}

bool IsFoldable(std::string_view text, std::size_t at, std::size_t& length) {
  const char c = text[at];
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
    length = 1;
    return true;
  }
  // A no-break space is a blank to the reader too.
  if (text.substr(at, 2) == "\xC2\xA0") {
    length = 2;
    return true;
  }
  return false;
}

}  // namespace

std::string FoldedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool blank = false;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    if (IsFoldable(text, i, length)) {
      blank = true;
      i += length;
      continue;
    }
    // The blank waits for the next kept byte and for a non-empty output, so none is written at
    // either end: "  a   b " gives "a b".
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += text[i++];
  }
  return out;
}

std::string MarkupText(std::string_view html) {
  std::string text;
  text.reserve(html.size());
  for (std::size_t i = 0; i < html.size();) {
    const char c = html[i];
    // Comments go before the tag test, because a ">" inside one would end it early there. An
    // unclosed comment drops the rest of the text.
    if (c == '<' && html.substr(i, 4) == "<!--") {
      const std::size_t end = html.find("-->", i + 4);
      i = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    const char next = i + 1 < html.size() ? html[i + 1] : '\0';
    if (c == '<' && (IsAsciiLetter(next) || next == '/' || next == '!' || next == '?')) {
      const std::size_t end = html.find('>', i);
      const std::string_view tag =
          html.substr(i + 1, (end == std::string_view::npos ? html.size() : end) - i - 1);
      // The slash is skipped so that a closing p leaves a blank just as an opening one does; a tag
      // such as b leaves nothing, and the letters around it stay joined.
      if (BreaksLine(tag.substr(tag.starts_with('/') ? 1 : 0))) text += ' ';
      i = end == std::string_view::npos ? html.size() : end + 1;
      continue;
    }
    if (c == '&') {
      // Decoded characters go to the output and are not scanned again, so "&amp;lt;" ends as the
      // visible text "&lt;" and not as "<".
      const std::size_t taken = Reference(html, i, text);
      if (taken > 0) {
        i += taken;
        continue;
      }
    }
    text += c;
    ++i;
  }
  // Folding comes last so that blanks left by tags and decoded no-break spaces merge with those
  // around them.
  return FoldedText(text);
}

std::string CutWithEllipsis(std::string_view text, std::size_t maxCharacters) {
  std::size_t characters = 0;
  std::size_t keep = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // `keep` is where the last allowed character starts, the place the ellipsis takes: at 4,
    // "abcd" is returned whole and "abcde" becomes "abc…". At 0, `keep` stays 0 and a non-empty
    // text shrinks to the ellipsis alone.
    if (characters + 1 == maxCharacters) keep = i;
    if (++characters > maxCharacters) {
      std::string out(text.substr(0, keep));
      while (!out.empty() && out.back() == ' ') out.pop_back();
      return out + "\xE2\x80\xA6";
    }
  }
  return std::string(text);
}
