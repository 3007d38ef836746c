#include "sharing/TweetIntent.h"

#include "feeds/FeedItem.h"
#include "services/Codepage.h"

std::string PercentEncodeUtf8(const Codepage& codepage, std::string_view cp932) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string utf8 = codepage.ToUtf8(cp932);
  std::string encoded;
  encoded.reserve(utf8.size() * 3);
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    encoded += '%';
    encoded += kHex[byte >> 4];
    encoded += kHex[byte & 0x0F];
  }
  return encoded;
}

std::string TweetIntentUrl(const Codepage& codepage, std::string_view host, const FeedItem& item) {
  // An empty link still leaves the blank: the tweet text then simply ends in it.
  const std::string text = item.title + " " + item.link;
  return std::string(host) + "/intent/tweet?text=" + PercentEncodeUtf8(codepage, text);
}
