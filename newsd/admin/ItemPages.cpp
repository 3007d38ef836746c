/*
 * Serves the list, forms and posts for one feed's items. Handle picks the action from the path and
 * method; adding and editing share ShowForm and Save, with item id 0 standing for an item not
 * stored yet. Save has Read fill the item from the form and check it, then either shows the form
 * again with the reason or writes to the store and redirects to the list.
 */
#include "newsd/admin/ItemPages.h"

#include "newsd/http/HttpServerRequest.h"
#include "newsd/http/HttpServerResponse.h"

#include <array>
#include <stdexcept>

#include "newsd/admin/AdminDate.h"
#include "newsd/admin/AdminView.h"
#include "newsd/store/XmlText.h"
#include "text/WebLink.h"

namespace {

// The categories the mascot has a printing animation for.
const std::array<const char*, 3> kNoticeCategories = {"告知", "イベント", "発売"};
constexpr const char* kQuestionCategory = "質問";
// Counted in bytes, not characters: at three bytes for a kana in UTF-8, about 666 of them fit.
constexpr std::size_t kMaxText = 2000;

// Why the mascot would not open a link, in the console's words.
const char* LinkProblem(WebLink::Fault fault) {
  // There is no default case; kNone leaves the switch and reaches the nullptr that means no
  // problem.
  switch (fault) {
    case WebLink::Fault::kNone:
      break;
    case WebLink::Fault::kScheme:
      return "リンクは http:// か https:// で始まるアドレスにしてください。";
    case WebLink::Fault::kCharacter:
      return "リンクに空白や制御文字、URL にそのまま書けない文字があります (%XX "
             "の形にしてください)。";
    case WebLink::Fault::kEscape:
      return "リンクの % の後に 16 進数 2 桁がありません。";
    case WebLink::Fault::kCredentials:
      return "リンクにユーザー名やパスワードを含めないでください。";
    case WebLink::Fault::kHost:
      return "リンクのホスト名が正しくありません。";
    case WebLink::Fault::kPort:
      return "リンクのポート番号は 1 から 5 桁の数字にしてください。";
  }
  return nullptr;
}

bool HasControlCharacters(const std::string& text) {
  // The unsigned type matters: as signed chars, the bytes of Japanese UTF-8 text would be negative
  // and count as control characters.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// Blanks and ideographic spaces only: the title a Japanese keyboard leaves when nothing was typed.
bool IsBlank(const std::string& text) {
  const std::string ideographicSpace = "\u3000";
  // Steps over a whole ideographic space at a time, as it takes several bytes. An empty text
  // counts as blank.
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
    } else if (text.compare(i, ideographicSpace.size(), ideographicSpace) == 0) {
      i += ideographicSpace.size();
    } else {
      return false;
    }
  }
  return true;
}

// Parses the digits of an item id; empty for anything else.
std::optional<std::int64_t> ParseId(const std::string& text) {
  // Any 18-digit number fits in 64 bits, so std::stoll cannot throw.
  if (text.empty() || text.size() > 18 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoll(text);
}

}  // namespace

ItemPages::ItemPages(NewsStore& store, Feed feed, std::string base,
                     std::function<std::int64_t()> now)
    : store_(store), feed_(feed), base_(std::move(base)), now_(std::move(now)) {
  // The rest of the class treats any feed other than kNews as questions, so another feed must be
  // refused here.
  if (feed_ != Feed::kNews && feed_ != Feed::kQuestion) {
    throw std::invalid_argument("the console edits notices and questions only");
  }
}

std::string ItemPages::Title() const { return feed_ == Feed::kNews ? "お知らせ" : "質問"; }

void ItemPages::Handle(AdminRequest& request) {
  const bool post = request.http.method == "POST";
  const std::string& rest = request.rest;
  // A post to the base path adds an item: Save sees the id 0 of a fresh StoredItem and does not
  // look for an existing one.
  if (rest.empty() || rest == "/") {
    if (!post) return List(request);
    StoredItem item;
    item.feed = feed_;
    return Save(request, item);
  }
  if (rest == "/new" && !post) {
    StoredItem item;
    item.feed = feed_;
    item.category = feed_ == Feed::kNews ? kNoticeCategories[0] : kQuestionCategory;
    item.published = now_();
    return ShowForm(request, item, 200, "");
  }
  // The search starts after the leading slash: "/12/delete" splits into id 12 and action
  // "/delete", while "/12" leaves the action empty.
  const std::size_t slash = rest.find('/', 1);
  const auto id =
      ParseId(rest.substr(1, slash == std::string::npos ? std::string::npos : slash - 1));
  const std::string action = slash == std::string::npos ? "" : rest.substr(slash);
  if (!id) return NotFound(request);
  // Only a post deletes; a GET of the same path falls through to the 404 below, so following a
  // link removes nothing.
  if (action == "/delete" && post) return Delete(request, *id);
  if (!action.empty()) return NotFound(request);
  const auto item = Find(*id);
  if (!item) return NotFound(request);
  if (post) return Save(request, *item);
  ShowForm(request, *item, 200, "");
}

std::optional<StoredItem> ItemPages::Find(std::int64_t id) const {
  auto item = store_.Item(id);
  // Ids are looked up across feeds, so the feed is compared here; otherwise the notice pages could
  // edit a question by its id.
  if (!item || item->feed != feed_) return std::nullopt;
  return item;
}

void ItemPages::NotFound(AdminRequest& request) {
  AdminView::Message(request.response, 404, {Title(), request.csrf, "", ""},
                     "見つかりません。削除されたのかもしれません。", base_);
}

void ItemPages::List(AdminRequest& request) {
  mstch::array items;
  for (const StoredItem& item : store_.Items(feed_)) {
    items.push_back(mstch::map{{"id", std::to_string(item.id)},
                               {"title", item.title},
                               {"link", item.link},
                               {"category", feed_ == Feed::kNews ? item.category : ""},
                               {"date", AdminDate::ToText(item.published)}});
  }
  // Taken before the array is moved into the context, after which it could no longer be relied on.
  const bool hasItems = !items.empty();
  AdminView::Page(request.response, 200, "items",
                  {Title(), request.csrf, feed_ == Feed::kNews ? "notices" : "questions", ""},
                  {{"base", base_}, {"items", std::move(items)}, {"hasItems", hasItems}});
}

void ItemPages::ShowForm(AdminRequest& request, const StoredItem& item, int status,
                         const std::string& error) {
  mstch::array categories;
  if (feed_ == Feed::kNews) {
    for (const char* category : kNoticeCategories) {
      categories.push_back(
          mstch::map{{"value", std::string(category)}, {"selected", item.category == category}});
    }
  }
  const bool existing = item.id != 0;
  // The form posts to "/ID" for a stored item and to the base path for a new one, matching the
  // routes in Handle.
  const std::string self = existing ? base_ + "/" + std::to_string(item.id) : base_;
  const std::string title = Title() + (existing ? "の編集" : "の追加");
  AdminView::Page(request.response, status, "item-form",
                  {title, request.csrf, feed_ == Feed::kNews ? "notices" : "questions", error},
                  {{"base", base_},
                   {"action", self},
                   {"deleteAction", existing ? mstch::node(self + "/delete") : mstch::node(false)},
                   {"hasCategories", feed_ == Feed::kNews},
                   {"categories", std::move(categories)},
                   {"hasLink", feed_ == Feed::kNews},
                   {"item", mstch::map{{"title", item.title},
                                       {"link", item.link},
                                       {"date", AdminDate::ToInput(item.published)}}}});
}

// All fields are copied into `item` before the first check, so that a rejected form comes back
// with what the operator typed.
std::optional<std::string> ItemPages::Read(const AdminRequest& request, StoredItem& item) const {
  const auto field = [&](const char* name) {
    const auto found = request.form.find(name);
    return found == request.form.end() ? std::string() : found->second;
  };
  item.title = field("title");
  if (feed_ == Feed::kNews) {
    item.category = field("category");
    item.link = field("link");
  } else {
    item.category = kQuestionCategory;
  }
  const std::string date = field("date");
  const auto published = AdminDate::FromInput(date);
  // An unreadable date leaves the item's earlier time in place for the form shown again; the error
  // itself is reported last.
  if (published) item.published = *published;

  if (IsBlank(item.title)) {
    return "タイトルを入力してください。";
  }
  if (item.title.size() > kMaxText || HasControlCharacters(item.title)) {
    return "タイトルが長すぎるか、使えない文字を含んでいます。";
  }
  if (const auto problem = XmlText::Problem(item.title)) {
    return "タイトルにフィードに書けない文字があります (" + *problem + ")。";
  }
  if (feed_ == Feed::kNews) {
    bool known = false;
    // The category is checked against the list because a post can carry any value, not just those
    // the form offers.
    for (const char* category : kNoticeCategories) known = known || item.category == category;
    if (!known) return "種類は 告知、イベント、発売 のどれかです。";
    if (item.link.size() > kMaxText) return "リンクが長すぎます。";
    // The mascot opens only the links this rule takes: any other would be stored for nothing.
    if (const char* problem =
            item.link.empty() ? nullptr : LinkProblem(WebLink::Check(item.link))) {
      return problem;
    }
  }
  if (!published) return "日時を 2012-10-07T10:00 の形で入力してください。";
  return std::nullopt;
}

void ItemPages::Save(AdminRequest& request, StoredItem item) {
  // Read changes this method's own copy of the item, and nothing reaches the store until it
  // reports no problem.
  if (const auto problem = Read(request, item)) return ShowForm(request, item, 400, *problem);
  try {
    if (item.id == 0) {
      store_.AddItem(feed_, item.category, item.title, item.link, item.published);
    } else if (!store_.UpdateItem(item)) {
      return NotFound(request);
    }
  } catch (const std::invalid_argument& error) {
    // The store refuses text that is not UTF-8 or that a feed cannot carry, naming the field.
    return ShowForm(request, item, 400,
                    std::string("フィードに書けない文字があります (") + error.what() + ")。");
  }
  AdminView::Redirect(request.response, base_);
}

void ItemPages::Delete(AdminRequest& request, std::int64_t id) {
  // Find comes first so that an item of the other feed is never deleted; a false from DeleteItem
  // also ends as not found.
  if (!Find(id) || !store_.DeleteItem(id)) return NotFound(request);
  AdminView::Redirect(request.response, base_);
}
