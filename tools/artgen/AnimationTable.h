#pragma once
// The built-in animation document as data: every animation with its frames in play order and the
// frame times that differ from the usual 100 ms, plus the list of stored images with their sizes
// and formats. The XML, the frame list and the checks are all derived from here.
#include <string>
#include <utility>
#include <vector>

namespace artgen {

// A run of frames of one family; an empty `numbers` means the family is a single image.
struct FrameRun {
  std::string family;
  std::vector<int> numbers;
};

struct AnimationSpec {
  std::string type;
  std::string printType;
  bool loop = false;
  std::vector<FrameRun> runs;
  std::vector<std::pair<int, int>> longFrames;  // 1-based item position, milliseconds
  int expectedItems = 0;
  int expectedTotalMs = 0;
};

struct AnimationItem {
  std::string fileName;
  int duration = 100;
};

// One stored image: a numbered family member ("目パチ01") or a single picture ("ふきだし").
struct ImageSpec {
  std::string name;
  std::string family;
  int number = 0;  // 0 for a single picture
  int width = 0;
  int height = 0;
  bool rgba = false;  // otherwise an 8-bit palette with transparency
};

const std::vector<AnimationSpec>& Animations();
// The items of one animation, in play order, with their times.
std::vector<AnimationItem> Items(const AnimationSpec& spec);
// Every stored image, families in a fixed order, numbers ascending.
const std::vector<ImageSpec>& Images();
// "目パチ" + 1 -> "目パチ01"; 0 gives the family name alone.
std::string FrameName(const std::string& family, int number);
// Throws std::logic_error when an animation's item count or total time differs from the table,
// or when an animation names an image that is not stored.
void CheckTables();

}  // namespace artgen
