// The XML service over MSXML 3.0: elements at any depth in document order, texts and attributes,
// Shift_JIS read as code page 932, and nothing loaded from outside the bytes.
#include <gtest/gtest.h>

#include "platform/win32/MsxmlDocument.h"

namespace {

// A mismatch with expectLoaded is only an EXPECT, so the document comes back either way and a
// caller can go on to look at what a refused load left behind.
std::unique_ptr<XmlDocument> Parse(std::string_view bytes, bool expectLoaded = true) {
  auto doc = MsxmlDocumentFactory().Create();
  EXPECT_EQ(doc->Load(bytes), expectLoaded) << bytes;
  return doc;
}

TEST(MsxmlDocument, FindsElementsAtAnyDepthInDocumentOrder) {
  auto doc = Parse(
      "<?xml version=\"1.0\"?><rss><channel><item><title> one </title>"
      "<dc:date xmlns:dc=\"http://purl.org/dc/elements/1.1/\">d1</dc:date></item>"
      "<item><title>two</title><x><title>deep</title></x></item></channel></rss>");
  auto items = doc->ElementsByTagName("item");
  // Sizes are asserted rather than expected, because the indexing that follows would run past a
  // shorter list.
  ASSERT_EQ(items.size(), 2u);
  auto titles = doc->ElementsByTagName("title");
  ASSERT_EQ(titles.size(), 3u);
  // The source text has a space on both sides of the word; Text returns it trimmed.
  EXPECT_EQ(doc->Text(titles[0]), "one");
  EXPECT_EQ(doc->Text(titles[2]), "deep");
  // A search from a node covers its whole subtree: the second item yields its own title and the
  // one nested in x, but not the title of the first item.
  auto second = doc->ElementsByTagName(items[1], "title");
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(doc->Text(second[0]), "two");
  // The name is matched together with its prefix, as the source spells it.
  auto dates = doc->ElementsByTagName(items[0], "dc:date");
  ASSERT_EQ(dates.size(), 1u);
  EXPECT_EQ(doc->Text(dates[0]), "d1");
  EXPECT_TRUE(doc->ElementsByTagName(items[0], "missing").empty());
}

TEST(MsxmlDocument, AttributesAreTextOrAbsent) {
  auto doc = Parse("<a><b name=\"x\" empty=\"\" jp=\"&#x3042;\"/></a>");
  auto b = doc->ElementsByTagName("b");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(doc->Attribute(b[0], "name"), "x");
  // Present but empty gives an empty string, while a missing attribute gives nullopt, so the two
  // stay distinguishable.
  EXPECT_EQ(doc->Attribute(b[0], "empty"), "");
  EXPECT_EQ(doc->Attribute(b[0], "jp"), "あ");
  EXPECT_EQ(doc->Attribute(b[0], "none"), std::nullopt);
}

TEST(MsxmlDocument, ReadsShiftJisAsCodePage932AndOtherEncodings) {
  // ～ (0x8160) and ① (0x8740) are where code page 932 and plain Shift_JIS part.
  auto doc = Parse("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><t>\x82\xa0\x81\x60\x87\x40</t>");
  auto t = doc->ElementsByTagName("t");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(doc->Text(t[0]), "あ～①");

  auto utf8 = Parse("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><t>表示</t>");
  EXPECT_EQ(utf8->Text(utf8->ElementsByTagName("t").at(0)), "表示");
}

TEST(MsxmlDocument, RefusesBrokenDocumentsAndDocumentTypes) {
  const char* refused[] = {
      "",
      "<a><b></a>",
      "not xml",
      // A DTD is refused outright, so neither an external entity nor an entity expansion is
      // ever attempted.
      "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e SYSTEM \"file:///c:/windows/win.ini\">]>"
      "<a>&e;</a>",
      "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"xxxxxxxx\"><!ENTITY y \"&x;&x;&x;\">]>"
      "<a>&y;</a>",
  };
  for (const char* bytes : refused) {
    // Even the unclosed a element must leave no partial tree to search.
    auto doc = Parse(bytes, false);
    EXPECT_TRUE(doc->ElementsByTagName("a").empty()) << bytes;
  }
}

TEST(MsxmlDocument, TheWalkComesBackUpFromDeepBranchesInDocumentOrder) {
  // A hundred nested d elements hold "2" at the bottom, and each level has an "x" after its child,
  // so the walk must find the next sibling again at each step up.
  std::string nested = "<r><t>1</t>";
  for (int i = 0; i < 100; ++i) nested += "<d>";
  nested += "<t>2</t>";
  for (int i = 0; i < 100; ++i) nested += "<t>x</t></d>";
  // A comment and bare text sit among the elements, so the walk has to step over nodes of other
  // kinds.
  nested += "<!-- c --><t>3</t><e><t>4</t></e>text<t>5</t></r>";
  auto doc = Parse(nested);
  std::vector<std::string> texts;
  for (XmlNode node : doc->ElementsByTagName("t")) texts.push_back(doc->Text(node));
  // 105 is "1" and "2", then a hundred "x" at indexes 2 to 101, then "3", "4" and "5".
  ASSERT_EQ(texts.size(), 105u);
  EXPECT_EQ(texts[0], "1");
  EXPECT_EQ(texts[1], "2");
  EXPECT_EQ(texts[2], "x");
  EXPECT_EQ(texts[102], "3");
  EXPECT_EQ(texts[103], "4");
  EXPECT_EQ(texts[104], "5");
}

TEST(MsxmlDocument, ALoadReplacesTheLastDocument) {
  auto doc = MsxmlDocumentFactory().Create();
  ASSERT_TRUE(doc->Load("<a><b/></a>"));
  EXPECT_EQ(doc->ElementsByTagName("b").size(), 1u);
  // The failed load also drops the earlier document: b was found just before and must now be gone.
  EXPECT_FALSE(doc->Load("<a>"));
  EXPECT_TRUE(doc->ElementsByTagName("b").empty());
}

}  // namespace
