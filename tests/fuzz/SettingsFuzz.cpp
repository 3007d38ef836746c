// Any bytes as the settings file: the read never faults, and what it gives survives the write
// the program does at its next change: written and read again, the values are the same, and
// writing those once more gives the same file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/SettingsFile.h"
#include "fuzz/FuzzCheck.h"

namespace {

// One file per process, removed at exit, so parallel runs do not share it; in memory where the
// system has a folder for that, as every input writes it three times.
struct ScratchFile {
  ScratchFile()
      : path((std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                        : std::filesystem::temp_directory_path()) /
             ("mobbit-fuzz-settings-" + std::to_string(getpid()))) {}
  ~ScratchFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  std::filesystem::path path;
};

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFile scratch;
  {
    std::ofstream out(scratch.path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_CHECK(out.good(), "the scratch file could not be written");
  }
  const SettingsFile file(scratch.path);
  const Settings read = file.Read();

  FUZZ_CHECK(!file.Write(read).has_value(), "the values read could not be written");
  const std::string written = Contents(scratch.path);
  const Settings again = file.Read();
  FUZZ_CHECK(again.topmost == read.topmost, "the topmost choice changed on the way");
  FUZZ_CHECK(again.doNotDisturb == read.doNotDisturb, "the do-not-disturb choice changed");
  FUZZ_CHECK(read.sizeName.empty() || again.sizeName == read.sizeName, "the size changed");
  FUZZ_CHECK(again.answeredQuestions.size() <= read.answeredQuestions.size(),
             "questions appeared on the way");
  for (const std::string* date :
       {&again.lastNewsDate, &again.lastBlogDate, &again.lastTimelineDate}) {
    FUZZ_CHECK(!date->empty(), "a written date came back empty");
  }

  FUZZ_CHECK(!file.Write(again).has_value(), "the values read back could not be written");
  FUZZ_CHECK(file.Read() == again, "what was written did not read back the same");
  FUZZ_CHECK(Contents(scratch.path) == written, "a second write changed the file");
  return 0;
}
