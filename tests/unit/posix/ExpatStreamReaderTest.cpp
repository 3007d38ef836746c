/*
 * Checks the expat reader with the libxml2 reader as its reference. A source hands out the
 * document in pieces of a chosen size, the reader under test turns them into callbacks, and a
 * recording handler writes those into one string. The fixture joins the three and returns that
 * string with the way the read ended, so two reads can be compared directly. Besides agreement on
 * well-formed input, the tests cover refused documents, the limit on markup held in memory and a
 * handler that ends the read early.
 */
#include "platform/posix/ExpatStreamReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/LibxmlStreamReader.h"

namespace {

// The document in pieces of `size` bytes.
class PieceSource final : public XmlSource {
 public:
  PieceSource(std::string_view bytes, std::size_t size) : rest_(bytes), size_(size) {}
  // Gives full pieces, then the shorter remainder, and after that empty views, which is how the
  // end of the document shows. The views point into the caller's bytes, so those must outlive the
  // read.
  std::optional<std::string_view> Next() override {
    const std::string_view piece = rest_.substr(0, size_);
    // Drops the length actually taken, not size_, because removing more than is left would be
    // undefined.
    rest_.remove_prefix(piece.size());
    return piece;
  }

 private:
  std::string_view rest_;
  std::size_t size_;
};

// What a read reports, in one string: texts run together however they were split.
class Recorder final : public XmlContentHandler {
 public:
  explicit Recorder(std::size_t stopAtElement = 0) : stopAt_(stopAtElement) {}
  // Opens an element as "{name attribute=value|" and leaves the "}" to EndElement, so nesting
  // shows in the string: <t a="1">x</t> becomes "{t a=1|x}".
  bool StartElement(std::string_view name, std::span<const XmlAttribute> attributes) override {
    events += "{" + std::string(name);
    for (const XmlAttribute& attribute : attributes) {
      events += " " + std::string(attribute.name) + "=" + std::string(attribute.value);
    }
    events += "|";
    // Elements are counted from 1, so the default of 0 matches none and the read goes on to its
    // end. Returning false asks the reader to stop.
    return ++elements_ != stopAt_;
  }
  bool EndElement() override {
    events += "}";
    return true;
  }
  bool Text(std::string_view utf8) override {
    events += utf8;
    return true;
  }
  std::string events;

 private:
  std::size_t elements_ = 0;
  std::size_t stopAt_;
};

struct Outcome {
  XmlStreamEnd end;
  std::string events;
};

class ExpatStreamReaderTest : public ::testing::Test {
 protected:
  // A given encoding takes the place of the one the document declares, and an empty one leaves the
  // choice to the document.
  Outcome Read(const XmlStreamReader& reader, std::string_view document, std::size_t pieceSize,
               std::string_view encoding = "", std::size_t stopAt = 0) const {
    PieceSource source(document, pieceSize);
    Recorder recorder(stopAt);
    const XmlStreamEnd end = reader.Read(source, recorder, encoding);
    return {end, recorder.events};
  }

  LibxmlStreamReader libxml_;
  // Must stay below libxml_, which it is built over, since members are initialised in the order
  // they are declared.
  ExpatStreamReader expat_{libxml_};
};

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Every well-formed document reads as libxml2 reads it, whatever pieces it comes in.
TEST_F(ExpatStreamReaderTest, ReadsWellFormedDocumentsAsLibxmlDoes) {
  struct Case {
    std::string document;
    std::string encoding;
  };
  const std::vector<Case> cases = {
      {kDeclaration + "<rss><item><title>a &amp; b &lt;&gt;&quot;&apos;</title></item></rss>", ""},
      {"<rss>&#x3042;&#12354;&#x1F600;\xE3\x81\x82 \xF0\x9F\x98\x80</rss>", ""},
      {"\xEF\xBB\xBF<rss><![CDATA[<b>]]&amp;]]><x/>t</rss>", ""},
      {kDeclaration + "<!-- c --><?pi data?><rss><!--x--><?p?>a\r\nb\rc\n</rss>\n<!-- e -->", ""},
      {"<rss xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:date>d</dc:date><a:b>u</a:b>"
       "<t a=\"&amp;&#60;\" b='\"' xml:base=\"/x\" dc:c=\"&#38;amp;\">  x  </t><e/></rss>",
       ""},
      // Converted from Shift_JIS: the declaration no longer holds.
      {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><rss>\xE3\x81\x82</rss>", "UTF-8"},
      {"<?xml version='1.0' encoding='utf-8' standalone='yes'?><rss>t</rss>", "utf-8"},
      {"<?xml version=\"1.1\"?><rss>t</rss>", ""},
      // Encodings expat does not read go to libxml2 whole.
      {"<?xml version=\"1.0\" encoding=\"EUC-JP\"?><rss>\xA4\xA2</rss>", ""},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><rss>\xE9</rss>", ""},
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><rss>\x80</rss>", ""},
      {std::string("\xFF\xFE<\0r\0/\0>\0", 10), ""},
      {"<rss>\xE9</rss>", "ISO-8859-1"},
  };
  for (const Case& c : cases) {
    // Single bytes cut every multi-byte character, reference and tag apart, while 65536 takes each
    // of these documents in one piece.
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, std::size_t{65536}}) {
      SCOPED_TRACE(c.document + " in pieces of " + std::to_string(pieceSize));
      const Outcome libxml = Read(libxml_, c.document, pieceSize, c.encoding);
      const Outcome expat = Read(expat_, c.document, pieceSize, c.encoding);
      // The reference has to succeed too, or two readers failing alike would pass as agreement.
      EXPECT_EQ(libxml.end, XmlStreamEnd::kEnded);
      EXPECT_EQ(expat.end, XmlStreamEnd::kEnded);
      EXPECT_EQ(expat.events, libxml.events);
    }
  }
}

// No document type, so no entity is declared, expanded or fetched; broken documents fail.
TEST_F(ExpatStreamReaderTest, RefusesDocumentTypesAndBrokenDocuments) {
  // Expanding b would give 8 * 10 = 80 letters, so a run of four in the events is enough to betray
  // an expansion.
  const std::string laughs = "<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">";
  const std::vector<std::string> documents = {
      "<!DOCTYPE rss [" + laughs + "]><rss>&b;</rss>",
      "<!DOCTYPE rss SYSTEM \"file:///etc/hostname\"><rss/>",
      "<!DOCTYPE rss [<!ENTITY e SYSTEM \"http://127.0.0.1:9/e\">]><rss>&e;</rss>",
      "<rss>&e;</rss>",
      "<rss><a></rss>",
      "<rss/><junk/>",
      "<rss>\xC0\x80</rss>",
      "<rss>\x01</rss>",
      "<rss>",
      "",
      "<?xml version=\"1.0\" encoding=\"no-such-encoding\"?><rss/>",
      "<?xml version=\"2.0\"?><rss/>",
      "<?xml version=\"1.0a\"?><rss/>",
  };
  for (const std::string& document : documents) {
    SCOPED_TRACE(document);
    const Outcome outcome = Read(expat_, document, 5);
    // Events reported before the fault may remain in the string, so it is not expected to be
    // empty.
    EXPECT_EQ(outcome.end, XmlStreamEnd::kFailed);
    EXPECT_EQ(outcome.events.find("aaaa"), std::string::npos);
  }
}

// Markup expat would have to hold whole (a comment, a processing instruction, a tag) is read up
// to a megabyte and refused past it; text of any length streams.
TEST_F(ExpatStreamReaderTest, BoundsTheMarkupItHoldsButNotText) {
  // The sizes lie on either side of 1048576 bytes, with enough room that the few bytes of markup
  // around them do not matter.
  const std::string big(1200000, 'x');
  const std::string fits(1000000, 'x');
  for (const std::string& document :
       {"<rss><!--" + big + "--></rss>", "<rss><a v=\"" + big + "\"/></rss>",
        "<rss><?p " + big + "?></rss>"}) {
    EXPECT_EQ(Read(expat_, document, 65536).end, XmlStreamEnd::kFailed);
  }
  // The plain text and the CDATA section are 2400000 bytes each, twice the size refused above as
  // markup.
  for (const std::string& document :
       {"<rss><!--" + fits + "--></rss>", "<rss><a v=\"" + fits + "\"/></rss>",
        "<rss>" + big + big + "</rss>", "<rss><![CDATA[" + big + big + "]]></rss>"}) {
    EXPECT_EQ(Read(expat_, document, 65536).end, XmlStreamEnd::kEnded);
  }
}

TEST_F(ExpatStreamReaderTest, StopsWhereTheHandlerSays) {
  // The elements count as rss 1, a 2 and b 3. The recorder writes "{b|" before it returns false,
  // so b still shows, but its text, its end and c do not.
  const Outcome outcome = Read(expat_, "<rss><a>t</a><b>u</b><c/></rss>", 3, "", 3);
  EXPECT_EQ(outcome.end, XmlStreamEnd::kStopped);
  EXPECT_EQ(outcome.events, "{rss|{a|t}{b|");
}

}  // namespace
