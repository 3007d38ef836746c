#include "platform/posix/IconvCodepage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "text/ShiftJis.h"

namespace {

// One open conversion per direction and thread. Opening one costs more than converting a feed
// item's text, and a feed converts thousands of texts; a thread's own descriptors need no lock.
class DescriptorCache {
 public:
  DescriptorCache() = default;
  DescriptorCache(const DescriptorCache&) = delete;
  DescriptorCache& operator=(const DescriptorCache&) = delete;
  ~DescriptorCache() {
    for (const Entry& entry : entries_) iconv_close(entry.cd);
  }

  iconv_t Get(const char* to, const char* from) {
    for (const Entry& entry : entries_) {
      if (std::strcmp(entry.to, to) == 0 && std::strcmp(entry.from, from) == 0) {
        // Back to the initial shift state, whatever the last conversion left.
        iconv(entry.cd, nullptr, nullptr, nullptr, nullptr);
        return entry.cd;
      }
    }
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    entries_.push_back(Entry{to, from, cd});
    return cd;
  }

 private:
  // The names are the string literals of this file, so the pointers stay valid.
  struct Entry {
    const char* to;
    const char* from;
    iconv_t cd;
  };
  std::vector<Entry> entries_;
};

iconv_t Descriptor(const char* to, const char* from) {
  thread_local DescriptorCache cache;
  return cache.Get(to, from);
}

// Length of the broken or unconvertible source character at `in`, so that it becomes exactly one
// `replacement` and the rest of the text survives.
std::size_t BrokenCharLength(const char* from, std::string_view in, std::size_t unitSize) {
  if (unitSize == 2) {
    // UTF-16: a surrogate pair is one character.
    char16_t unit = 0;
    if (in.size() >= 4) std::memcpy(&unit, in.data(), 2);
    return unit >= 0xD800 && unit <= 0xDBFF ? 4 : std::min<std::size_t>(2, in.size());
  }
  if (std::strcmp(from, "CP932") == 0) return shiftjis::CharLength(in, 0);
  std::size_t length = 1;
  while (length < in.size() && (static_cast<unsigned char>(in[length]) & 0xC0) == 0x80) ++length;
  return length;
}

// Converts the whole input in as few iconv calls as it allows, straight into the result, which
// grows with the input: a feed of megabytes converts in a handful of calls, not one per 64 bytes.
std::string Convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement, std::size_t unitSize) {
  iconv_t cd = Descriptor(to, from);
  // Enough for most texts at once (Japanese grows by half from code page 932 to UTF-8); the
  // rest doubles as needed.
  std::string out(input.size() + input.size() / 2 + 16, '\0');
  std::size_t used = 0;
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  while (inLeft > 0) {
    char* outPtr = out.data() + used;
    std::size_t outLeft = out.size() - used;
    const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    used = out.size() - outLeft;
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ or EINVAL: the character at `in` cannot be converted or is cut short.
    const std::size_t skip = std::min(BrokenCharLength(from, {in, inLeft}, unitSize), inLeft);
    in += skip;
    inLeft -= skip;
    if (out.size() - used < replacement.size()) out.resize(out.size() * 2 + replacement.size());
    out.replace(used, replacement.size(), replacement);
    used += replacement.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(used);
  return out;
}

const std::string kQuestionUtf16("?\0", 2);

}  // namespace

std::u16string IconvCodepage::ToUtf16(std::string_view cp932) const {
  std::string bytes = Convert("UTF-16LE", "CP932", cp932, kQuestionUtf16, 1);
  std::u16string result(bytes.size() / 2, u'\0');
  std::memcpy(result.data(), bytes.data(), result.size() * 2);
  return result;
}

std::string IconvCodepage::FromUtf16(std::u16string_view utf16) const {
  std::string_view bytes(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
  return Convert("CP932", "UTF-16LE", bytes, "?", 2);
}

std::string IconvCodepage::ToUtf8(std::string_view cp932) const {
  return Convert("UTF-8", "CP932", cp932, "?", 1);
}

std::string IconvCodepage::FromUtf8(std::string_view utf8) const {
  return Convert("CP932", "UTF-8", utf8, "?", 1);
}
