// Two servers on one PostgreSQL database, as behind a load balancer: what reaches one is what
// both serve. Runs when MOBBIT_TEST_POSTGRES names a server (tests/newsd/run).
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "newsd/server/NewsServer.h"
#include "newsd/unit/StoreBackends.h"
#include "platform/posix/IconvCodepage.h"

namespace {

constexpr const char* kNews = "/mobbit/02/widjet/rss.php?mode=rss";

class TwoServers : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = MakeStoreBackend("postgres");
    if (!backend) GTEST_SKIP() << "MOBBIT_TEST_POSTGRES is not set (see tests/newsd/run)";
    // Behind a balancer both are reached at one public name, which their links give.
    NewsServerOptions options;
    options.publicUrl = "https://news.example";
    for (auto& server : servers) {
      server = std::make_unique<NewsServer>(codepage, backend->Locator(), options);
      server->Start("127.0.0.1", 0);
    }
  }

  httplib::Result Get(int which, const char* path, httplib::Headers headers = {}) {
    return httplib::Client("127.0.0.1", servers[which]->Port()).Get(path, headers);
  }
  // The other server learns of a change by a notification; give it a moment, not forever.
  bool ServesWithin(int which, const std::string& text) {
    for (int i = 0; i < 1000; ++i) {
      const auto response = Get(which, kNews);
      if (response && response->body.find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  IconvCodepage codepage;
  std::unique_ptr<StoreBackend> backend;
  std::unique_ptr<NewsServer> servers[2];
};

TEST_F(TwoServers, ShareAnswersAndServeTheSameNotices) {
  httplib::Client first("127.0.0.1", servers[0]->Port());
  ASSERT_EQ(first
                .Post("/mobbit/02/widjet/rss.php", "mode=write&question=%96%E2&answer=%93%9A",
                      "application/x-www-form-urlencoded")
                ->status,
            200);
  const auto listed = servers[1]->Store().FindAnswers({"問", "", 0, 50});
  ASSERT_EQ(listed.total, 1);
  EXPECT_EQ(listed.answers[0].answer, "答");

  // Both have the feed rendered and kept before the notice arrives.
  const auto before = Get(1, kNews);
  ASSERT_TRUE(before);
  ASSERT_EQ(Get(0, kNews)->body, before->body);
  servers[0]->Store().AddItem(Feed::kNews, "告知", "両方に", "", 1349571600);
  EXPECT_TRUE(ServesWithin(0, "両方に"));
  EXPECT_TRUE(ServesWithin(1, "両方に"));
  // The same bytes under the same tag and date, whichever server a client reaches.
  const auto one = Get(0, kNews);
  const auto other = Get(1, kNews);
  EXPECT_EQ(one->get_header_value("ETag"), other->get_header_value("ETag"));
  EXPECT_EQ(one->get_header_value("Last-Modified"), other->get_header_value("Last-Modified"));
  EXPECT_NE(one->body.find("<link>https://news.example/mobbit/item/"), std::string::npos);
  EXPECT_EQ(Get(1, kNews, {{"If-Modified-Since", one->get_header_value("Last-Modified")}})->status,
            304);
}

}  // namespace
