#pragma once
// The console's status page: how much the store holds, which store it is, and which build runs.
#include <cstdint>
#include <string>

#include "newsd/admin/AdminRequest.h"
#include "newsd/store/NewsStore.h"

class StatusPage {
 public:
  StatusPage(NewsStore& store, const std::string& storeName);

  void NameStore(const std::string& storeName) { storeName_ = Redacted(storeName); }
  void Show(AdminRequest& request, std::int64_t idleSeconds);

  // The store's name as the page shows it: a password in a database URL is hidden.
  static std::string Redacted(const std::string& storeName);

 private:
  NewsStore& store_;
  std::string storeName_;
};
