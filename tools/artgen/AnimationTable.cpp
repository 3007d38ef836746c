/*
 * Holds the animations and the stored images as hand-written tables and turns them into lists that
 * are built on first use. An animation is a sequence of frame runs, which Items expands into one
 * entry per frame at 100 ms before it applies the differing times by position. CheckTables then
 * compares each expansion with the item count and total time written beside it, and each file name
 * with the image list. A change to a run therefore means going over its positions, its two
 * expected numbers and the family's frame range as well.
 */
#include "AnimationTable.h"

#include <cstdio>
#include <set>
#include <stdexcept>

namespace artgen {
namespace {

// a..b inclusive, counting down when a > b ("振り返り06–01").
std::vector<int> Range(int a, int b) {
  std::vector<int> out;
  if (a <= b) {
    for (int i = a; i <= b; ++i) out.push_back(i);
  } else {
    for (int i = a; i >= b; --i) out.push_back(i);
  }
  return out;
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Every PRINT opens the same way: turn round, then bring out and print the sheet.
const std::vector<int> kDisclosePrinting = {8,  9,  10, 11, 12, 13, 12, 13,
                                            12, 13, 12, 14, 15, 16, 17, 18};
// Positions count from 1 over the whole animation. After the six turning frames, 7 is sheet frame
// 8, 18 is frame 14 and 22 is frame 18, the end of the printing run. These hold for any animation
// that opens with the same 22 items.
const std::vector<std::pair<int, int>> kPrintTimes = {{7, 500}, {18, 500}, {22, 600}};

// The empty number list makes Items use the bare family name, and the only item stays for 7000 ms.
AnimationSpec Single(const char* type, const char* image) {
  return {type, "", false, {{image, {}}}, {{1, 7000}}, 1, 7000};
}

// A PRINT whose sheet shows a word that grows and lands (frames 20–25).
AnimationSpec WordPrint(const char* printType, const char* family) {
  return {"PRINT",
          printType,
          false,
          {{"振り返り", Range(6, 1)},
           {"開示", Concat(kDisclosePrinting, {19})},
           {family, Range(20, 25)}},
          kPrintTimes,
          29,
          4200};
}

// A PRINT with a longer joke on the sheet (frames 19–37).
AnimationSpec StoryPrint(const char* printType, const char* family) {
  auto times = kPrintTimes;
  times.insert(times.end(), {{29, 1000}, {31, 1000}, {34, 1000}});
  return {
      "PRINT", printType,
      false,   {{"振り返り", Range(6, 1)}, {"開示", kDisclosePrinting}, {family, Range(19, 37)}},
      times,   41,
      8100};
}

std::vector<AnimationSpec> BuildAnimations() {
  std::vector<AnimationSpec> a;
  a.push_back(Single("BALLOON", "ふきだし"));
  a.push_back(Single("FORWARD", "右ボタン"));
  a.push_back(Single("BACK", "左ボタン"));
  a.push_back(Single("BACK", "左ボタン"));
  a.push_back({"SLEEPBALLOON", "", false, {{"モクモク", Range(1, 2)}}, {{2, 1}}, 2, 101});
  // The opening in reverse: the sheet goes away from 18 down to 8, and the turn runs from 1 back
  // to the idle stance at 6.
  a.push_back({"PRINTEND",
               "",
               false,
               {{"酷恥", Range(30, 31)}, {"開示", Range(18, 8)}, {"振り返り", Range(1, 6)}},
               {},
               19,
               1900});
  a.push_back({"SLEEPBALLOON2", "", false, {{"モクモク", Range(4, 7)}}, {}, 4, 400});
  a.push_back({"ERASEBALLOON", "", false, {{"消える通常", Range(1, 5)}}, {}, 5, 500});
  // The eyes close up to frame 5 and open again through 4, 3 and 2; the loop supplies frame 1, so
  // it isn't listed at the end. Positions 1 and 5 hold the open and the shut eyes.
  a.push_back(
      {"WAIT", "", true, {{"目パチ", {1, 2, 3, 4, 5, 4, 3, 2}}}, {{1, 7000}, {5, 1300}}, 8, 8900});
  a.push_back({"MOVE", "", true, {{"持ち上げ", Range(1, 2)}}, {}, 2, 200});
  // Built like WordPrint, but 開示 supplies the word frames itself, so 19 to 25 continue in the same
  // run and the count stays 29.
  a.push_back({"PRINT",
               "イベント",
               false,
               {{"振り返り", Range(6, 1)}, {"開示", Concat(kDisclosePrinting, Range(19, 25))}},
               kPrintTimes,
               29,
               4200});
  // The last picture, 17, gets just 1 ms here; SLEEPING starts on the same picture and holds it
  // for 1000.
  a.push_back({"SLEEP", "", false, {{"すやすや", Range(2, 17)}}, {{3, 1300}, {16, 1}}, 16, 2701});
  a.push_back({"SLEEPING",
               "",
               true,
               {{"すやすや", Range(17, 24)}},
               {{1, 1000}, {2, 200}, {3, 1000}, {4, 200}, {5, 1000}, {6, 200}, {7, 1000}, {8, 200}},
               8,
               4800});
  // Listing 32 twice keeps it up for 200 ms without an entry in the time table.
  a.push_back({"WAKE",
               "",
               false,
               {{"すやすや", {25, 26, 27, 26, 27, 26, 28, 29, 30, 31, 32, 32, 33, 34, 35, 36}}},
               {{2, 1000}, {6, 1000}, {9, 1000}},
               16,
               4300});
  // 1 + 34 + 3 + 1 items. The explosion starts at position 2, and positions 29, 31 and 33 all hold
  // its frame 28, for 500, 500 and 1000 ms.
  a.push_back({"RANDAM",
               "",
               false,
               {{"目パチ", {1}},
                {"爆発", Concat(Range(1, 29), {28, 29, 28, 30, 31})},
                {"すやすや", Range(34, 36)},
                {"目パチ", {1}}},
               {{2, 3000}, {6, 900}, {10, 500}, {29, 500}, {31, 500}, {33, 1000}},
               39,
               9700});
  a.push_back({"RANDAM",
               "",
               false,
               {{"ゆらゆら", Range(1, 7)}, {"すやすや", Range(34, 36)}},
               {{1, 3000}, {2, 130}, {3, 130}, {4, 130}, {5, 130}, {6, 1300}, {7, 130}},
               10,
               5250});
  // The turn 4 to 13 plays twice and stops after 4 and 5, which makes 25 items before the dizzy
  // part. There, positions 29, 31, 33, 35 and 37 hold frames 17, 19, 17, 19 and 17.
  a.push_back({"RANDAM",
               "",
               false,
               {{"くるくる", Concat(Concat(Concat(Range(1, 13), Range(4, 13)), {4, 5}),
                                    {14, 15, 16, 17, 18, 19, 18, 17, 18, 19, 18, 17, 21, 22})}},
               {{25, 200}, {29, 200}, {31, 200}, {33, 200}, {35, 200}, {37, 500}},
               39,
               4800});
  a.push_back(WordPrint("告知", "おしらせ"));
  a.push_back(WordPrint("イベント", "つどえ"));
  a.push_back(WordPrint("告知", "告知"));
  a.push_back(WordPrint("発売", "迫る"));
  a.push_back(WordPrint("発売", "発売"));
  a.push_back(WordPrint("発売", "来る"));
  a.push_back(StoryPrint("告知", "こくち"));
  a.push_back(StoryPrint("イベント", "ペイント"));
  a.push_back(StoryPrint("告知", "酷血"));
  // StoryPrint doesn't fit, as this family runs to 39 and has its own holds: 6 + 16 + 21 is 43
  // items, 35 of them at 100 ms and eight adding up to 5800.
  a.push_back(
      {"PRINT",
       "告知",
       false,
       {{"振り返り", Range(6, 1)}, {"開示", kDisclosePrinting}, {"酷恥", Range(19, 39)}},
       {{7, 500}, {18, 500}, {22, 600}, {29, 1000}, {30, 200}, {31, 1000}, {33, 1000}, {36, 1000}},
       43,
       9300});
  a.push_back(WordPrint("発売", "SALL"));
  a.push_back(WordPrint("告知", "NEWS"));
  a.push_back(WordPrint("イベント", "EVENT"));
  a.push_back({"RELEAS", "", false, {{"持ち上げ", Range(3, 10)}}, {}, 8, 800});
  // Position 4 is dash frame 3 and position 7 is dash frame 6, as the blink frame takes position
  // 1.
  a.push_back({"QUESTION",
               "質問",
               false,
               {{"目パチ", {1}}, {"ダァーッ", Range(1, 8)}, {"目パチ", {1}}},
               {{4, 500}, {7, 650}},
               10,
               1950});
  a.push_back(Single("ANSWERBALLOON", "ふきだし"));
  a.push_back({"REVERENCE",
               "",
               false,
               {{"目パチ", {1}}, {"敬礼", Range(2, 7)}},
               {{4, 500}, {6, 300}},
               7,
               1300});
  a.push_back({"SWAGGERING",
               "",
               false,
               {{"目パチ", {1}}, {"えっへん", {1, 2, 3, 4, 5, 6, 7, 4, 3, 2, 1}}, {"目パチ", {1}}},
               {{4, 500}, {8, 500}, {10, 200}},
               13,
               2200});
  a.push_back(WordPrint("ツイッター", "ツイート"));
  a.push_back(WordPrint("ツイッター", "つぶやき"));
  a.push_back({"REVERENCEEND", "", false, {{"敬礼", {8, 4, 3, 2}}, {"目パチ", {1}}}, {}, 5, 500});
  return a;
}

// first and last are inclusive. One family name may appear twice, as ツイート does: its numbered
// frames and its single picture get different file names.
struct FamilySpec {
  const char* family;
  int first;
  int last;
  int width;
  int height;
};

constexpr int kMascotW = 609;
constexpr int kMascotH = 421;

// Families in the order the images are generated; first == 0 marks a single picture.
const FamilySpec kFamilies[] = {
    {"目パチ", 1, 5, kMascotW, kMascotH},
    {"持ち上げ", 1, 10, kMascotW, kMascotH},
    {"振り返り", 1, 6, kMascotW, kMascotH},
    {"開示", 8, 25, kMascotW, kMascotH},
    {"おしらせ", 20, 25, kMascotW, kMascotH},
    {"つどえ", 20, 25, kMascotW, kMascotH},
    {"告知", 20, 25, kMascotW, kMascotH},
    {"迫る", 20, 25, kMascotW, kMascotH},
    {"発売", 20, 25, kMascotW, kMascotH},
    {"来る", 20, 25, kMascotW, kMascotH},
    {"SALL", 20, 25, kMascotW, kMascotH},
    {"NEWS", 20, 25, kMascotW, kMascotH},
    {"EVENT", 20, 25, kMascotW, kMascotH},
    {"ツイート", 20, 25, kMascotW, kMascotH},
    {"つぶやき", 20, 25, kMascotW, kMascotH},
    {"こくち", 19, 37, kMascotW, kMascotH},
    {"ペイント", 19, 37, kMascotW, kMascotH},
    {"酷血", 19, 37, kMascotW, kMascotH},
    {"酷恥", 19, 39, kMascotW, kMascotH},
    {"すやすや", 1, 36, kMascotW, kMascotH},
    {"爆発", 1, 31, kMascotW, kMascotH},
    {"ゆらゆら", 1, 7, kMascotW, kMascotH},
    {"くるくる", 1, 22, kMascotW, kMascotH},
    {"ダァーッ", 1, 8, kMascotW, kMascotH},
    {"敬礼", 2, 8, kMascotW, kMascotH},
    {"えっへん", 1, 7, kMascotW, kMascotH},
    {"モクモク", 1, 7, 579, 263},
    {"消える通常", 1, 5, 570, 469},
    {"ふきだし", 0, 0, 485, 305},
    {"ふきだし上", 0, 0, 485, 73},
    {"ふきだし中", 0, 0, 485, 50},
    {"ふきだし下", 0, 0, 485, 73},
    {"モクモク上", 0, 0, 520, 62},
    {"モクモク中", 0, 0, 520, 83},
    {"モクモク下", 0, 0, 520, 54},
    {"日付スペース", 0, 0, 216, 42},
    {"バツボタン", 0, 0, 55, 55},
    {"左ボタン", 0, 0, 123, 86},
    {"右ボタン", 0, 0, 123, 86},
    {"回答枠", 0, 0, 485, 305},
    {"送信ボタン", 0, 0, 99, 80},
    {"ツイート", 0, 0, 175, 104},
};

std::vector<ImageSpec> BuildImages() {
  std::vector<ImageSpec> out;
  for (const auto& f : kFamilies) {
    const std::string family = f.family;
    // The tweet button and the glowing 来る sheet carry smooth alpha, so they stay RGBA.
    const bool rgba = family == "来る" || (family == "ツイート" && f.first == 0);
    if (f.first == 0) {
      out.push_back({family, family, 0, f.width, f.height, rgba});
      continue;
    }
    for (int n = f.first; n <= f.last; ++n) {
      out.push_back({FrameName(family, n), family, n, f.width, f.height, rgba});
    }
  }
  return out;
}

}  // namespace

// Two digits at least, zero padded: 7 gives "07" and 25 gives "25". Table and image list both
// build their names here, so they agree on the format.
std::string FrameName(const std::string& family, int number) {
  if (number == 0) return family;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", number);
  return family + digits;
}

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// build reads vectors that are initialised at start-up, so don't call it from another file's
// static initialiser.
const std::vector<AnimationSpec>& Animations() {
  static const std::vector<AnimationSpec> animations = BuildAnimations();
  return animations;
}

const std::vector<ImageSpec>& Images() {
  static const std::vector<ImageSpec> images = BuildImages();
  return images;
}

std::vector<AnimationItem> Items(const AnimationSpec& spec) {
  std::vector<AnimationItem> items;
  for (const auto& run : spec.runs) {
    if (run.numbers.empty()) {
      items.push_back({run.family, 100});
      continue;
    }
    for (int n : run.numbers) items.push_back({FrameName(run.family, n), 100});
  }
  // Positions count across all runs, so this has to wait until the full list exists. The time
  // replaces the 100 ms and is not added to it.
  for (const auto& [position, ms] : spec.longFrames) {
    // Stops a mistyped position before it would index outside the list.
    if (position < 1 || position > static_cast<int>(items.size())) {
      throw std::logic_error("frame time for a position the animation does not have: " + spec.type);
    }
    items[position - 1].duration = ms;
  }
  return items;
}

void CheckTables() {
  std::set<std::string> stored;
  for (const auto& image : Images()) stored.insert(image.name);
  // The set drops repeated names, so a smaller size means that two entries would share one file
  // name.
  if (stored.size() != Images().size()) throw std::logic_error("an image name is stored twice");
  int index = 0;
  for (const auto& spec : Animations()) {
    const auto items = Items(spec);
    int total = 0;
    for (const auto& item : items) {
      total += item.duration;
      if (!stored.count(item.fileName)) {
        throw std::logic_error("animation " + std::to_string(index) + " shows " + item.fileName +
                               ", which is not stored");
      }
    }
    // The index in the messages counts from 0 in table order, which tells apart animations of the
    // same type.
    if (static_cast<int>(items.size()) != spec.expectedItems || total != spec.expectedTotalMs) {
      throw std::logic_error("animation " + std::to_string(index) + " has " +
                             std::to_string(items.size()) + " items, " + std::to_string(total) +
                             " ms");
    }
    ++index;
  }
}

}  // namespace artgen
