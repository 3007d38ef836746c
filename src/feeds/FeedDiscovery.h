#pragma once
// A publisher often knows the address of a page, not of its feed: the page names its feeds in
// <link rel="alternate" type="application/rss+xml" href="…"> inside its <head>.
#include <string>
#include <string_view>

// Whether `body` is an HTML page rather than a feed: it opens with an HTML document type or an
// <html> element (after a byte order mark, blanks and an XML declaration).
bool LooksLikeHtmlPage(std::string_view body);
// The address of the first RSS, Atom or JSON Feed that the page's <head> names, resolved against
// `pageUrl`; empty when it names none.
std::string FindFeedLink(std::string_view html, std::string_view pageUrl);
