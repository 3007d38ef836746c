#pragma once
// The tweet intent: the URL that opens the browser on a pre-filled tweet of an item's title and
// link. Every byte of the tweet text is percent-encoded, unreserved ones too, as the intent
// always received them.
#include <string>
#include <string_view>

class Codepage;
struct FeedItem;

// Code page 932 text as UTF-8, each byte written "%XX" with upper-case hexadecimal digits.
std::string PercentEncodeUtf8(const Codepage& codepage, std::string_view cp932);

// `host` + "/intent/tweet?text=" + the encoded "title link" of the item.
std::string TweetIntentUrl(const Codepage& codepage, std::string_view host, const FeedItem& item);
