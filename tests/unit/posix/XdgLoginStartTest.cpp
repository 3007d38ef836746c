// Start at login on Linux: the autostart entry appears, disappears and is read back as the
// session would read it.
#include "platform/posix/XdgLoginStart.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class XdgLoginStartTest : public ::testing::Test {
 protected:
  XdgLoginStartTest() {
    // The test's name is part of the path, so tests of this fixture running at the same time do
    // not share a folder.
    dir = fs::temp_directory_path() /
          ("mobbit-autostart-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left. The folder is not created here, so a test can
    // see whether SetEnabled makes it.
    fs::remove_all(dir);
  }
  ~XdgLoginStartTest() override { fs::remove_all(dir); }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir;
};

TEST_F(XdgLoginStartTest, TurnsOnAndOffThroughTheEntry) {
  XdgLoginStart login(dir / "autostart", {"/usr/bin/rssmobbit"});
  EXPECT_FALSE(login.IsEnabled());
  EXPECT_TRUE(login.SetEnabled(false));  // nothing to remove is not a failure

  ASSERT_TRUE(login.SetEnabled(true));
  EXPECT_TRUE(login.IsEnabled());
  EXPECT_EQ(login.EntryPath(), dir / "autostart" / "rssmobbit.desktop");
  const std::string entry = Read(login.EntryPath());
  // Searching backwards from position 0 can match only at the very start, so the group header must
  // come first. The line breaks around the keys below make sure that whole lines match.
  EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
  EXPECT_NE(entry.find("\nExec=/usr/bin/rssmobbit\n"), std::string::npos);
  // Only the entry is left behind, no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "autostart"), fs::directory_iterator()), 1);

  ASSERT_TRUE(login.SetEnabled(false));
  EXPECT_FALSE(login.IsEnabled());
  EXPECT_FALSE(fs::exists(login.EntryPath()));
}

TEST_F(XdgLoginStartTest, AnEntryTheSessionTurnedOffCountsAsOff) {
  XdgLoginStart login(dir, {"rssmobbit"});
  // An output stream creates a file but not its folder, so the folder has to exist before the
  // entry is written by hand.
  fs::create_directories(dir);
  for (const char* off : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
    // The unnamed stream is closed at the end of this statement, so the entry is complete on disk
    // before IsEnabled reads it.
    std::ofstream(login.EntryPath()) << "[Desktop Entry]\nType=Application\nExec=rssmobbit\n"
                                     << off << "\n";
    EXPECT_FALSE(login.IsEnabled()) << off;
  }
  // The entry from the loop's last pass is still there and says off, so turning on has to change
  // an existing file, not merely find one.
  ASSERT_TRUE(login.SetEnabled(true));
  EXPECT_TRUE(login.IsEnabled());
}

TEST_F(XdgLoginStartTest, AFolderThatCannotBeMadeIsAFailure) {
  fs::create_directories(dir);
  // A plain file in the folder's place blocks its creation for any user, whereas missing
  // permissions would not stop root.
  std::ofstream(dir / "autostart") << "a file where the folder should be";
  XdgLoginStart login(dir / "autostart", {"rssmobbit"});
  EXPECT_FALSE(login.SetEnabled(true));
  EXPECT_FALSE(login.IsEnabled());
}

TEST(XdgLoginStartExec, QuotesWhatTheExecKeyWouldSplitOrExpand) {
  // Special characters are escaped twice, once for the quotes and once for the entry's string
  // value: $ becomes \$ and then \\$, and one backslash ends up as four. A percent sign is doubled
  // because it would start a field code, and an empty argument becomes "" so that it is not lost.
  // Arguments that need none of this stay unquoted.
  const struct {
    std::vector<std::string> command;
    std::string exec;
  } cases[] = {
      {{"/usr/bin/rssmobbit"}, "/usr/bin/rssmobbit"},
      {{"/opt/My Apps/rssmobbit", "--settings", "/home/a/b.init"},
       R"("/opt/My Apps/rssmobbit" --settings /home/a/b.init)"},
      {{"/x/rssmobbit", "--settings", "/home/a/$b\"c`d\\e.init"},
       R"(/x/rssmobbit --settings "/home/a/\\$b\\"c\\`d\\\\e.init")"},
      {{"/x/rssmobbit", "--settings", "/home/a/100%.init"},
       R"(/x/rssmobbit --settings "/home/a/100%%.init")"},
      {{"/x/rssmobbit", ""}, R"(/x/rssmobbit "")"},
  };
  for (const auto& c : cases) EXPECT_EQ(XdgLoginStart::ExecLine(c.command), c.exec);
}

}  // namespace
