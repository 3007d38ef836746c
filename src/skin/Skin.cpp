/*
 * Reads the animation XML into a list once, then keeps a pointer to the animation being played and
 * passes polling and drawing on to it together with the clock. Load must fill animations_ before
 * the constructor picks the first one, as SetAnimation searches that list. The pointer stays null
 * while nothing has ever matched, and then the polls answer false or -1 and Draw leaves the target
 * alone. The frame cache belongs to the skin and is handed to an animation as it starts, so it
 * outlives a change of animation.
 */
#include "skin/Skin.h"

#include <cctype>
#include <stdexcept>

#include "services/Codepage.h"
#include "services/ResourceRegistry.h"
#include "services/XmlDocument.h"

namespace {

constexpr const char* kUnknownType = "Exception : unknown type\n";
// Converted attribute values and file names longer than this are outside the document's format.
constexpr std::size_t kMaxValueBytes = 1023;

// The number is the name's place in kAnimationTypeNames, so "MOVE" gives 2. Case must match, and a
// missing attribute throws just as an unknown name does.
int TypeNumber(const std::optional<std::string>& name) {
  if (name) {
    for (std::size_t i = 0; i < kAnimationTypeNames.size(); ++i) {
      if (*name == kAnimationTypeNames[i]) return static_cast<int>(i);
    }
  }
  throw std::runtime_error(kUnknownType);
}

// A decimal integer as the C runtime reads one: leading white space, an optional sign, then digits
// up to the first other character; no digits gives 0.
int ReadDuration(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping after each digit keeps the next multiplication far from overflowing long long;
    // 99999999999 ends as INT32_MAX, and with a minus sign as -INT32_MAX, which still fits an int.
    if (value > INT32_MAX) value = INT32_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

std::string Narrow(const Codepage& codepage, std::string_view utf8) {
  std::string text = codepage.FromUtf8(utf8);
  if (text.size() > kMaxValueBytes) text.resize(kMaxValueBytes);
  return text;
}

}  // namespace

Skin::Skin(const SkinServices& services) : services_(services) {
  Load();
  SetAnimation(WAIT, "", 0);
  switching_ = false;
}

Skin::~Skin() = default;

void Skin::Load() {
  auto bytes = services_.resources.Find("XML", "AnimaXML");
  if (!bytes) return;
  auto document = services_.xml.Create();
  // A document that does not parse has no elements, so the skin simply has no animations.
  document->Load(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  for (XmlNode element : document->ElementsByTagName("Animation")) {
    auto printTypeAttr = document->Attribute(element, "printType");
    std::string printType = printTypeAttr ? Narrow(services_.codepage, *printTypeAttr) : "";
    int type = TypeNumber(document->Attribute(element, "type"));
    auto loopAttr = document->Attribute(element, "loop");
    bool loop = loopAttr && *loopAttr == "TRUE";
    std::vector<std::string> fileNames;
    std::vector<int> durations;
    for (XmlNode item : document->ElementsByTagName(element, "Item")) {
      // Only the first FileName and Duration of an item count, and both must be there so that the
      // two lists stay in step by position.
      auto fileName = document->ElementsByTagName(item, "FileName");
      auto duration = document->ElementsByTagName(item, "Duration");
      if (fileName.empty() || duration.empty()) {
        throw std::runtime_error("animation item without FileName or Duration");
      }
      fileNames.push_back(Narrow(services_.codepage, document->Text(fileName.front())));
      durations.push_back(ReadDuration(document->Text(duration.front())));
    }
    animations_.push_back(std::make_unique<Animation>(type, std::move(printType), loop,
                                                      std::move(fileNames), std::move(durations)));
  }
}

void Skin::SetAnimation(int type, std::string_view printType, int index) {
  currentType_ = type;
  switching_ = true;
  // Runs before the search, while the pointer still names the animation that was playing.
  if (currentAnimation_ != nullptr) currentAnimation_->ReleaseFrames();
  int match = 0;
  for (const auto& animation : animations_) {
    if (animation->Type() != type || animation->PrintType() != printType) continue;
    // Counts matches only: if the wanted type and printType occur at places 0, 3 and 5, index 1
    // picks place 3. An index out of range leaves the pointer as it was.
    if (match == index) {
      currentAnimation_ = animation.get();
      break;
    }
    ++match;
  }
  if (currentAnimation_ != nullptr) currentAnimation_->Start(services_, &cache_);
  switching_ = false;
}

int Skin::CountAnimations(std::string_view printType) const {
  int count = 0;
  // The comparison adds 1 when true and 0 when false.
  for (const auto& animation : animations_) count += animation->PrintType() == printType;
  return count;
}

int Skin::CountAnimations(int type, std::string_view printType) const {
  int count = 0;
  for (const auto& animation : animations_) {
    count += animation->Type() == type && animation->PrintType() == printType;
  }
  return count;
}

bool Skin::IsLooping() const { return currentAnimation_ != nullptr && currentAnimation_->Loop(); }

bool Skin::IsFinished() const {
  return currentAnimation_ != nullptr && currentAnimation_->Finished();
}

bool Skin::IsFrameDue() const {
  return currentAnimation_ != nullptr && currentAnimation_->IsFrameDue(services_.clock);
}

std::int64_t Skin::MillisecondsToFrameDue() const {
  return currentAnimation_ != nullptr ? currentAnimation_->MillisecondsToFrameDue(services_.clock)
                                      : -1;
}

void Skin::Draw(Bitmap& target, const Rect& rect) {
  if (currentAnimation_ != nullptr) currentAnimation_->Draw(target, rect, services_.clock);
}
