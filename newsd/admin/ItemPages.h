#pragma once
// The console's pages for the items of one feed the operators write, notices or questions:
// the list, newest first, and the forms to add, edit and delete an item.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "newsd/admin/AdminRequest.h"
#include "newsd/store/NewsStore.h"

class ItemPages {
 public:
  // `feed` is Feed::kNews or Feed::kQuestion; `base` the pages' path, such as "/admin/notices".
  ItemPages(NewsStore& store, Feed feed, std::string base, std::function<std::int64_t()> now);

  // Serves request.rest: "" (list; post: add), "/new", "/ID" (edit form; post: save) and
  // "/ID/delete" (post).
  void Handle(AdminRequest& request);

 private:
  void List(AdminRequest& request);
  void ShowForm(AdminRequest& request, const StoredItem& item, int status,
                const std::string& error);
  void Save(AdminRequest& request, StoredItem item);
  void Delete(AdminRequest& request, std::int64_t id);
  // The item `id` when it exists and belongs to this feed.
  std::optional<StoredItem> Find(std::int64_t id) const;
  // Takes the posted fields into `item`; the reason they cannot be stored otherwise.
  std::optional<std::string> Read(const AdminRequest& request, StoredItem& item) const;
  void NotFound(AdminRequest& request);
  std::string Title() const;

  NewsStore& store_;
  Feed feed_;
  std::string base_;
  std::function<std::int64_t()> now_;
};
