// Hostile and broken feeds through the Linux services.
#include <gtest/gtest.h>

#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "support/HostileFeeds.h"

namespace {

// The readers are built from the parser and the converter, so they must stay declared after them:
// members are initialized in the order of declaration.
class HostileFeeds : public ::testing::Test {
 protected:
  LibxmlDocumentFactory xml_;
  IconvCodepage codepage_;
  hostile_feeds::Readers readers_{xml_, codepage_};
};

// Needs only the parser, so it runs without the fixture and hands over a temporary factory.
TEST(XmlService, CapsTextsAndGivesDepths) {
  hostile_feeds::ExpectCappedTextAndDepths(LibxmlDocumentFactory());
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
  hostile_feeds::ExpectElementFloodRefused(readers_);
}

TEST_F(HostileFeeds, ReadEndsAtTheItemCap) { hostile_feeds::ExpectReadEndsAtTheItemCap(readers_); }

TEST_F(HostileFeeds, EncodingsThatCouldHideMarkupAreRefused) {
  hostile_feeds::ExpectEncodingsChecked(readers_);
}

TEST_F(HostileFeeds, TodaysFormatsReadAlike) { hostile_feeds::ExpectTodaysFormatsRead(readers_); }

TEST_F(HostileFeeds, TheParserPrintsNothing) {
  // Bytes that are not EUC-JP in a feed that says so: libxml2 reports this decoding error to its
  // thread's handler, which printed it on stderr.
  const std::string broken[] = {
      hostile_feeds::Feed(hostile_feeds::Item("\xff\xfe\xfd"), "EUC-JP"),
      hostile_feeds::Feed(hostile_feeds::Item("<b>"), "UTF-8"),
      hostile_feeds::Feed(hostile_feeds::Item("t"), "no-such-encoding"),
  };
  // The other two bodies break in different ways: an element inside the item that is never closed,
  // and an encoding name that does not exist.
  for (const std::string& body : broken) {
    // Capturing starts anew for each body and ends with GetCapturedStderr(), so the two calls must
    // stay paired around the read.
    testing::internal::CaptureStderr();
    // What the readers make of the body is not checked here, only that nothing reaches stderr.
    readers_.ReadAll(body, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << body;
  }
}

}  // namespace
