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

TEST_F(HostileFeeds, ElementFloodIsRefusedPastTheBudget) {
  // Wine's SAX reader spends some 16 us on each element: the whole flood once cost a reader
  // 35 s; refused at the budget it costs what the budget's elements cost.
  hostile_feeds::ExpectElementFloodRefused(readers_);
}

TEST_F(HostileFeeds, ReadEndsAtTheItemCap) { hostile_feeds::ExpectReadEndsAtTheItemCap(readers_); }

TEST_F(HostileFeeds, EncodingsThatCouldHideMarkupAreRefused) {
  hostile_feeds::ExpectEncodingsChecked(readers_);
}

TEST_F(HostileFeeds, TodaysFormatsReadAlike) { hostile_feeds::ExpectTodaysFormatsRead(readers_); }

}  // namespace
