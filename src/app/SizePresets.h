#pragma once
// The three sizes the menu offers, by the names the settings file stores.
#include "app/CRssMobbitDlg.h"
#include "app/MenuIds.h"

struct SizePreset {
  const char* name;
  int command;
  int width;
  int height;
};

inline constexpr SizePreset kPresets[] = {
    {"min", kIdSizeMin, 150, 105},
    {"mid", kIdSizeMid, CRssMobbitDlg::kStartWidth, CRssMobbitDlg::kStartHeight},
    {"big", kIdSizeBig, 609, 421},
};
