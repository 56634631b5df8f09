// A menu that shows a key answers to it: every "\t<key>" a menu item of the shipped programs
// shows has an entry for that item's command in the program's accelerator table. Read from the
// programs in the dist folder, as resources only.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/win32/win_test_support.h"

namespace {

struct ShownKey {
  std::string text;  // the item's text, for the message
  UINT command;
  BYTE flags;  // FCONTROL, FSHIFT
  WORD key;    // a letter or VK_F1...VK_F12
};

// The key an item's text shows after its tab ("Ctrl+N", "Shft+Ctrl+S", "Shift+F5", "F1"); 0 when
// it shows none or one the system gives (Alt+F4 closes any window).
bool ParseShownKey(const std::string& shown, BYTE* flags, WORD* key) {
  *flags = 0;
  *key = 0;
  std::string rest = shown;
  for (;;) {
    size_t plus = rest.find('+');
    if (plus == std::string::npos) break;
    std::string modifier = rest.substr(0, plus);
    if (modifier == "Ctrl") *flags |= FCONTROL;
    else if (modifier == "Shift" || modifier == "Shft") *flags |= FSHIFT;
    else return false;  // Alt+ keys are the system's
    rest = rest.substr(plus + 1);
  }
  if (rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z') *key = (WORD)rest[0];
  else if (rest.size() >= 2 && rest[0] == 'F' && atoi(rest.c_str() + 1) >= 1 && atoi(rest.c_str() + 1) <= 12)
    *key = (WORD)(VK_F1 + atoi(rest.c_str() + 1) - 1);
  return *key != 0;
}

void CollectShownKeys(HMENU menu, std::vector<ShownKey>* out) {
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; i++) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      CollectShownKeys(sub, out);
      continue;
    }
    char text[128] = {};
    GetMenuStringA(menu, (UINT)i, text, sizeof text, MF_BYPOSITION);
    const char* tab = strchr(text, '\t');
    ShownKey k = {text, GetMenuItemID(menu, i), 0, 0};
    if (tab && ParseShownKey(tab + 1, &k.flags, &k.key)) out->push_back(k);
  }
}

// Checks program `file`'s menu `menuId` against its accelerator table `tableId`; the number of
// shown keys checked.
int CheckProgram(const char* file, int menuId, int tableId) {
  std::string path = CurrentFolder() + "\\" + file;
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  EXPECT_NE(module, nullptr) << path;
  if (!module) return 0;
  HMENU menu = LoadMenuA(module, MAKEINTRESOURCEA(menuId));
  HACCEL table = LoadAcceleratorsA(module, MAKEINTRESOURCEA(tableId));
  EXPECT_NE(menu, nullptr) << file;
  EXPECT_NE(table, nullptr) << file;
  std::vector<ShownKey> shown;
  if (menu) CollectShownKeys(menu, &shown);
  ACCEL entries[64];
  int n = table ? CopyAcceleratorTableA(table, entries, 64) : 0;
  for (const ShownKey& k : shown) {
    bool found = false;
    for (int i = 0; i < n && !found; i++)
      found = entries[i].cmd == k.command && entries[i].key == k.key &&
              (entries[i].fVirt & ~FNOINVERT) == (k.flags | FVIRTKEY);
    EXPECT_TRUE(found) << file << ": \"" << k.text << "\" (command " << k.command << ") has no such key";
  }
  if (table) DestroyAcceleratorTable(table);
  if (menu) DestroyMenu(menu);
  FreeLibrary(module);
  return (int)shown.size();
}

TEST(MenuKeys, EveryKeyAMenuShowsIsInTheAcceleratorTable) {
  EXPECT_EQ(CheckProgram("tavedit.exe", 104, 101), 5);  // new, open, save, undo, redo
  EXPECT_GE(CheckProgram("tavrin.exe", 1000, 300), 14);
}

}  // namespace
