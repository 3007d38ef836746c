#pragma once
// Counts the attributes of every start tag in a document's bytes before a parser sees them. A
// parser checks each attribute of an element against the others before it reports the element,
// so one element of 80,000 attributes costs seconds inside the parser, where no caller can stop
// it; counted here, it is refused after the first few dozen. Start tags and attributes are
// counted across the whole document too: a few kilobytes of gzip inflate to millions of empty
// elements or attributes, each of which costs the parser a name lookup (and a round of
// callbacks), far more than a feed holds before its reader has all the items it keeps.
//
// The bytes are read as units of one byte (any encoding in which the bytes below 0x40 are always
// ASCII characters: UTF-8, Shift_JIS, EUC-JP, the ISO-8859 family) or of two (UTF-16), in which
// markup is always ASCII. No feed has a tag, comment or processing instruction of a megabyte; a
// parser holds such markup whole until its end, so its length is bounded too. Declarations
// (`<!DOCTYPE`, `<!ENTITY`) are refused outright: a feed has none, and no parser of ours accepts
// them.
#include <cstddef>
#include <string>
#include <string_view>

class MarkupGuard {
 public:
  enum class Units { kBytes, kUtf16Le, kUtf16Be };

  struct Limits {
    // Of one start tag.
    std::size_t maxAttributes;
    // Start tags (empty-element tags among them) in the whole document.
    std::size_t maxElements;
    // Attributes of all the start tags of the document.
    std::size_t maxAllAttributes;
    // Units of one tag, comment or processing instruction, from its "<" to its ">". CDATA
    // sections are text: a parser passes them on as they come.
    std::size_t maxMarkupUnits;
  };

  MarkupGuard(Limits limits, Units units) : limits_(limits), units_(units) {}

  // Scans the next bytes of the document; false, now and from then on, once a start tag holds
  // more than maxAttributes attributes, the document more than maxElements start tags or
  // maxAllAttributes attributes, markup runs past maxMarkupUnits, or a declaration appears.
  bool Pass(std::string_view bytes);

 private:
  enum class State { kText, kOpen, kBang, kTag, kValue, kEndTag, kComment, kCdata, kPi, kRefused };

  // One character of markup (non-ASCII characters come as 0x80).
  void Step(unsigned c);
  // Where the next unit that can change the state is, from `at` on.
  std::size_t SkipInert(std::string_view bytes, std::size_t at) const;
  // Whether the markup being read, `end` bytes into the document, has reached its limit without
  // ending.
  bool MarkupTooLong(std::size_t end) const;

  Limits limits_;
  Units units_;
  State state_ = State::kText;
  std::size_t attributes_ = 0;
  std::size_t elements_ = 0;
  std::size_t allAttributes_ = 0;
  // Bytes of the document before the piece being read, and where the markup being read began.
  std::size_t passed_ = 0;
  std::size_t markupStart_ = 0;
  unsigned quote_ = 0;
  // The last units of a comment, CDATA section or processing instruction, to see its end.
  unsigned run_ = 0;
  // What followed "<!" so far.
  std::string bang_;
  // The first byte of a two-byte unit cut by the end of a piece.
  int pendingByte_ = -1;
};
