#pragma once
// A JSON string literal (quotes included) for UTF-8 text, as the program's JSON-lines outputs
// write them: the trace, mobbit-feedcat and the news server's answer list.
#include <string>
#include <string_view>

std::string JsonString(std::string_view utf8);
