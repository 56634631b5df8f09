// The unit popup menu of a map click under Wine: the real menus of a naval base holding two
// ships, one carrying a tank, chosen by keys and dismissed. Every menu a popup made is gone
// (IsMenu false) once it has closed, either way: Wine's GetGuiResources reports no counts, so the
// handles themselves are checked.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <vector>

#include "display/map_view.h"
#include "display/map_view_popup.h"
#include "game/game_tables.h"
#include "game/selection.h"
#include "tests/win32/win_test_support.h"

namespace {

enum { kTransportShip = 211, kDestroyer = 187, kLightTank = 100 };
enum { kShip = 0, kTank = 1, kOtherShip = 2 };

std::vector<HMENU> g_seen;  // every menu handle of the model while a popup was open
std::vector<int> g_chosen;  // the unit of each command that reached the window

void RecordModelMenus() {
  const UnitPopupMenu* menus = GetUnitPopupMenus();
  for (int k = 0; k < kPopupMenuCount; k++)
    if (menus[k].handle) g_seen.push_back((HMENU)menus[k].handle);
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITMENUPOPUP:
      RecordModelMenus();
      return 0;
    case WM_MEASUREITEM:
      MeasureUnitMenuItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return 1;
    case WM_DRAWITEM:
      DrawUnitMenuItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return 1;
    case WM_COMMAND:
      g_chosen.push_back(GetPopupMenuUnit(window, LOWORD(wParam)));
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

void MakeParty(int index, int weapon, int x, int y) {
  PartyRecord* p = GetParty(index);
  memcpy(p->name, GetWeapon(weapon)->name, sizeof p->name);
  p->weapon = (u8)weapon;
  p->strength = 10;
  p->x = (u8)x;
  p->y = (u8)y;
  p->fuel = 50;
  p->carrier = kNoIndex;
}

class UnitPopupWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadBundledData(), 1);
    ASSERT_EQ(LoadBundledMap("small.ozm"), 1) << "LoadBundledMap(small.ozm) failed in " << CurrentFolder();
    GameHeader* header = GetGameHeader();
    header->nationInCharge = 1;
    header->phase = 4;
    // The first naval base of nation 1 stores a transport ship with a tank aboard and a destroyer.
    for (int i = 0; i < kSiteCount && site_ < 0; i++)
      if (GetSite(i)->kind == kSiteNavalBase && GetSite(i)->owner == 1) site_ = i;
    ASSERT_GE(site_, 0);
    SiteRecord* site = GetSite(site_);
    MakeParty(kShip, kTransportShip, site->x, site->y);
    MakeParty(kTank, kLightTank, site->x, site->y);
    MakeParty(kOtherShip, kDestroyer, site->x, site->y);
    GetParty(kShip)->flags = kPartyStored | kPartyCarrying;
    GetParty(kShip)->cargoCount = 1;
    GetParty(kShip)->cargo[0] = kTank;
    GetParty(kTank)->flags = kPartyAboard;
    GetParty(kTank)->carrier = kShip;
    GetParty(kOtherShip)->flags = kPartyStored;
    site->stored[0] = kShip;
    site->stored[1] = kOtherShip;
    SelectHex(site->x, site->y, 0);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TavUnitPopupTestOwner";
    RegisterClassA(&wc);
    owner_ = CreateWindowExA(0, wc.lpszClassName, "popup owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300,
                             200, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(owner_, nullptr);
    SetForegroundWindow(owner_);
    Pump();
  }
  void TearDown() override {
    DestroyPopupMenus();
    if (owner_) DestroyWindow(owner_);
    UnregisterClassA("TavUnitPopupTestOwner", GetModuleHandleA(nullptr));
    FreeGameData();
  }

  // Builds the popup of the selected hex, queues the keys and shows it until it closes; the
  // result of ShowUnitPopupMenu. The handles the popup made are in g_seen.
  int Popup(std::initializer_list<WPARAM> keys) {
    g_seen.clear();
    g_chosen.clear();
    if (!BuildUnitPopupMenu()) return -1;
    for (WPARAM key : keys) PostMessageA(owner_, WM_KEYDOWN, key, 0);
    return ShowUnitPopupMenu(owner_, 140, 140);
  }

  // Every menu seen while the popup was open is gone now.
  static int LiveMenus() {
    int live = 0;
    for (HMENU menu : g_seen) live += IsMenu(menu) ? 1 : 0;
    return live;
  }

  int site_ = -1;
  HWND owner_ = nullptr;
};

TEST_F(UnitPopupWin32, AChoiceSelectsThatUnitAndLeavesNoMenu) {
  const struct {
    const char* name;
    std::initializer_list<WPARAM> keys;
    int unit;
  } cases[] = {
      {"the destroyer, second in the top menu", {VK_DOWN, VK_DOWN, VK_RETURN}, kOtherShip},
      {"the tank from the ship's submenu", {VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, kTank},
      {"the ship itself, first in its submenu", {VK_DOWN, VK_RIGHT, VK_RETURN}, kShip},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Popup(c.keys), 1) << c.name;
    ASSERT_EQ(g_chosen.size(), 1u) << c.name;
    EXPECT_EQ(g_chosen[0], c.unit) << c.name;
    EXPECT_GE(std::set<HMENU>(g_seen.begin(), g_seen.end()).size(), 2u) << c.name << ": the top menu and the submenu";
    EXPECT_EQ(LiveMenus(), 0) << c.name;
    EXPECT_EQ(GetUnitPopupMenus()[0].handle, nullptr) << c.name;
  }
}

TEST_F(UnitPopupWin32, FiftyDismissalsLeaveNoMenu) {
  int live = 0, made = 0;
  for (int i = 0; i < 50; i++) {
    EXPECT_EQ(Popup({VK_ESCAPE}), 0) << "dismissal " << i;
    EXPECT_TRUE(g_chosen.empty()) << "dismissal " << i;
    made += (int)g_seen.size();
    live += LiveMenus();
  }
  EXPECT_GE(made, 100) << "each popup made its top menu and the ship's submenu";
  EXPECT_EQ(live, 0) << "menus left after a dismissal";
  // A dismissal with the submenu open leaves nothing either.
  EXPECT_EQ(Popup({VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE}), 0);
  EXPECT_EQ(LiveMenus(), 0);
}

}  // namespace
