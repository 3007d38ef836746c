#include "platform/win32/ComApartment.h"

#include <objbase.h>

ComApartment::ComApartment() {
  // S_FALSE (already open here) also counts and must be balanced; RPC_E_CHANGED_MODE means a
  // multithreaded apartment is open, which serves as well but must not be closed by us.
  HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ok_ = SUCCEEDED(hr);
}

ComApartment::~ComApartment() {
  if (ok_) CoUninitialize();
}
