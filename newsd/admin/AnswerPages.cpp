/*
 * Serves the stored answers as a paged HTML list and as a CSV download. Both start from the filter
 * that Query reads out of the URL; List adds a page's limit and offset, while Csv takes the whole
 * selection. Link writes the same filter back into URLs, so paging and the download keep what the
 * operator selected.
 */
#include "newsd/admin/AnswerPages.h"

#include "newsd/http/HttpServerRequest.h"
#include "newsd/http/HttpServerResponse.h"

#include <algorithm>
#include <limits>
#include <set>

#include "newsd/admin/AdminDate.h"
#include "newsd/admin/AdminView.h"
#include "newsd/admin/AnswersCsv.h"
#include "text/PercentCodec.h"

namespace {

constexpr const char* kListPath = "/admin/answers";
constexpr const char* kCsvPath = "/admin/answers.csv";

// The 1-based page number of the query; 1 for anything that is not a plain small number.
std::int64_t PageNumber(const HttpServerRequest& request) {
  const std::string text = request.get_param_value("page");
  // Nine digits at most, so std::stoll cannot overflow and the offset computed from the page stays
  // far inside 64 bits.
  if (text.empty() || text.size() > 9 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return 1;
  }
  // "0" passes the digit test and is raised to 1, which keeps the offset from going negative.
  return std::max<std::int64_t>(1, std::stoll(text));
}

}  // namespace

AnswerQuery AnswerPages::Query(const AdminRequest& request) {
  AnswerQuery query;
  query.question = request.http.get_param_value("question");
  query.text = request.http.get_param_value("text");
  return query;
}

// Empty filters and page 1 are left out: question "A" on page 2 gives
// "/admin/answers?question=A&page=2", and no filter on page 1 gives the bare path.
std::string AnswerPages::Link(const std::string& path, const AnswerQuery& query,
                              std::int64_t page) {
  std::string link = path;
  char separator = '?';
  const auto add = [&](const char* name, const std::string& value) {
    // Values are percent-encoded because they are free text and could contain "&" or "=".
    link += separator + std::string(name) + "=" + PercentCodec::EncodeQueryValue(value);
    separator = '&';
  };
  if (!query.question.empty()) add("question", query.question);
  if (!query.text.empty()) add("text", query.text);
  if (page > 1) add("page", std::to_string(page));
  return link;
}

void AnswerPages::List(AdminRequest& request) {
  AnswerQuery query = Query(request);
  const std::int64_t page = PageNumber(request.http);
  query.limit = kPageSize;
  // Pages count from 1 and offsets from 0: page 3 starts at offset 100.
  query.offset = (page - 1) * kPageSize;
  const AnswerPage found = store_.FindAnswers(query);
  // Rounds up: 101 answers make (101 + 49) / 50 = 3 pages, and none make 0.
  const std::int64_t pages = (found.total + kPageSize - 1) / kPageSize;

  mstch::array answers;
  for (const StoredAnswer& answer : found.answers) {
    answers.push_back(mstch::map{{"received", AdminDate::ToText(answer.received)},
                                 {"from", answer.from},
                                 {"question", answer.question},
                                 {"answer", answer.answer}});
  }
  // The questions asked now, and the one filtered by even when it is no longer in the feed.
  std::set<std::string> titles;
  for (const StoredItem& item : store_.Items(Feed::kQuestion)) titles.insert(item.title);
  // The set merges questions with equal titles and keeps the list sorted by bytes; adding the
  // filter here ensures one option is marked selected.
  if (!query.question.empty()) titles.insert(query.question);
  mstch::array questions;
  for (const std::string& title : titles) {
    questions.push_back(mstch::map{{"value", title}, {"selected", title == query.question}});
  }

  // Returns false instead of a link at either end of the list, so the template can leave the link
  // out.
  const auto pageLink = [&](bool show, std::int64_t number) {
    return show ? mstch::node(Link(kListPath, query, number)) : mstch::node(false);
  };
  AdminView::Page(request.response, 200, "answers", {"回答", request.csrf, "answers", ""},
                  {{"answers", std::move(answers)},
                   {"questions", std::move(questions)},
                   {"text", query.text},
                   {"total", std::to_string(found.total)},
                   {"page", std::to_string(page)},
                   {"pages", pages > 1 ? mstch::node(std::to_string(pages)) : mstch::node(false)},
                   {"previous", pageLink(page > 1, page - 1)},
                   {"next", pageLink(page < pages, page + 1)},
                   {"csvLink", Link(kCsvPath, query, 1)}});
}

void AnswerPages::Csv(AdminRequest& request) {
  AnswerQuery query = Query(request);
  // One read: read in batches, answers arriving meanwhile would shift the later batches.
  query.limit = std::numeric_limits<std::int64_t>::max();
  const AnswerPage all = store_.FindAnswers(query);
  // The file is put together in memory, header first, before anything is handed to the response.
  std::string csv = AnswersCsv::Header();
  for (const StoredAnswer& answer : all.answers) csv += AnswersCsv::Row(answer);
  // "attachment" makes the browser save the file instead of showing it.
  request.response.set_header("Content-Disposition", "attachment; filename=\"answers.csv\"");
  request.response.set_content(csv, "text/csv; charset=UTF-8");
}
