#include "sharing/TweetIntent.h"

#include "feeds/FeedItem.h"
#include "services/Codepage.h"
#include "text/PercentCodec.h"

std::string PercentEncodeUtf8(const Codepage& codepage, std::string_view cp932) {
  return PercentCodec::EncodeEveryByte(codepage.ToUtf8(cp932));
}

std::string TweetIntentUrl(const Codepage& codepage, std::string_view host, const FeedItem& item) {
  // An empty link still leaves the blank: the tweet text then simply ends in it.
  const std::string text = item.title + " " + item.link;
  return std::string(host) + "/intent/tweet?text=" + PercentEncodeUtf8(codepage, text);
}
