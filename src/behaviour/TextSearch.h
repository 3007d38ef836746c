#pragma once
// Substring search over code page 932 text. Matches start only at character boundaries, so the
// trail byte of a double-byte character never takes part: 0x40 ("@") is also the trail byte of
// the ideographic space, and a naive byte search would find "@" in every title that has one.
#include <string_view>

bool ContainsText(std::string_view text, std::string_view part);
