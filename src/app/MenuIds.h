#pragma once
// The command ids of the mascot's menus (menu 130 on the mascot, menu 131 on the tray icon).
inline constexpr int kIdHide = 32773;
inline constexpr int kIdSizeBig = 32775;
inline constexpr int kIdSizeMid = 32776;
inline constexpr int kIdSizeMin = 32777;
inline constexpr int kIdTopmost = 32796;
inline constexpr int kIdTrayQuit = 32797;
inline constexpr int kIdTrayShow = 32798;
inline constexpr int kIdHistory = 32799;
inline constexpr int kIdQuit = 32801;
// Added after the original commands, so that no id above moves.
inline constexpr int kIdLoginStart = 32802;
inline constexpr int kIdTrayLoginStart = 32803;
inline constexpr int kIdDoNotDisturb = 32804;
