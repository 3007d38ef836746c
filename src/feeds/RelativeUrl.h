#pragma once
// Links as feeds write them: often relative to the document, or to an xml:base.
#include <string>
#include <string_view>

// `reference` resolved against `base` (RFC 3986, section 5). A reference that names its own
// scheme, an empty one, or one met without an absolute base comes back as written.
std::string ResolveUrl(std::string_view base, std::string_view reference);
