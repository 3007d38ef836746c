/*
 * Expands a compact table of image families into a flat list of expected names, sizes and formats.
 * AllImages builds the list anew on each call and shares no state; it is inline so that several
 * test sources can include it. Names are UTF-8, so a caller that compares them with code page
 * names has to convert them first.
 */
#pragma once
// What the stored images must be, written out independently of the generator: every family with
// its numbers, pixel size and format.
#include <cstdio>
#include <string>
#include <vector>

namespace stored {

struct Image {
  std::string utf8Name;
  int width;
  int height;
  bool rgba;  // otherwise an 8-bit palette with a tRNS chunk
};

inline std::vector<Image> AllImages() {
  struct Family {
    const char* name;
    // The range includes both ends. A first of 0 marks a single image whose name carries no
    // number, and last is then not read.
    int first, last, width, height;
    bool rgba;
  };
  // A name may stand in two rows if only one is unnumbered, as ツイート does: the digits keep the
  // resulting names apart.
  const Family families[] = {
      {"目パチ", 1, 5, 609, 421, false},     {"持ち上げ", 1, 10, 609, 421, false},
      {"振り返り", 1, 6, 609, 421, false},   {"開示", 8, 25, 609, 421, false},
      {"おしらせ", 20, 25, 609, 421, false}, {"つどえ", 20, 25, 609, 421, false},
      {"告知", 20, 25, 609, 421, false},     {"迫る", 20, 25, 609, 421, false},
      {"発売", 20, 25, 609, 421, false},     {"来る", 20, 25, 609, 421, true},
      {"SALL", 20, 25, 609, 421, false},     {"NEWS", 20, 25, 609, 421, false},
      {"EVENT", 20, 25, 609, 421, false},    {"ツイート", 20, 25, 609, 421, false},
      {"つぶやき", 20, 25, 609, 421, false}, {"こくち", 19, 37, 609, 421, false},
      {"ペイント", 19, 37, 609, 421, false}, {"酷血", 19, 37, 609, 421, false},
      {"酷恥", 19, 39, 609, 421, false},     {"すやすや", 1, 36, 609, 421, false},
      {"爆発", 1, 31, 609, 421, false},      {"ゆらゆら", 1, 7, 609, 421, false},
      {"くるくる", 1, 22, 609, 421, false},  {"ダァーッ", 1, 8, 609, 421, false},
      {"敬礼", 2, 8, 609, 421, false},       {"えっへん", 1, 7, 609, 421, false},
      {"モクモク", 1, 7, 579, 263, false},   {"消える通常", 1, 5, 570, 469, false},
      {"ふきだし", 0, 0, 485, 305, false},   {"ふきだし上", 0, 0, 485, 73, false},
      {"ふきだし中", 0, 0, 485, 50, false},  {"ふきだし下", 0, 0, 485, 73, false},
      {"モクモク上", 0, 0, 520, 62, false},  {"モクモク中", 0, 0, 520, 83, false},
      {"モクモク下", 0, 0, 520, 54, false},  {"日付スペース", 0, 0, 216, 42, false},
      {"バツボタン", 0, 0, 55, 55, false},   {"左ボタン", 0, 0, 123, 86, false},
      {"右ボタン", 0, 0, 123, 86, false},    {"回答枠", 0, 0, 485, 305, false},
      {"送信ボタン", 0, 0, 99, 80, false},   {"ツイート", 0, 0, 175, 104, true},
  };
  std::vector<Image> out;
  for (const auto& f : families) {
    if (f.first == 0) {
      out.push_back({f.name, f.width, f.height, f.rgba});
      continue;
    }
    for (int n = f.first; n <= f.last; ++n) {
      // Two digits and the terminator fit. Numbers below 10 get a leading zero, so 目パチ with 1 to 5
      // gives 目パチ01 to 目パチ05.
      char digits[4];
      std::snprintf(digits, sizeof digits, "%02d", n);
      out.push_back({std::string(f.name) + digits, f.width, f.height, f.rgba});
    }
  }
  return out;
}

}  // namespace stored
