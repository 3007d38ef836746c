#pragma once
// The console's answers: newest first, a page at a time, filtered by question and by text, and
// the same selection as a CSV file.
#include <cstdint>
#include <string>

#include "newsd/admin/AdminRequest.h"
#include "newsd/store/NewsStore.h"

class AnswerPages {
 public:
  static constexpr std::int64_t kPageSize = 50;

  explicit AnswerPages(NewsStore& store) : store_(store) {}

  void List(AdminRequest& request);
  void Csv(AdminRequest& request);

 private:
  // The filter of the request's query: "question" and "text".
  static AnswerQuery Query(const AdminRequest& request);
  // "/admin/answers" or "/admin/answers.csv" with the query's filter and, above 1, the page.
  static std::string Link(const std::string& path, const AnswerQuery& query, std::int64_t page);

  NewsStore& store_;
};
