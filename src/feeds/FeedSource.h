#pragma once
// A feed's body as the XML stream service reads it: in pieces, each checked by the markup guard
// before the parser sees it, and a Shift_JIS document converted piece by piece from code page
// 932 (the table Japanese servers really use, so characters like 〜 and ① come back as they were
// sent), never as a whole second copy.
#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "feeds/Cp932Converter.h"
#include "feeds/MarkupGuard.h"
#include "services/XmlStream.h"

class FeedSource final : public XmlSource {
 public:
  // Big enough that a parser's work per piece outweighs the call, small enough to stay cheap.
  static constexpr std::size_t kPieceBytes = 64 * 1024;

  // Once `cancel` is true, no further piece is handed out and the read fails.
  FeedSource(std::string_view body, const Cp932Converter& cp932, MarkupGuard::Limits limits,
             const std::atomic<bool>* cancel = nullptr);

  // The encoding the pieces are really in, for the parser: "UTF-8" when this source converts,
  // empty when the document's own declaration holds.
  std::string_view Encoding() const { return convert_ ? "UTF-8" : ""; }
  std::optional<std::string_view> Next() override;
  // The guard refused the document: a start tag with too many attributes, too many elements, a
  // declaration, or an encoding in which markup cannot be told from text byte by byte.
  bool Refused() const { return refused_; }
  bool Cancelled() const { return cancelled_; }

 private:
  std::string_view rest_;
  const Cp932Converter& cp932_;
  const std::atomic<bool>* cancel_;
  bool cancelled_ = false;
  bool convert_ = false;
  bool refused_ = false;
  MarkupGuard guard_;
  std::string converted_;
};
