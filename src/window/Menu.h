#pragma once
// A popup menu as a value: what a window hands the port to show, and what its WM_INITMENUPOPUP
// handler updates (check marks) before the port shows it. Texts are code page 932.
#include <string>
#include <vector>

struct MenuItem {
  enum class Kind { kCommand, kSeparator, kSubmenu };

  Kind kind = Kind::kCommand;
  int id = 0;
  std::string text;
  bool checked = false;
  std::vector<MenuItem> submenu;

  static MenuItem Command(int id, std::string text);
  static MenuItem Separator();
  static MenuItem Submenu(std::string text, std::vector<MenuItem> items);
};

class Menu {
 public:
  Menu() = default;
  explicit Menu(std::vector<MenuItem> items) : items_(std::move(items)) {}

  std::vector<MenuItem>& Items() { return items_; }
  const std::vector<MenuItem>& Items() const { return items_; }

  // The command item with that id at any depth, or null.
  MenuItem* Find(int id);
  const MenuItem* Find(int id) const;
  // False when no command has that id.
  bool Check(int id, bool checked);
  bool IsChecked(int id) const;

 private:
  std::vector<MenuItem> items_;
};
