// The store's behaviour, the same on every back end.
#include "newsd/store/NewsStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "newsd/unit/StoreBackends.h"

namespace {

// The rules every store must keep, run once for each back end named at the end of the file. Each
// test starts on an empty database of its own.
class StoreContract : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    backend = MakeStoreBackend(GetParam());
    // Skipping in SetUp keeps the test body from running, so no test meets the null store left
    // here.
    if (!backend) GTEST_SKIP() << GetParam() << " is not available (see tests/newsd/run)";
    store = backend->Open();
  }

  // Declared before store so that it is destroyed after it: the store closes its connection before
  // the back end removes the database.
  std::unique_ptr<StoreBackend> backend;
  std::unique_ptr<NewsStore> store;
};

TEST_P(StoreContract, KeepsItemsNewestFirstAndAnswersInArrivalOrderAcrossOpenings) {
  store->AddItem(Feed::kNews, "告知", "古い", "", 100);
  store->AddItem(Feed::kNews, "告知", "同時・先", "", 200);
  store->AddItem(Feed::kNews, "発売", "同時・後", "http://x/", 200);
  const auto questionId = store->AddItem(Feed::kQuestion, "質問", "問い", "", 300);
  store->AddAnswer({"問い", "答え\r<NewLine>", 400, "::1"});
  store->AddAnswer({"問い", "二つ目", 400, "127.0.0.1"});
  // Closing and reopening makes the checks below read what was written to the database, not what
  // one store object remembers.
  store.reset();

  store = backend->Open();
  const auto news = store->Items(Feed::kNews);
  ASSERT_EQ(news.size(), 3u);
  // Of two with one date, the later added first.
  EXPECT_EQ(news[0].title, "同時・後");
  EXPECT_EQ(news[0].link, "http://x/");
  EXPECT_EQ(news[0].category, "発売");
  EXPECT_EQ(news[1].title, "同時・先");
  EXPECT_EQ(news[2].title, "古い");
  EXPECT_EQ(news[2].published, 100);
  const auto question = store->Item(questionId);
  ASSERT_TRUE(question);
  EXPECT_EQ(question->feed, Feed::kQuestion);
  EXPECT_EQ(question->title, "問い");
  // An unknown id gives an empty result, not an exception.
  EXPECT_FALSE(store->Item(questionId + 1000));
  EXPECT_TRUE(store->Items(Feed::kBlog).empty());

  // Both answers carry the same time, 400, so only the rising ids can show the order of arrival.
  const auto answers = store->Answers();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].answer, "答え\r<NewLine>");
  EXPECT_EQ(answers[0].from, "::1");
  EXPECT_EQ(answers[0].received, 400);
  EXPECT_EQ(answers[1].answer, "二つ目");
  EXPECT_LT(answers[0].id, answers[1].id);
}

// Eight threads share one store and write 25 answers each. The row count of 200 catches lost or
// repeated writes, and the set of 200 texts such as "3-17" catches a repeat that hides a loss.
TEST_P(StoreContract, StoresEachAnswerFromManyThreadsOnce) {
  constexpr int kThreads = 8;
  constexpr int kEach = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is copied because the loop changes it while the thread runs; the rest may be captured by
    // reference because all threads are joined before the function ends.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        store->AddAnswer({"q", std::to_string(t) + "-" + std::to_string(i), i, "x"});
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<std::string> texts;
  for (const auto& answer : store->Answers()) texts.insert(answer.answer);
  EXPECT_EQ(store->Answers().size(), std::size_t{kThreads * kEach});
  EXPECT_EQ(texts.size(), std::size_t{kThreads * kEach});
}

// Title, category and link are each tried with text that must be refused, through AddItem or
// UpdateItem. The first, valid item is there to show that refused calls leave the stored rows
// alone.
TEST_P(StoreContract, RefusesTextAFeedCannotCarryOrAnEmptyTitle) {
  const auto id = store->AddItem(Feed::kNews, "告知", "正しい", "", 0);
  // These bytes are あ in Shift_JIS but not valid UTF-8.
  EXPECT_THROW(store->AddItem(Feed::kNews, "告知", "\x82\xa0", "", 0), std::invalid_argument);
  EXPECT_THROW(store->AddItem(Feed::kNews, "告知", "", "", 0), std::invalid_argument);
  // A lone surrogate, U+D800, written in the three-byte pattern that UTF-8 forbids for it.
  EXPECT_THROW(store->AddItem(Feed::kNews, "\xed\xa0\x80", "t", "", 0), std::invalid_argument);
  EXPECT_THROW(store->UpdateItem({id, Feed::kNews, "告知", "t", "\xff", 0}), std::invalid_argument);
  // Characters XML cannot carry would make the whole feed unreadable.
  EXPECT_THROW(store->AddItem(Feed::kNews, "告知", "新作\uFFFE", "", 0), std::invalid_argument);
  EXPECT_THROW(store->AddItem(Feed::kQuestion, "質問", "\x0B", "", 0), std::invalid_argument);
  EXPECT_THROW(store->UpdateItem({id, Feed::kNews, "告知", "t\uFFFF", "", 0}),
               std::invalid_argument);
  // Still one item, its link still empty: no refused add left a row and no refused update changed
  // one.
  ASSERT_EQ(store->Items(Feed::kNews).size(), 1u);
  EXPECT_EQ(store->Items(Feed::kNews)[0].link, "");
}

// An update replaces all fields, including the feed, so an item can move from one feed to another
// under the same id. Both calls return whether the id existed.
TEST_P(StoreContract, UpdatesAndDeletesItemsById) {
  const auto id = store->AddItem(Feed::kNews, "告知", "前", "", 100);
  const auto other = store->AddItem(Feed::kNews, "告知", "他", "", 50);

  EXPECT_TRUE(store->UpdateItem({id, Feed::kQuestion, "質問", "後", "http://y/", 300}));
  EXPECT_EQ(store->Items(Feed::kNews).size(), 1u);
  const auto moved = store->Item(id);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->feed, Feed::kQuestion);
  EXPECT_EQ(moved->title, "後");
  EXPECT_EQ(moved->link, "http://y/");
  EXPECT_EQ(moved->published, 300);
  // Updating an unknown id returns false and does not create the item; the count at the end
  // confirms it.
  EXPECT_FALSE(store->UpdateItem({other + 1000, Feed::kNews, "告知", "無", "", 0}));

  EXPECT_TRUE(store->DeleteItem(id));
  EXPECT_FALSE(store->DeleteItem(id));
  EXPECT_FALSE(store->Item(id));
  EXPECT_EQ(store->Items(Feed::kNews).size(), 1u);
}

// Two stores are open on one database, and writes go through each in turn, so the counter has to
// travel in both directions.
TEST_P(StoreContract, VersionRisesWithEveryItemChangeSeenByEveryStoreOnTheDatabase) {
  const auto second = backend->Open();
  // True when the write raised the counter; the other store must come to the writer's value
  // (PostgreSQL tells it by a notification, so it may take a moment).
  const auto changed = [&](NewsStore& writer, auto&& write) {
    // Whichever store does not write is the one watched.
    NewsStore& other = &writer == store.get() ? *second : *store;
    const auto before = writer.Version();
    // Holds because the previous call waited until both stores agreed.
    EXPECT_EQ(other.Version(), before);
    write();
    const auto after = writer.Version();
    // Waits at most about 10 seconds, 1000 steps of 10 milliseconds, and stops at the first match.
    for (int i = 0; i < 1000 && other.Version() != after; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(other.Version(), after);
    return after != before;
  };
  // Set by the first write and used by the later ones, so the order of these calls matters.
  std::int64_t id = 0;
  EXPECT_TRUE(changed(*store, [&] { id = store->AddItem(Feed::kBlog, "", "b", "", 1); }));
  EXPECT_TRUE(changed(*store, [&] { store->UpdateItem({id, Feed::kBlog, "", "c", "", 1}); }));
  EXPECT_TRUE(changed(*second, [&] { second->DeleteItem(id); }));
  // Answers and settings do not change any feed.
  EXPECT_FALSE(changed(*store, [&] { store->AddAnswer({"q", "a", 1, "x"}); }));
  EXPECT_FALSE(changed(*store, [&] { store->SetSetting("k", "v"); }));
}

// The change date must rise with each change although it counts whole seconds. Three adds within
// one second therefore need three different dates, and the date may run slightly ahead of the
// clock.
TEST_P(StoreContract, DatesEveryItemChangeLaterThanTheOneBeforeAndTellsEveryStore) {
  const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  // An empty database already has a change date, close to the present.
  std::int64_t last = store->Changes().changedAt;
  EXPECT_NEAR(last, now, 60);
  // Several within one second still get a date each.
  for (int i = 0; i < 3; ++i) {
    store->AddItem(Feed::kNews, "告知", "t", "", 1);
    const ItemChanges changes = store->Changes();
    EXPECT_GT(changes.changedAt, last);
    EXPECT_GE(changes.changedAt, now);
    EXPECT_EQ(changes.version, store->Version());
    last = changes.changedAt;
  }
  // An answer changes no feed, so the date must stay as it was.
  store->AddAnswer({"q", "a", 1, "x"});
  EXPECT_EQ(store->Changes().changedAt, last);
  // A newly opened store reads the same date, so it is kept in the database and not in the first
  // store object.
  EXPECT_EQ(backend->Open()->Changes().changedAt, last);
}

// The question must match as a whole, while the text may match anywhere in the answer. Empty
// strings do not filter.
TEST_P(StoreContract, FindsAnswersByQuestionAndTextNewestFirstInPages) {
  store->AddAnswer({"春？", "桜が好き", 1, "a"});
  store->AddAnswer({"春？", "100% 花粉_症", 2, "b"});
  store->AddAnswer({"夏？", "海が好き", 3, "c"});
  // This question lacks the question mark, so a search for "春？" must not find it.
  store->AddAnswer({"春", "好き", 4, "d"});
  // The fields of a query are question, text, offset and limit. The total counts all matches
  // before paging: offset 1 and limit 2 on four answers give the second and third newest with a
  // total of 4. A negative offset with limit 0 gives no rows but still the total.
  const struct {
    AnswerQuery query;
    std::vector<std::string> answers;
    std::int64_t total;
  } cases[] = {
      {{}, {"好き", "海が好き", "100% 花粉_症", "桜が好き"}, 4},
      {{"春？", "", 0, 50}, {"100% 花粉_症", "桜が好き"}, 2},
      {{"", "好き", 0, 50}, {"好き", "海が好き", "桜が好き"}, 3},
      {{"春？", "好き", 0, 50}, {"桜が好き"}, 1},
      // Wildcards of SQL patterns are plain text here.
      {{"", "%", 0, 50},
       {
           "100% 花粉_症",
       },
       1},
      {{"", "_", 0, 50}, {"100% 花粉_症"}, 1},
      {{"", "", 1, 2}, {"海が好き", "100% 花粉_症"}, 4},
      {{"", "", 3, 50}, {"桜が好き"}, 4},
      {{"", "", 9, 50}, {}, 4},
      {{"", "", -5, 0}, {}, 4},
      {{"秋？", "", 0, 50}, {}, 0},
  };
  for (const auto& c : cases) {
    const AnswerPage page = store->FindAnswers(c.query);
    std::vector<std::string> texts;
    for (const auto& answer : page.answers) texts.push_back(answer.answer);
    EXPECT_EQ(texts, c.answers) << c.query.question << "|" << c.query.text << "|" << c.query.offset
                                << "|" << c.query.limit;
    EXPECT_EQ(page.total, c.total) << c.query.question << "|" << c.query.text;
  }
  EXPECT_EQ(store->FindAnswers({}).answers[0].from, "d");
}

// A key never set gives an empty optional, which differs from a stored empty string. Setting a key
// again replaces its value, and values outlast the store object.
TEST_P(StoreContract, KeepsSettingsByKey) {
  EXPECT_FALSE(store->Setting("admin.password-hash"));
  store->SetSetting("admin.password-hash", "one");
  store->SetSetting("other", "");
  store->SetSetting("admin.password-hash", "二");
  store.reset();
  store = backend->Open();
  EXPECT_EQ(store->Setting("admin.password-hash"), "二");
  EXPECT_EQ(store->Setting("other"), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreContract, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
