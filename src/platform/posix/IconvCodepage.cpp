#include "platform/posix/IconvCodepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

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

// Converts `input` character by character so that one unconvertible character becomes one
// `replacement` and the rest of the text survives. Bytes that are not valid in the source
// encoding are replaced the same way.
std::string Convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement, std::size_t unitSize) {
  iconv_t cd = Descriptor(to, from);
  std::string out;
  out.reserve(input.size() * 2);
  std::vector<char> buffer(64);
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer.data(), buffer.size() - outLeft);
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: skip one source character and put the replacement in its place.
    std::size_t skip = unitSize;
    if (unitSize == 1) {
      // Source is CP932 or UTF-8: skip the bytes of one (possibly broken) character.
      unsigned char c = static_cast<unsigned char>(*in);
      if (std::strcmp(from, "CP932") == 0) {
        skip = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && inLeft >= 2 ? 2 : 1;
      } else {
        skip = 1;
        while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
      }
    } else if (inLeft >= 4) {
      // UTF-16: a surrogate pair is one character.
      char16_t unit;
      std::memcpy(&unit, in, 2);
      if (unit >= 0xD800 && unit <= 0xDBFF) skip = 4;
    }
    if (skip > inLeft) skip = inLeft;
    in += skip;
    inLeft -= skip;
    out.append(replacement);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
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
