/*
 * Checks the conversion between code page 932 bytes with CR LF and the editor's UTF-16 text with
 * LF, in both directions, and the mapping of byte offsets to editor positions.
 */
#include "platform/qt/EditTextCodec.h"

#include <gtest/gtest.h>

#include "platform/posix/IconvCodepage.h"

namespace {

class EditTextCodecTest : public ::testing::Test {
 protected:
  // Has to stay above codec_, which is built from it in declaration order.
  IconvCodepage codepage_;
  EditTextCodec codec_{codepage_};
};

TEST_F(EditTextCodecTest, LineBreaksBecomeLfInTheEditorAndCrLfOutOfIt) {
  struct Case {
    const char* cp932utf8;
    const char16_t* editor;
    const char* back;
  };
  const Case cases[] = {
      {"a\r\nb", u"a\nb", "a\r\nb"},      {"a\nb", u"a\nb", "a\r\nb"},
      {"a\rb", u"a\nb", "a\r\nb"},        {"\r\n\r\n", u"\n\n", "\r\n\r\n"},
      {"回答 ｶﾅ", u"回答 ｶﾅ", "回答 ｶﾅ"},
  };
  for (const Case& c : cases) {
    const QString editor = codec_.ToEditor(codepage_.FromUtf8(c.cp932utf8));
    EXPECT_EQ(editor, QString::fromUtf16(c.editor)) << c.cp932utf8;
    // Not always the input again: "a\rb" comes back as "a\r\nb".
    EXPECT_EQ(codec_.FromEditor(editor), codepage_.FromUtf8(c.back)) << c.cp932utf8;
  }
}

TEST_F(EditTextCodecTest, ACharacterOutsideTheCodePageBecomesOneQuestionMark) {
  EXPECT_EQ(codec_.FromEditor(QString::fromUtf8("a😀b")), "a?b");
}

TEST_F(EditTextCodecTest, ByteOffsetsMapToEditorPositions) {
  // "あ" 2 bytes, CR LF 2 bytes for one editor position, "ｶ" 1 byte, "😀" 1 byte ("?") for two
  // UTF-16 units, "b" 1 byte.
  const QString text = QString::fromUtf8("あ\nｶ😀b");
  struct Case {
    int byte;
    int position;
  };
  // An offset inside a character or CR LF maps to its start, so 3 gives 1. Offsets past the end
  // and -1 give the end, 6.
  const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1},  {4, 2},
                        {5, 3}, {6, 5}, {7, 6}, {99, 6}, {-1, 6}};
  for (const Case& c : cases) {
    EXPECT_EQ(codec_.PositionOfByte(text, c.byte), c.position) << "byte " << c.byte;
  }
}

}  // namespace
