#pragma once
// A function of a library opened at run time (dlopen), looked up by name into a pointer of its
// own type: false, and the pointer null, when the library lacks it.
#include <dlfcn.h>

template <typename Function>
bool FindSymbol(void* library, Function& function, const char* name) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}
