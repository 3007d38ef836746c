#include "newsd/content/NewsPages.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "newsd/content/RssDate.h"
#include "newsd/content/RssWriter.h"
#include "newsd/content/ShiftJisXml.h"

namespace {

const char* ChannelTitle(Feed feed) {
  switch (feed) {
    case Feed::kNews:
      return "RssMobbit のお知らせ";
    case Feed::kQuestion:
      return "RssMobbit の質問";
    case Feed::kBlog:
      return "RssMobbit 開発日記";
    case Feed::kTimeline:
      return "desk_mobbit のタイムライン";
  }
  throw std::logic_error("unknown feed");
}

}  // namespace

std::string NewsPages::Feed(const NewsStore& store, ::Feed feed, const std::string& folderUrl,
                            const Codepage* codepage) {
  std::vector<RssEntry> entries;
  for (const StoredItem& item : store.Items(feed)) {
    RssEntry entry;
    entry.title = feed == Feed::kTimeline ? kTimelinePrefix + item.title : item.title;
    entry.link = item.link.empty() ? folderUrl + kItemPages + std::to_string(item.id) : item.link;
    entry.pubDate = RssDate::Format(item.published);
    // The blog and the timeline come from services that know nothing of the mascot's categories.
    if (feed == Feed::kNews || feed == Feed::kQuestion) entry.category = item.category;
    entries.push_back(std::move(entry));
  }
  const RssChannel channel{ChannelTitle(feed), folderUrl, ChannelTitle(feed)};
  if (codepage) {
    return ShiftJisXml(*codepage).FromUtf8(RssWriter::Write(channel, entries, "Shift_JIS"));
  }
  return RssWriter::Write(channel, entries, "UTF-8");
}

std::string NewsPages::ItemPage(const StoredItem& item) {
  const std::string title = RssWriter::Escape(item.title);
  std::string page = "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"UTF-8\"><title>" +
                     title + "</title></head>\n<body><h1>" + title + "</h1>\n<p>" +
                     RssWriter::Escape(RssDate::Format(item.published));
  if (!item.category.empty()) page += " · " + RssWriter::Escape(item.category);
  page += "</p></body></html>\n";
  return page;
}

std::string NewsPages::Index(const std::string& folderUrl) {
  const std::string url = RssWriter::Escape(folderUrl);
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"UTF-8\">"
      "<title>RssMobbit news server</title></head>\n<body><ul>\n";
  const std::pair<const char*, std::string> links[] = {
      {"news", std::string(kScript) + "?mode=rss"},
      {"questions", std::string(kScript) + "?mode=question"},
      {"blog", kBlogFeed},
      {"timeline", kTimelineFeed},
  };
  for (const auto& [name, path] : links) {
    page += "<li><a href=\"" + url + RssWriter::Escape(path) + "\">" + name + "</a></li>\n";
  }
  page += "</ul></body></html>\n";
  return page;
}
