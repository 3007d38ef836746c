#pragma once
// What a feed's XML declaration says of its encoding, read before any parser sees the bytes: the
// program decodes a document declared Shift_JIS as code page 932 itself, the table Japanese
// servers really use, rather than the parser's stricter Shift_JIS.
#include <string>
#include <string_view>

// The encoding named in the XML declaration at the start of `bytes` (after a UTF-8 byte order
// mark), lower case, or "" when there is none.
std::string DeclaredEncoding(std::string_view bytes);

// Whether a lower-case encoding name is one of the names of Shift_JIS and code page 932.
bool IsShiftJisName(std::string_view name);
