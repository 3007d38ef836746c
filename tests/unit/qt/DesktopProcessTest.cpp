// The desktop program's process-level pieces: the show request of a second start and the
// settings folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "QtTestApp.h"
#include "platform/qt/DesktopPaths.h"
#include "platform/qt/ShowRequestListener.h"

namespace {

class DesktopProcessTest : public ::testing::Test {
 protected:
  DesktopProcessTest() {
    QtTestApp();
    std::filesystem::create_directories(dir_);
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  }
  ~DesktopProcessTest() override { std::filesystem::remove_all(dir_); }

  // Per process: ctest runs the tests of this file side by side.
  const std::string dir_ = testing::TempDir() + "desktop_process_test_" + std::to_string(getpid());
};

TEST_F(DesktopProcessTest, ASecondStartAsksTheRunningCopyToShowItself) {
  int shown = 0;
  auto listener = ShowRequestListener::Listen("RssMobbitMutex", [&] { ++shown; });
  ASSERT_NE(listener, nullptr);
  EXPECT_TRUE(ShowRequestListener::AskToShow("RssMobbitMutex"));
  EXPECT_TRUE(RunEventsUntil([&] { return shown == 1; }));
  EXPECT_TRUE(ShowRequestListener::AskToShow("RssMobbitMutex"));
  EXPECT_TRUE(RunEventsUntil([&] { return shown == 2; }));
}

TEST_F(DesktopProcessTest, NoListenerMeansNoShowAndALeftOverSocketIsReplaced) {
  EXPECT_FALSE(ShowRequestListener::AskToShow("RssMobbitMutex", 200));
  // What a copy that was killed leaves behind.
  std::ofstream(ShowRequestListener::PathFor("RssMobbitMutex")) << "stale";
  int shown = 0;
  auto listener = ShowRequestListener::Listen("RssMobbitMutex", [&] { ++shown; });
  ASSERT_NE(listener, nullptr);
  EXPECT_TRUE(ShowRequestListener::AskToShow("RssMobbitMutex"));
  EXPECT_TRUE(RunEventsUntil([&] { return shown == 1; }));
}

TEST_F(DesktopProcessTest, SettingsLiveInAPrivateFolderUnderTheConfigurationFolder) {
  setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  const std::filesystem::path folder = DesktopPaths::ConfigFolder();
  EXPECT_EQ(folder, std::filesystem::path(dir_) / "RssMobbit");
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  unsetenv("XDG_CONFIG_HOME");
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", dir_.c_str(), 1);
  EXPECT_EQ(DesktopPaths::ConfigFolder(), std::filesystem::path(dir_) / ".config" / "RssMobbit");
  setenv("HOME", home.c_str(), 1);
}

}  // namespace
