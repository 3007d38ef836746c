// The desktop program's process-level pieces: the show request of a second start and the
// settings folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "QtTestApp.h"
#include "platform/posix/DesktopPaths.h"
#include "platform/posix/LocalRequest.h"
#include "platform/qt/ProgramIcon.h"
#include "platform/qt/QuitSignals.h"
#include "platform/qt/ShowRequestListener.h"
#include "resources/BuiltInResources.h"
#include "text/SayWire.h"

namespace {

// Gives each test its own runtime folder and the shared QApplication. The initialiser of dir_ runs
// before the constructor body, so the path is ready when the folder is created and XDG_RUNTIME_DIR
// is set to it.
class DesktopProcessTest : public ::testing::Test {
 protected:
  DesktopProcessTest() {
    QtTestApp();
    std::filesystem::create_directories(dir_);
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  }
  // Locals of the test body, listeners included, are already destroyed when the folder goes.
  ~DesktopProcessTest() override { std::filesystem::remove_all(dir_); }

  // Per process: ctest runs the tests of this file side by side.
  const std::string dir_ = testing::TempDir() + "desktop_process_test_" + std::to_string(getpid());
};

TEST_F(DesktopProcessTest, ASecondStartAsksTheRunningCopyToShowItself) {
  int shown = 0;
  auto listener = ShowRequestListener::Listen("RssMobbitMutex", [&] { ++shown; });
  ASSERT_NE(listener, nullptr);
  EXPECT_TRUE(ShowRequestListener::AskToShow("RssMobbitMutex"));
  // The request came from the listener's own thread, so the loop is turned here, for at most 2000
  // ms, until the callback has counted it.
  EXPECT_TRUE(RunEventsUntil([&] { return shown == 1; }));
  // One request must not use the listener up.
  EXPECT_TRUE(ShowRequestListener::AskToShow("RssMobbitMutex"));
  EXPECT_TRUE(RunEventsUntil([&] { return shown == 2; }));
}

TEST_F(DesktopProcessTest, NoListenerMeansNoShowAndALeftOverSocketIsReplaced) {
  EXPECT_FALSE(ShowRequestListener::AskToShow("RssMobbitMutex", 200));
  // What a copy that was killed leaves behind.
  std::ofstream(ShowRequestListener::PathFor("RssMobbitMutex")) << "stale";
  int shown = 0;
  // The path now holds a plain file, not a socket. Listen has to get past it, and the request
  // below proves that the new socket answers under the same name.
  auto listener = ShowRequestListener::Listen("RssMobbitMutex", [&] { ++shown; });
  ASSERT_NE(listener, nullptr);
  EXPECT_TRUE(ShowRequestListener::AskToShow("RssMobbitMutex"));
  EXPECT_TRUE(RunEventsUntil([&] { return shown == 1; }));
}

// `rssmobbit --say` blocks for its answer, so it runs beside the event loop the mascot answers on.
SayDelivery SayBeside(const std::string& bytes, int timeoutMs = 3000) {
  SayDelivery result{SayDelivery::Status::kFailed, "not run"};
  std::atomic<bool> done = false;
  std::thread client([&] {
    result = LocalRequest::Send(ShowRequestListener::PathFor("RssMobbitMutex"), bytes, timeoutMs);
    done = true;
  });
  // This wait ends after 2000 ms at the latest, which can be before the client's default 3000 ms
  // are over.
  RunEventsUntil([&] { return done.load(); });
  // Needed before the result is read: the thread writes to locals of this function, so it must
  // have finished even when the wait above gave up.
  client.join();
  return result;
}

TEST_F(DesktopProcessTest, ASaidNoticeIsAnsweredOnTheSameSocket) {
  int shown = 0;
  auto listener = ShowRequestListener::Listen("RssMobbitMutex", [&] { ++shown; });
  ASSERT_NE(listener, nullptr);
  const std::string bytes =
      SayWire::Encode({"ビルドが終わりました", "https://example.org/log", ""});
  // Before the mascot takes notices, it refuses them.
  EXPECT_EQ(SayBeside(bytes).text, "refused: this mascot takes no notices now\n");

  std::vector<std::string> said;
  // The returned string is the verdict: an empty one is answered with "ok", any other becomes the
  // reason after "refused: ". The first notice is taken and the second gets "too many".
  listener->SetOnSay([&](const SayFields& fields) -> std::string {
    said.push_back(fields.text + "|" + fields.link);
    return said.size() == 1 ? "" : "too many";
  });
  const SayDelivery taken = SayBeside(bytes);
  EXPECT_EQ(taken.status, SayDelivery::Status::kAnswered);
  EXPECT_EQ(taken.text, "ok\n");
  EXPECT_EQ(SayBeside(bytes).text, "refused: too many\n");
  // Both notices are here because the callback records before it decides, so the refused one
  // counts too.
  EXPECT_EQ(said, (std::vector<std::string>(2, "ビルドが終わりました|https://example.org/log")));

  // Bytes that are no request, or one that never ends, are cut off unanswered.
  EXPECT_EQ(SayBeside("hello\n").status, SayDelivery::Status::kFailed);
  // With the four bytes of "say\n" in front, this is four bytes over kMaxRequestBytes.
  EXPECT_EQ(SayBeside("say\n" + std::string(SayWire::kMaxRequestBytes, 'a')).status,
            SayDelivery::Status::kFailed);
  // Neither bad request reached the callback, and no notice was mistaken for a show request.
  EXPECT_EQ(said.size(), 2u);
  EXPECT_EQ(shown, 0);
  // The show request still works beside them.
  EXPECT_TRUE(ShowRequestListener::AskToShow("RssMobbitMutex"));
  EXPECT_TRUE(RunEventsUntil([&] { return shown == 1; }));
}

TEST_F(DesktopProcessTest, SayTalksOnlyToASocketOfThisUserAlone) {
  const std::string path = ShowRequestListener::PathFor("RssMobbitMutex");
  // Nothing listens yet, which must be told apart from a failed delivery.
  EXPECT_EQ(LocalRequest::Send(path, "say\n", 200).status, SayDelivery::Status::kNoListener);
  auto listener = ShowRequestListener::Listen("RssMobbitMutex", [] {});
  ASSERT_NE(listener, nullptr);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask keeps the permission bits of group and others: 0600 would give 0, 0755 would give
  // 055.
  EXPECT_EQ(info.st_mode & 077, 0u);
  chmod(path.c_str(), 0777);
  const SayDelivery open = LocalRequest::Send(path, "say\n", 200);
  EXPECT_EQ(open.status, SayDelivery::Status::kFailed);
  // The status alone could also mean a timeout, since no event loop runs here to answer. The text
  // shows that the opened permissions were the cause.
  EXPECT_NE(open.text.find("other users"), std::string::npos) << open.text;
}

TEST_F(DesktopProcessTest, SettingsLiveInAPrivateFolderUnderTheConfigurationFolder) {
  setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  const std::filesystem::path folder = DesktopPaths::ConfigFolder();
  EXPECT_EQ(folder, std::filesystem::path(dir_) / "RssMobbit");
  struct stat info {};
  // The fixture made only dir_, so the folder exists because ConfigFolder created it.
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  unsetenv("XDG_CONFIG_HOME");
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", dir_.c_str(), 1);
  EXPECT_EQ(DesktopPaths::ConfigFolder(), std::filesystem::path(dir_) / ".config" / "RssMobbit");
  setenv("HOME", home.c_str(), 1);
}

}  // namespace

namespace {

TEST_F(DesktopProcessTest, EndingSignalsArriveOnTheEventLoop) {
  std::vector<int> seen;
  {
    // Must be alive before the first raise, as the default action of these signals ends the
    // process. The list is declared outside the block and so outlives the callback that fills it.
    const QuitSignals quit([&](int signal) { seen.push_back(signal); });
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
      ASSERT_EQ(raise(signal), 0);  // the process lives on: the handler only notes it
    }
    EXPECT_TRUE(seen.empty());  // nothing runs inside the handler
    EXPECT_TRUE(RunEventsUntil([&] { return seen.size() == 3; }));
  }
  // The order is that of raising, not of the signal numbers, where SIGHUP comes first.
  EXPECT_EQ(seen, (std::vector<int>{SIGTERM, SIGHUP, SIGINT}));
}

TEST_F(DesktopProcessTest, TheIconIsTheProgramsOwnInEverySizeOfTheIconFile) {
  MapResourceRegistry resources;
  RegisterBuiltInResources(resources);
  const QIcon icon = ProgramIcon::FromResources(resources);
  ASSERT_FALSE(icon.isNull());
  QList<QSize> sizes = icon.availableSizes();
  // Sorted by width so that the comparison does not depend on the order in which Qt lists the
  // sizes.
  std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
  EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
  const QImage image = icon.pixmap(32).toImage();
  EXPECT_GT(qAlpha(image.pixel(16, 16)), 0);
  // A registry without resources yields a null icon instead of an error.
  EXPECT_TRUE(ProgramIcon::FromResources(MapResourceRegistry()).isNull());
}

}  // namespace
