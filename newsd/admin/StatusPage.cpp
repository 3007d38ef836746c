#include "newsd/admin/StatusPage.h"

#include "newsd/http/HttpServerRequest.h"
#include "newsd/http/HttpServerResponse.h"

#include "newsd/admin/AdminView.h"

StatusPage::StatusPage(NewsStore& store, const std::string& storeName)
    : store_(store), storeName_(Redacted(storeName)) {}

std::string StatusPage::Redacted(const std::string& storeName) {
  std::string shown = storeName;
  // "scheme://user:password@host/..."
  const std::size_t scheme = shown.find("://");
  if (scheme != std::string::npos) {
    const std::size_t start = scheme + 3;
    const std::size_t at = shown.find('@', start);
    const std::size_t slash = shown.find('/', start);
    if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
      const std::size_t colon = shown.find(':', start);
      if (colon != std::string::npos && colon < at) shown.replace(colon + 1, at - colon - 1, "***");
    }
  }
  // "...?password=..." or "password=... " in connection parameters.
  for (std::size_t at = shown.find("password="); at != std::string::npos;
       at = shown.find("password=", at + 1)) {
    const std::size_t value = at + 9;
    std::size_t end = shown.find_first_of("& ", value);
    if (end == std::string::npos) end = shown.size();
    shown.replace(value, end - value, "***");
  }
  return shown;
}

void StatusPage::Show(AdminRequest& request, std::int64_t idleSeconds) {
  const auto count = [&](Feed feed) { return std::to_string(store_.Items(feed).size()); };
  AnswerQuery everything;
  everything.limit = 1;
  AdminView::Page(request.response, 200, "status", {"状態", request.csrf, "status", ""},
                  {{"notices", count(Feed::kNews)},
                   {"questions", count(Feed::kQuestion)},
                   {"blog", count(Feed::kBlog)},
                   {"timeline", count(Feed::kTimeline)},
                   {"answers", std::to_string(store_.FindAnswers(everything).total)},
                   {"store", storeName_},
                   {"storeVersion", std::to_string(store_.Version())},
                   {"build", std::string(MOBBIT_BUILD)},
                   {"idleMinutes", std::to_string((idleSeconds + 59) / 60)}});
}
