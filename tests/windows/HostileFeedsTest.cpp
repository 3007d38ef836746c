// Hostile and broken feeds through the Windows services: the same cases as on Linux.
#include <gtest/gtest.h>

#include "platform/win32/MsxmlDocument.h"
#include "platform/win32/Win32Codepage.h"
#include "support/HostileFeeds.h"

namespace {

class HostileFeeds : public ::testing::Test {
 protected:
  MsxmlDocumentFactory xml_;
  Win32Codepage codepage_;
  hostile_feeds::Readers readers_{xml_, codepage_};
};

TEST(XmlService, CapsTextsAndGivesDepths) {
  hostile_feeds::ExpectCappedTextAndDepths(MsxmlDocumentFactory());
}

TEST_F(HostileFeeds, DocumentTypesAreRefused) {
  hostile_feeds::ExpectDocumentTypesRefused(readers_);
}

TEST_F(HostileFeeds, LoneLeadBytesCostOneCharacter) {
  hostile_feeds::ExpectLoneLeadBytesRead(readers_);
}

TEST_F(HostileFeeds, ItemsAreBounded) { hostile_feeds::ExpectBoundedItems(readers_); }

TEST_F(HostileFeeds, WideAndDeepElementsAreRefused) {
  hostile_feeds::ExpectWideAndDeepElementsRefused(readers_);
}

TEST_F(HostileFeeds, ElementFloodKeepsNothingOfIt) {
  // A tenth of the flood: Wine's SAX reader spends some 16 us on each element of it (measured:
  // 35 s per reader for the whole flood), and what is kept does not grow with the flood.
  hostile_feeds::ExpectElementFloodRead(readers_, 200000);
}

TEST_F(HostileFeeds, ReadEndsAtTheItemCap) { hostile_feeds::ExpectReadEndsAtTheItemCap(readers_); }

TEST_F(HostileFeeds, EncodingsThatCouldHideMarkupAreRefused) {
  hostile_feeds::ExpectEncodingsChecked(readers_);
}

}  // namespace
