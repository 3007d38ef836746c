/*
 * Builds menu items and finds commands by id through nested submenus. Both Find overloads share
 * FindIn, and Check and IsChecked go through Find, so they see the same item.
 */
#include "window/Menu.h"

MenuItem MenuItem::Command(int id, std::string text) {
  MenuItem item;
  item.id = id;
  item.text = std::move(text);
  return item;
}

MenuItem MenuItem::Separator() {
  MenuItem item;
  item.kind = Kind::kSeparator;
  return item;
}

MenuItem MenuItem::Submenu(std::string text, std::vector<MenuItem> items) {
  MenuItem item;
  item.kind = Kind::kSubmenu;
  item.text = std::move(text);
  item.submenu = std::move(items);
  return item;
}

namespace {

const MenuItem* FindIn(const std::vector<MenuItem>& items, int id) {
  for (const MenuItem& item : items) {
    // Separators and submenus keep the default id 0, so without the kind test a search for 0 could
    // return one.
    if (item.kind == MenuItem::Kind::kCommand && item.id == id) return &item;
    if (item.kind == MenuItem::Kind::kSubmenu) {
      // The search goes depth first: of duplicate ids, the first in menu order wins.
      if (const MenuItem* found = FindIn(item.submenu, id)) return found;
    }
  }
  return nullptr;
}

}  // namespace

const MenuItem* Menu::Find(int id) const { return FindIn(items_, id); }

MenuItem* Menu::Find(int id) { return const_cast<MenuItem*>(FindIn(items_, id)); }

bool Menu::Check(int id, bool checked) {
  MenuItem* item = Find(id);
  if (!item) return false;
  item->checked = checked;
  return true;
}

bool Menu::IsChecked(int id) const {
  const MenuItem* item = Find(id);
  return item && item->checked;
}
