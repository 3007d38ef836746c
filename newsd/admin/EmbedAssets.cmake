# Writes OUTPUT, a C++ file that holds each of FILES (paths separated by |) as bytes, looked up by file name
# through AdminAssets::Find. Run as: cmake -DOUTPUT=... -DFILES=... -P EmbedAssets.cmake
string(REPLACE "|" ";" FILES "${FILES}")
set(arrays "")
set(entries "")
set(index 0)
foreach(file IN LISTS FILES)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  get_filename_component(name "${file}" NAME)
  string(APPEND arrays "const unsigned char kAsset${index}[] = {${bytes}0};\n")
  string(APPEND entries "      {\"${name}\", {reinterpret_cast<const char*>(kAsset${index}), ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.new" "// Generated from newsd/admin by EmbedAssets.cmake; do not edit.
#include \"newsd/admin/AdminAssets.h\"

#include <map>

namespace {

${arrays}
}  // namespace

std::optional<std::string_view> AdminAssets::Find(std::string_view name) {
  static const std::map<std::string_view, std::string_view> assets = {
${entries}  };
  const auto found = assets.find(name);
  if (found == assets.end()) return std::nullopt;
  return found->second;
}
")
# Leaves an unchanged file alone, so nothing is rebuilt for a template saved without changes.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
