/*
 * Pins the text format of the settings file and what happens when reading or writing fails. Lines
 * one to three are dates, line four is topmost, line five the size, and the lines after that are
 * answered questions up to the first empty line, after which one more line may turn on do not
 * disturb. The fixture sets up a temporary folder per test, where raw bytes are written for Read
 * and read back after Write. ReadSettings and WriteSettings run with FakeSettingsWindow, which
 * holds the window's share of the settings and collects failure reports.
 */
#include "app/SettingsFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "app/SettingsWindow.h"
#include "behaviour/MascotBehaviour.h"
#include "text/Literals.h"

namespace {

namespace fs = std::filesystem;

const std::string kDefaultDate(Settings::kDefaultDate);
const std::string kTopmost(literals::kSettingTopmost);
const std::string kNotTopmost(literals::kSettingNotTopmost);

class FakeSettingsWindow : public SettingsWindow {
 public:
  bool IsTopmost() const override { return topmost; }
  void SetTopmost(bool value) override {
    topmost = value;
    // Counts calls, not changes of value, so a test can tell "never called" from "called with
    // false".
    ++topmostChanges;
  }
  std::string SizeName() const override { return sizeName; }
  void SetSizeName(const std::string& value) override { sizeName = value; }
  bool DoNotDisturb() const override { return doNotDisturb; }
  void SetDoNotDisturb(bool on) override { doNotDisturb = on; }
  void ReportSettingsWriteFailure(const std::string& reason) override {
    failures.push_back(reason);
  }

  bool topmost = false;
  int topmostChanges = 0;
  // Not one of the three sizes, so a read that fails to set the size shows up in the test.
  std::string sizeName = "untouched";
  bool doNotDisturb = false;
  std::vector<std::string> failures;
};

class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() {
    std::random_device seed;
    // The random number keeps test programs that run at the same time out of each other's folders.
    directory_ = fs::temp_directory_path() / ("mobbit-settings-" + std::to_string(seed()));
    fs::create_directories(directory_);
  }
  ~SettingsFileTest() override {
    std::error_code ignored;
    // The overload with an error code does not throw a filesystem_error, which would end the whole
    // test program if it left a destructor.
    fs::remove_all(directory_, ignored);
  }

  fs::path Path() const { return directory_ / SettingsFile::kFileName; }
  void WriteBytes(const std::string& bytes) const {
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the next read. Binary mode keeps CR LF and LF as the test wrote them on platforms that
    // translate line ends.
    std::ofstream(Path(), std::ios::binary) << bytes;
  }
  std::string ReadBytes() const {
    std::ifstream in(Path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  Settings ReadFile(const std::string& bytes) const {
    WriteBytes(bytes);
    return SettingsFile(Path()).Read();
  }

  fs::path directory_;
};

TEST_F(SettingsFileTest, MissingFileGivesDefaultsAndIsWrittenWithThem) {
  SettingsFile file(Path());
  RememberedState remembered;
  FakeSettingsWindow window;
  file.ReadSettings(remembered, window);
  EXPECT_EQ(remembered.lastNewsDate, kDefaultDate);
  EXPECT_EQ(remembered.lastBlogDate, kDefaultDate);
  EXPECT_EQ(remembered.lastTimelineDate, kDefaultDate);
  EXPECT_TRUE(remembered.answeredQuestions.empty());
  EXPECT_EQ(window.sizeName, "mid");
  // A setting of "not topmost" leads to no SetTopmost call at all, not to a call with false.
  EXPECT_EQ(window.topmostChanges, 0);

  // The dates and questions come from the remembered state, topmost and size from the window. The
  // size is "mid" here because ReadSettings has just put it there.
  EXPECT_TRUE(file.WriteSettings(remembered, window));
  EXPECT_EQ(ReadBytes(), kDefaultDate + "\r\n" + kDefaultDate + "\r\n" + kDefaultDate + "\r\n" +
                             kNotTopmost + "\r\nmid\r\n");
  EXPECT_TRUE(window.failures.empty());
}

TEST_F(SettingsFileTest, FiveDefaultLinesReproduceTheDefaults) {
  const std::string lines = kDefaultDate + "\r\n" + kDefaultDate + "\r\n" + kDefaultDate + "\r\n" +
                            kNotTopmost + "\r\nmid\r\n";
  EXPECT_EQ(ReadFile(lines), Settings::Defaults());
}

TEST_F(SettingsFileTest, ReadsEachLineIntoItsField) {
  // Date lines are kept as text and not parsed, so "blog" and "timeline" come back unchanged.
  const Settings read = ReadFile("Mon, 8 Oct 2012 10:00:00 +0900\r\nblog\r\ntimeline\r\n" +
                                 kTopmost + "\r\nbig\r\nfirst?\r\n\x82\xa0?\r\n");
  const Settings expected{"Mon, 8 Oct 2012 10:00:00 +0900", "blog", "timeline", true, "big",
                          {"first?", "\x82\xa0?"}};
  EXPECT_EQ(read, expected);
}

TEST_F(SettingsFileTest, LineFourMakesTopmostUnlessItSaysNotTopmost) {
  struct Case {
    const char* name;
    std::string line;
    bool topmost;
  };
  const Case cases[] = {
      {"topmost", kTopmost, true},
      {"other text", "yes", true},
      {"not topmost", kNotTopmost, false},
      {"not topmost inside", "(" + kNotTopmost + ")", false},
      // The bytes of the word start at the trail byte of the first character, so no character
      // of the line begins it.
      {"bytes across characters", "\x83" + kNotTopmost, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadFile("a\r\nb\r\nc\r\n" + c.line + "\r\nmid\r\n").topmost, c.topmost);
  }
}

TEST_F(SettingsFileTest, SizeLineMustBeExact) {
  struct Case {
    std::string line;
    std::string size;
  };
  // Upper case and a trailing space already count as a different text, and a text that is none of
  // the three sizes falls back to "mid".
  const Case cases[] = {{"min", "min"}, {"mid", "mid"},  {"big", "big"},
                        {"MIN", "mid"}, {"min ", "mid"}, {"huge", "mid"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Lines end with LF alone here, which the reader takes just as it takes CR LF.
    EXPECT_EQ(ReadFile("a\nb\nc\n" + kNotTopmost + "\n" + c.line + "\n").sizeName, c.size);
  }
}

TEST_F(SettingsFileTest, EmptyLineEndsTheFile) {
  struct Case {
    const char* name;
    std::string bytes;
    Settings expected;
  };
  // Missing lines differ from lines with unknown text. After "a\nb\nc" topmost stays false and the
  // size stays empty, whereas an unknown text would give true on line four and "mid" on line five.
  // The last line also counts without a line end: "c" is read whole.
  const Case cases[] = {
      {"first line empty", "\r\nx\r\ny\r\n" + kTopmost + "\r\nbig\r\nq\r\n", Settings{}},
      {"three lines", "a\nb\nc", Settings{"a", "b", "c", false, "", {}}},
      {"empty line among questions", "a\r\nb\r\nc\r\n" + kTopmost + "\r\nmin\r\nq1\r\n\r\nq2\r\n",
       Settings{"a", "b", "c", true, "min", {"q1"}}},
      {"empty file", "", Settings{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadFile(c.bytes), c.expected);
  }
}

TEST_F(SettingsFileTest, DoNotDisturbIsTheLineAfterTheFirstEmptyOne) {
  const std::string dnd(literals::kSettingDoNotDisturb);
  const std::string head = "a\r\nb\r\nc\r\n" + kNotTopmost + "\r\nmin\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    bool doNotDisturb;
    std::vector<std::string> questions;
  };
  // Only the line directly after the first empty one is looked at. In the last case that line is
  // "q2", so the setting stays off although its text follows one line later, and "q2" does not
  // become a question either.
  const Case cases[] = {
      {"older file without it", head + "q1\r\n", false, {"q1"}},
      {"after the questions", head + "q1\r\n\r\n" + dnd + "\r\n", true, {"q1"}},
      {"without questions, LF only", "a\nb\nc\n" + kNotTopmost + "\nmin\n\n" + dnd, true, {}},
      // Not an empty line before it: a question of that text.
      {"as a question", head + dnd + "\r\n", false, {dnd}},
      {"another text after the empty line", head + "\r\nq2\r\n" + dnd + "\r\n", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Settings read = ReadFile(c.bytes);
    EXPECT_EQ(read.doNotDisturb, c.doNotDisturb);
    EXPECT_EQ(read.answeredQuestions, c.questions);
    EXPECT_EQ(read.sizeName, "min");
  }

  // Written only while on, so a file with it off is what the program always wrote.
  Settings settings = ReadFile(head + "q1\r\n");
  SettingsFile file(Path());
  settings.doNotDisturb = true;
  // Write returns a value only when it fails, so an empty result means success.
  ASSERT_FALSE(file.Write(settings).has_value());
  EXPECT_EQ(ReadBytes(), head + "q1\r\n\r\n" + dnd + "\r\n");
  EXPECT_EQ(file.Read(), settings);
  settings.doNotDisturb = false;
  ASSERT_FALSE(file.Write(settings).has_value());
  EXPECT_EQ(ReadBytes(), head + "q1\r\n");
}

TEST_F(SettingsFileTest, UnreadableFileGivesDefaults) {
  // A folder with the file's name exists but cannot be read as a file, which must give the
  // defaults just as a missing file does.
  fs::create_directory(Path());
  EXPECT_EQ(SettingsFile(Path()).Read(), Settings::Defaults());
}

TEST_F(SettingsFileTest, ReadSettingsAppliesTopmostAndSize) {
  WriteBytes("a\r\nb\r\nc\r\n" + kTopmost + "\r\nmin\r\nq\r\n");
  RememberedState remembered;
  FakeSettingsWindow window;
  SettingsFile(Path()).ReadSettings(remembered, window);
  EXPECT_TRUE(window.topmost);
  EXPECT_EQ(window.sizeName, "min");
  EXPECT_EQ(remembered.lastNewsDate, "a");
  EXPECT_EQ(remembered.lastBlogDate, "b");
  EXPECT_EQ(remembered.lastTimelineDate, "c");
  EXPECT_EQ(remembered.answeredQuestions, std::vector<std::string>{"q"});
}

TEST_F(SettingsFileTest, WrittenFileReadsBackTheSame) {
  const Settings settings{"Mon, 8 Oct 2012 10:00:00 +0900",
                          "Tue, 9 Oct 2012 10:00:00 +0900",
                          "Wed, 10 Oct 2012 10:00:00 +0900",
                          true,
                          "min",
                          {"q1", "\x82\xa0\x81\x40", "q3"}};
  SettingsFile file(Path());
  EXPECT_FALSE(file.Write(settings).has_value());
  EXPECT_EQ(file.Read(), settings);
  EXPECT_EQ(ReadBytes(),
            "Mon, 8 Oct 2012 10:00:00 +0900\r\nTue, 9 Oct 2012 10:00:00 +0900\r\n"
            "Wed, 10 Oct 2012 10:00:00 +0900\r\n" +
                kTopmost + "\r\nmin\r\nq1\r\n\x82\xa0\x81\x40\r\nq3\r\n");
  // New contents go to this neighbouring file first and then take the place of the old one, so
  // nothing of it may remain after a successful write.
  EXPECT_FALSE(fs::exists(directory_ / "RssMobbit.init.new"));
}

TEST_F(SettingsFileTest, NoLineWrittenCanEndTheReaderEarly) {
  const Settings settings{
      "", "Tue, 9 Oct\r\n 2012", "\n", false, "", {"q1", "", "two\r\nlines", "\r", "q5"}};
  SettingsFile file(Path());
  ASSERT_FALSE(file.Write(settings).has_value());
  // Line breaks are removed from dates, so "\n" becomes empty and, like the empty first date, is
  // written as the default. In questions a break becomes one space, so "\r" still gives a line
  // that is not empty. The empty question is left out, because its blank line would end the list
  // and lose "q5" on the next read.
  const Settings expected{
      kDefaultDate, "Tue, 9 Oct 2012", kDefaultDate, false, "mid", {"q1", "two lines", " ", "q5"}};
  EXPECT_EQ(file.Read(), expected);
}

TEST_F(SettingsFileTest, FailedWriteKeepsTheOldFileAndIsReported) {
  WriteBytes("old\r\n");
  // Something in the way of the new file.
  fs::create_directory(directory_ / "RssMobbit.init.new");
  // The write must fail before it touches the old file, so the old bytes are still there at the
  // end.
  RememberedState remembered{"a", "b", "c", {"q"}};
  FakeSettingsWindow window;
  window.sizeName = "mid";
  EXPECT_FALSE(SettingsFile(Path()).WriteSettings(remembered, window));
  EXPECT_EQ(window.failures.size(), 1u);
  EXPECT_EQ(ReadBytes(), "old\r\n");
}

TEST_F(SettingsFileTest, UnreplaceableFileIsReportedAndLeavesNoNewFile) {
  fs::create_directory(Path());
  // The new file can be written here, but it cannot replace a folder, and the entry inside keeps
  // that folder from being removed as an empty one. The failure thus comes at the last step, where
  // the finished new file has to be cleaned up.
  fs::create_directory(Path() / "keep");
  FakeSettingsWindow window;
  window.sizeName = "mid";
  EXPECT_FALSE(SettingsFile(Path()).WriteSettings(RememberedState{}, window));
  EXPECT_EQ(window.failures.size(), 1u);
  EXPECT_TRUE(fs::is_directory(Path() / "keep"));
  EXPECT_FALSE(fs::exists(directory_ / "RssMobbit.init.new"));
}

TEST_F(SettingsFileTest, MissingFolderIsReported) {
  FakeSettingsWindow window;
  window.sizeName = "mid";
  // The parent folder is not created on the way: the write fails and is reported once.
  EXPECT_FALSE(SettingsFile(directory_ / "absent" / SettingsFile::kFileName)
                   .WriteSettings(RememberedState{}, window));
  EXPECT_EQ(window.failures.size(), 1u);
}

}  // namespace
