#pragma once
// The form in which a question is remembered as answered: the settings file keeps one question a
// line, so a question with line breaks is kept, written and compared with each break as a blank.
#include <string>
#include <string_view>

// CR LF, a lone CR and a lone LF each become one blank. Neither byte can be the trail byte of a
// code page 932 character, so bytes are replaced as they are.
std::string OneLineQuestion(std::string_view text);
