#include "feeds/MarkupGuard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Attributes(int count, const std::string& value = "") {
  std::string out;
  for (int i = 0; i < count; ++i) out += " a" + std::to_string(i) + "=\"" + value + "\"";
  return out;
}

std::string Utf16Le(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// Four attributes to a start tag, four start tags and eight attributes to a document.
constexpr MarkupGuard::Limits kLimits{4, 4, 8, 1 << 20};

// The verdict on a document must not depend on where the pieces of the stream are cut.
bool PassedWhole(const std::string& document, MarkupGuard::Units units) {
  MarkupGuard guard(kLimits, units);
  return guard.Pass(document);
}

bool PassedByteByByte(const std::string& document, MarkupGuard::Units units) {
  MarkupGuard guard(kLimits, units);
  bool passed = true;
  for (char c : document) passed = guard.Pass(std::string(1, c)) && passed;
  return passed;
}

TEST(MarkupGuard, CountsOnlyTheAttributesAndElementsOfStartTags) {
  struct Case {
    std::string document;
    bool passes;
  } cases[] = {
      {"<r" + Attributes(4) + "/>", true},
      {"<r" + Attributes(5) + "/>", false},
      {"<r" + Attributes(4) + "><s" + Attributes(4) + ">t</s></r>", true},
      {"<r" + Attributes(4) + "><s" + Attributes(4) + ">t</s><u a=''/></r>", false},
      // Equals signs in values, text, comments, CDATA sections and processing instructions are
      // not attributes, nor is a ">" inside a value the end of the tag.
      {"<r" + Attributes(4, "a=b=c=d=e") + "/>", true},
      {"<r a='x\">y' b=\"it's\"/>", true},
      {"<r a=\"x>y=z=w=v=u\"/>", true},
      {"<r>a=b=c=d=e=f</r>", true},
      {"<r><!-- a=1 b=2 c=3 d=4 e=5 --></r>", true},
      {"<r><!-- - -- a=1 b=2 c=3 d=4 e=5 --></r>", true},
      {"<r><![CDATA[<x a=1 b=2 c=3 d=4 e=5>]]></r>", true},
      {"<r><![CDATA[]]]]><x" + Attributes(5) + "/></r>", false},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" a=\"\" b=\"\"?><r/>", true},
      {"<r>\xe3\x81\x82=\x82\xa0=</r><s" + Attributes(4) + "/>", true},
      // After a comment, a section or an end tag the count goes on as before.
      {"<!----><r" + Attributes(5) + "/>", false},
      {"<r></r><s" + Attributes(5) + "/>", false},
      // Start tags, empty-element tags among them, are counted across the document; end tags,
      // comments, sections, processing instructions and text are not.
      {"<r><a/><b>t</b><c></c></r>", true},
      {"<r><a/><b>t</b><c></c><d/></r>", false},
      {"<?p <a/>?><r><!-- <a/><b/> --><![CDATA[<a/><b/>]]>&lt;a/></r><s/><t/><u/>", true},
      {"<r><!-- <a/> --><s/><t/><u/></r><v/>", false},
      // Declarations are refused outright.
      {"<!DOCTYPE r><r/>", false},
      {"<r><!ENTITY e \"x\"></r>", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.document);
    EXPECT_EQ(PassedWhole(test.document, MarkupGuard::Units::kBytes), test.passes);
    EXPECT_EQ(PassedByteByByte(test.document, MarkupGuard::Units::kBytes), test.passes);
    EXPECT_EQ(PassedByteByByte(Utf16Le(test.document), MarkupGuard::Units::kUtf16Le), test.passes);
  }
}

TEST(MarkupGuard, ReadsUtf16UnitsWholeSoThatNoByteOfACharacterPassesForAQuote) {
  // U+2222 and U+3C22 hold the bytes of '"' and '<'; read as bytes they would hide the
  // attributes after them.
  const std::string flood =
      "<r v=\"" + std::string("\x22\x22\x22\x3c", 4) + "\"" + Attributes(5) + "/>";
  std::string utf16;
  for (std::size_t i = 0; i < flood.size(); ++i) {
    if (i >= 6 && i < 10) {
      utf16 += flood.substr(i, 2);
      ++i;
      continue;
    }
    utf16 += flood[i];
    utf16 += '\0';
  }
  EXPECT_FALSE(PassedWhole(utf16, MarkupGuard::Units::kUtf16Le));
  EXPECT_FALSE(PassedByteByByte(utf16, MarkupGuard::Units::kUtf16Le));
}

TEST(MarkupGuard, RefusesMarkupLongerThanItsLimit) {
  // Twelve units from a "<" to its ">".
  constexpr MarkupGuard::Limits kShort{4, 4, 8, 12};
  struct Case {
    std::string document;
    bool passes;
  } cases[] = {
      {"<r a=\"123\"/>", true},
      {"<r a=\"1234\"/>", false},
      {"<r>" + std::string(100, 't') + "</r>", true},
      {"<r></rrrrrrrrr>", true},
      {"<r></rrrrrrrrrr>", false},
      {"<r><!--12345--></r>", true},
      {"<r><!--123456--></r>", false},
      {"<?p 123456?><r/>", true},
      {"<?p 1234567?><r/>", false},
      // A CDATA section is text; what follows it is measured from its own "<".
      {"<r><![CDATA[" + std::string(100, 'c') + "]]><s a=\"123\"/></r>", true},
      {"<r><![CDATA[" + std::string(100, 'c') + "]]><s a=\"12345\"/></r>", false},
      // Cut by the end of the document.
      {"<r a=\"" + std::string(100, 'v'), false},
  };
  const auto passed = [&](const std::string& document, MarkupGuard::Units units, bool whole) {
    MarkupGuard guard(kShort, units);
    if (whole) return guard.Pass(document);
    bool passes = true;
    for (char c : document) passes = guard.Pass(std::string(1, c)) && passes;
    return passes;
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.document);
    EXPECT_EQ(passed(test.document, MarkupGuard::Units::kBytes, true), test.passes);
    EXPECT_EQ(passed(test.document, MarkupGuard::Units::kBytes, false), test.passes);
    EXPECT_EQ(passed(Utf16Le(test.document), MarkupGuard::Units::kUtf16Le, false), test.passes);
  }
}

TEST(MarkupGuard, StaysRefusedOnceRefused) {
  MarkupGuard guard(MarkupGuard::Limits{1, 4, 8, 1 << 20}, MarkupGuard::Units::kBytes);
  EXPECT_FALSE(guard.Pass("<r a=\"\" b=\"\"/>"));
  EXPECT_FALSE(guard.Pass("<s/>"));
}

}  // namespace
