#include "newsd/content/SampleContent.h"

#include <iterator>

namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

struct Sample {
  const char* category;
  const char* title;
};

// Interleaved so that the categories alternate along the month, oldest last.
const Sample kNotices[] = {
    {"告知", "モビットのホームページをリニューアルしました"},
    {"イベント", "年末の感謝祭を開催します"},
    {"発売", "冬の限定パッケージが登場"},
    {"告知", "年末年始の営業時間のお知らせ"},
    {"イベント", "モビットと写真を撮ろう！撮影会のお知らせ"},
    {"発売", "新しいマグカップを発売しました"},
    {"告知", "メンテナンスのお知らせ（日曜 2:00〜4:00）"},
    {"イベント", "オンライン交流会の参加者を募集中"},
    {"発売", "モビットのぬいぐるみ第二弾"},
    {"告知", "デスクトップマスコットを更新しました"},
    {"イベント", "秋の収穫祭のレポートを公開"},
    {"発売", "オリジナル壁紙セットを配布開始"},
};

const char* const kQuestions[] = {
    "好きな季節はいつッスか？",
    "朝ごはんは何を食べたッスか？",
    "最近うれしかったことを教えてほしいッス",
    "モビットに着てほしい服はあるッスか？",
};

const char* const kBlogPosts[] = {
    "開発日記：新しいアニメーションができました",
    "開発日記：吹き出しのデザインを見直しました",
    "開発日記：はじめまして、モビットです",
};

// The newest entry comes first, as the mascot presents only that one; the reply further down
// is there to be passed over.
const char* const kTimeline[] = {
    "今日もデスクトップからこんにちは！",
    "@friend_mobbit ありがとうッス！",
    "新しいお知らせをチェックしてほしいッス",
};

}  // namespace

void SampleContent::SeedAll(NewsStore& store, std::int64_t now) {
  const std::int64_t count = static_cast<std::int64_t>(std::size(kNotices));
  for (std::int64_t i = 0; i < count; ++i) {
    // Newest a few hours ago, oldest about 30 days back; every date distinct.
    const std::int64_t published = now - 3 * kHour - i * (30 * kDay) / count;
    store.AddItem(Feed::kNews, kNotices[i].category, kNotices[i].title, "", published);
  }
  std::int64_t published = now - 2 * kDay;
  for (const char* question : kQuestions) {
    store.AddItem(Feed::kQuestion, "質問", question, "", published);
    published -= 5 * kDay;
  }
  SeedBlogAndTimeline(store, now);
}

void SampleContent::SeedBlogAndTimeline(NewsStore& store, std::int64_t now) {
  std::int64_t published = now - 1 * kDay;
  for (const char* post : kBlogPosts) {
    store.AddItem(Feed::kBlog, "", post, "", published);
    published -= 7 * kDay;
  }
  published = now - 1 * kHour;
  for (const char* entry : kTimeline) {
    store.AddItem(Feed::kTimeline, "", entry, "", published);
    published -= 9 * kHour;
  }
}
