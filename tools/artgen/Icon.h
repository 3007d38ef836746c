#pragma once
// The program's icon for the desktop's menus: the Mobbit's head and ears, front on, drawn by the
// same rig as every frame so that the icon is the character.
#include <cstdint>
#include <vector>

namespace artgen {

// The square sizes the desktop's hicolor theme looks for.
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// An RGBA PNG of the icon, `size` pixels square.
std::vector<std::uint8_t> DrawIcon(int size);

}  // namespace artgen
