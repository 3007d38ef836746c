#pragma once
// <windows.h> for code that also calls the window layer: the header's PostMessage and
// SendMessage macros would otherwise rename Window's methods of those names at every call.
#include <windows.h>

#undef PostMessage
#undef SendMessage
