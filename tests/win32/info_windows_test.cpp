// The unit and terrain information windows, the unit table, the status table, the weapon
// encyclopaedia and the label table under Wine, on the bundled map "small.ozm" with the real
// parameter files and pictures: each opens in its slot, shows the game's values and answers
// its commands; the weapon details dialog opens and closes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/unit_icons.h"
#include "display/info_windows_win32.h"
#include "display/label_table_win32.h"
#include "display/map_graphics.h"
#include "display/status_table.h"
#include "display/status_table_win32.h"
#include "display/unit_table.h"
#include "display/unit_table_win32.h"
#include "display/weapon_window_win32.h"
#include "display/window_slots.h"
#include "game/display_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/parameter_files.h"
#include "game/selection.h"
#include "game/settings.h"
#include "game/turn_driver.h"
#include "graphics/game_palette.h"
#include "graphics/game_palette_win32.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "network/play_mode.h"
#include "tests/win32/win_test_support.h"

namespace {

HWND g_client = nullptr;

LRESULT CALLBACK FrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefFrameProcA(w, g_client, m, wp, lp); }

int FindWeapon(int weaponClass) {
  for (int i = 0; i < kWeaponCount; i++) {
    const WeaponRecord* w = GetWeapon(i);
    if (w->weaponClass == weaponClass && w->name[0] && (w->kindFlags & kKindProducible) && w->price) return i;
  }
  return -1;
}

// Ends the next dialog that opens on this thread with IDOK from a timer, counting it.
int g_dialogsClosed = 0;
void CALLBACK CloseDialogTimer(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = GetActiveWindow();
  char name[32] = "";
  if (dialog) GetClassNameA(dialog, name, sizeof name);
  if (std::strcmp(name, "#32770") == 0) {
    g_dialogsClosed++;
    EndDialog(dialog, 0);
    KillTimer(nullptr, id);
  }
}

class InfoWindowsWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadBundledData(), 1);
    dist_ = CurrentFolder();
    LoadSmallUnitIcons();
    ClearRecordedMessageBoxes();
    ASSERT_EQ(LoadBundledMap("small.ozm"), 1);
    GameHeader* header = GetGameHeader();
    header->turn = 3;
    header->nationInCharge = 1;
    header->phase = kPhaseAction;
    header->started = 1;
    header->searchFlag = 0;
    for (int n = 1; n <= 2; n++) GetNation(n)->controller = n == 1 ? kControllerHuman : kControllerComputer;
    SetLocalGame(1);
    SetGameRunState(2);
    tank_ = FindWeapon(6);
    ASSERT_GE(tank_, 0);
    Place(0, 10, 10, "第１戦車隊", 10);
    Place(3, 12, 11, "第４戦車隊", 30);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.hInstance = instance;
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = "TavInfoWinsFrame";
    RegisterClassA(&wc);
    RegisterToolWindowClasses(instance);  // may exist already from another suite
    ResetWindowSlots();
    InstallWindowSlotHooks();
    for (int slot = 0; slot < kSlotCount; slot++) GetSettings()->points[slot] = {-1, -1, 1};
    frame_ = CreateWindowExA(0, "TavInfoWinsFrame", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                             nullptr, instance, nullptr);
    CLIENTCREATESTRUCT ccs = {};
    g_client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 780, 560,
                               frame_, nullptr, instance, &ccs);
    ASSERT_NE(g_client, nullptr);
    SetSlotParents(frame_, g_client);
  }
  void TearDown() override {
    for (int slot : {kSlotUnitTable, kSlotStatusTable, kSlotUnitInfo, kSlotTerrainInfo, kSlotWeapon, kSlotLabelTable,
                     kSlotTerrainList})
      CloseWindowSlot(slot);
    Pump();
    if (frame_) DestroyWindow(frame_);
    g_client = nullptr;
    ResetWindowSlots();
    FreeSmallUnitIcons();
    FreeMapGraphics();
    SetGameRunState(0);
    SetProgramFolder(nullptr);
    FreeGameData();
  }
  void Place(int slot, int x, int y, const char* name, int fuel) {
    PartyRecord* p = GetParty(slot);
    SetFieldText(p->name, sizeof p->name, name);
    p->weapon = (u8)tank_;
    p->strength = 10;
    p->x = (u8)x;
    p->y = (u8)y;
    p->fuel = (s16)fuel;
    p->morale = 20;
    p->ammunition = 3;
    GetHexCell(x, y)->party = (u8)slot;
  }
  HWND Open(int slot) {
    OpenWindowSlot(slot);
    Pump();
    return GetSlotWindow(slot);
  }
  std::string dist_;
  HWND frame_ = nullptr;
  int tank_ = -1;
};

std::string ListText(HWND list, int row) {
  char text[256] = "";
  if (SendMessageA(list, LB_GETTEXTLEN, row, 0) < (LRESULT)sizeof text) SendMessageA(list, LB_GETTEXT, row, (LPARAM)text);
  return text;
}

TEST_F(InfoWindowsWin32Test, UnitTableListsTheShownNationAndSorts) {
  HWND table = Open(kSlotUnitTable);
  ASSERT_NE(table, nullptr);
  HWND list = GetDlgItem(table, 30111);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), kUnitTableRows);
  EXPECT_EQ(ListText(list, 0).rfind("1\t", 0), 0u) << ListText(list, 0);
  EXPECT_NE(ListText(list, 1).find("------"), std::string::npos) << "slot 2 is empty";
  // Sorting by fuel: the fuller tank of slot 4 comes first, the used slots before the empty.
  ResetUnitTableSort();
  ClickUnitTableSortColumn(9);
  SendMessageA(table, WM_COMMAND, 1025, 9);
  EXPECT_EQ(ListText(list, 0).rfind("4\t", 0), 0u) << ListText(list, 0);
  EXPECT_EQ(ListText(list, 1).rfind("1\t", 0), 0u) << ListText(list, 1);
  // The selection follows the selected hex.
  SelectHex(10, 10, 0);
  SendMessageA(table, WM_TOOLREFRESH, 1, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
  ResetUnitTableSort();
  EXPECT_EQ(GetUnitTableCellColor(nullptr, 0, 9), RGB(255, 0, 0)) << "fuel 10 of a full tank's is low";
}

TEST_F(InfoWindowsWin32Test, StatusTableChangesPages) {
  HWND status = Open(kSlotStatusTable);
  ASSERT_NE(status, nullptr);
  SetStatusPage(0);
  HWND income = GetDlgItem(status, kStatusButtonFirst + 1);
  ASSERT_NE(income, nullptr);
  SendMessageA(status, WM_COMMAND, kStatusButtonFirst + 1, (LPARAM)income);
  EXPECT_EQ(GetStatusPage(), kStatusPageIncome);
  RECT outer;
  GetWindowRect(status, &outer);
  EXPECT_EQ(outer.right - outer.left, 260);
  SendMessageA(status, WM_PHASECHANGED, 1, 0);
  SetStatusPage(0);
}

TEST_F(InfoWindowsWin32Test, InformationWindowsFollowTheSelection) {
  HWND unit = Open(kSlotUnitInfo);
  HWND terrain = Open(kSlotTerrainInfo);
  ASSERT_NE(unit, nullptr);
  ASSERT_NE(terrain, nullptr);
  RECT client;
  GetClientRect(unit, &client);
  EXPECT_EQ(client.right, 152);
  EXPECT_EQ(client.bottom, 88);
  GetClientRect(terrain, &client);
  EXPECT_EQ(client.bottom, 40);
  SelectHex(10, 10, 1);
  Pump();
  UpdateWindow(unit);
  EXPECT_EQ(GetRecordedMessageBoxes().size(), 0u) << "both backgrounds are in the program";
  SendMessageA(unit, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_EQ(GetSlotWindow(kSlotUnitInfo) && IsWindow(GetSlotWindow(kSlotUnitInfo)), false);
  EXPECT_EQ(GetWindowSlotState(kSlotUnitInfo), kSlotStateClosed);
}

TEST_F(InfoWindowsWin32Test, WeaponWindowListsProducibleWeaponsAndOpensDetails) {
  HWND weapons = Open(kSlotWeapon);
  ASSERT_NE(weapons, nullptr);
  HWND list = GetDlgItem(weapons, 24006);
  unsigned char entries[255];
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), BuildWeaponList(entries));
  EXPECT_GT(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
  SendMessageA(weapons, WM_COMMAND, kWeaponHeaderFirst + 2, 0);  // names, descending
  std::string first = ListText(list, 0), second = ListText(list, 1);
  SendMessageA(weapons, WM_COMMAND, kWeaponHeaderFirst + 2, 0);  // again: reversed
  EXPECT_NE(ListText(list, 0), first);
  g_dialogsClosed = 0;
  SetTimer(nullptr, 0, 100, CloseDialogTimer);
  EXPECT_EQ(ShowWeaponDetails(frame_, tank_), 0);
  EXPECT_EQ(g_dialogsClosed, 1) << "the details dialog opened";
  (void)second;
}

TEST_F(InfoWindowsWin32Test, TerrainListHoldsFifteenColumns) {
  HWND terrain = Open(kSlotTerrainList);
  ASSERT_NE(terrain, nullptr);
  HWND list = GetDlgItem(terrain, 24006);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 15);
  EXPECT_EQ(ListText(list, 0), "1");
  EXPECT_EQ(ListText(list, 14), "15");
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
  UpdateWindow(terrain);
  Sleep(300);  // the legend draws through its own device context: let it reach the screen
  Pump();
  SaveWindowShot(terrain, ShotPath("terrain_list.bmp"));
}

// A settings file full of nonsense (places far off the screen, letters for numbers): every window
// opens on the screen, the tool windows in the frame's client area below its menu bar, the MDI
// children inside the MDI client, and the file is written back with the places they took.
TEST_F(InfoWindowsWin32Test, NonsenseSettingsBringEveryWindowOnScreenAndAreWrittenBackSound) {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string folder = std::string(temp) + "tav_nonsense_settings\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string ini = folder + "ovwin.ini";
  {
    std::FILE* f = std::fopen(ini.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("[DI dar Udizuza]\r\nCDROMDrive=C:\\tavbase\\\r\nToolPoint=-32768,-32768,1\r\nHqPoint=40000,40000,1\r\n"
               "PartyInfoPoint=x,y,z\r\nTerrainInfoPoint=-5000,900,1\r\nWeaponPoint=3000,3000,1\r\n"
               "TerrainPoint=-32768,200,1\r\nPartyTblPoint=700,500,1\r\nPartyTblSize=99999,99999\r\n"
               "ProgressPoint=abc\r\nLabelPoint=1,2,3,4\r\n",
               f);
    std::fclose(f);
  }
  ASSERT_EQ(SetProgramFolder(folder.c_str()), 1);
  ASSERT_EQ(ReadSettings(), 1);
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  HoldWindowSettingsToScreen(screenW, screenH);
  RECT area;
  GetClientRect(frame_, &area);
  MapWindowPoints(frame_, nullptr, (POINT*)&area, 2);
  RECT mdi;
  GetClientRect(g_client, &mdi);
  const int popups[] = {kSlotToolPanel, kSlotHq, kSlotUnitInfo, kSlotTerrainInfo};
  const int children[] = {kSlotUnitTable, kSlotStatusTable, kSlotWeapon, kSlotTerrainList, kSlotLabelTable};
  for (int slot : popups) ASSERT_NE(Open(slot), nullptr) << slot;
  for (int slot : children) ASSERT_NE(Open(slot), nullptr) << slot;
  std::vector<RECT> placed;
  for (int slot : popups) {
    RECT r;
    GetWindowRect(GetSlotWindow(slot), &r);
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= screenW && r.bottom <= screenH) << "popup " << slot;
    EXPECT_GE(r.top, area.top) << "popup " << slot << " over the menu bar";
    for (const RECT& other : placed) {
      RECT overlap;
      EXPECT_FALSE(IntersectRect(&overlap, &r, &other)) << "popup " << slot << " over another tool window";
    }
    placed.push_back(r);
  }
  for (int slot : children) {
    RECT r;
    GetWindowRect(GetSlotWindow(slot), &r);
    MapWindowPoints(nullptr, g_client, (POINT*)&r, 2);
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= mdi.right && r.bottom <= mdi.bottom)
        << "MDI child " << slot << " at " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
  }
  Pump();
  SaveScreenArea(ShotPath("nonsense_settings.bmp").c_str(), 0, 0, screenW, screenH);
  for (int slot : popups) CloseWindowSlot(slot);
  for (int slot : children) CloseWindowSlot(slot);
  ASSERT_EQ(WriteSettings(), 1);
  for (const char* key : {"ToolPoint", "HqPoint", "PartyInfoPoint", "TerrainInfoPoint", "WeaponPoint", "TerrainPoint",
                          "PartyTblPoint", "ProgressPoint", "LabelPoint"}) {
    char value[64] = "";
    GetPrivateProfileStringA("DI dar Udizuza", key, "", value, sizeof value, ini.c_str());
    int x = -1, y = -1, state = -1;
    ASSERT_EQ(std::sscanf(value, "%d,%d,%d", &x, &y, &state), 3) << key << "=" << value;
    EXPECT_TRUE(x >= 0 && y >= 0 && x < screenW && y < screenH) << key << "=" << value;
  }
  char size[64] = "";
  GetPrivateProfileStringA("DI dar Udizuza", "PartyTblSize", "", size, sizeof size, ini.c_str());
  int w = 0, h = 0;
  ASSERT_EQ(std::sscanf(size, "%d,%d", &w, &h), 2) << size;
  EXPECT_TRUE(w > 0 && w <= mdi.right && h > 0 && h <= mdi.bottom) << "PartyTblSize=" << size;
  DeleteFileA(ini.c_str());
  RemoveDirectoryA(folder.c_str());
}

TEST_F(InfoWindowsWin32Test, LabelTableOpensOnTheUnitPage) {
  HWND labels = Open(kSlotLabelTable);
  ASSERT_NE(labels, nullptr);
  EXPECT_EQ(SendDlgItemMessageA(labels, 8001, BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessageA(labels, WM_COMMAND, 8004, 0);  // delete without a label
  EXPECT_EQ(GetRecordedMessageBoxes().size(), 1u) << "nothing to delete";
  ClearRecordedMessageBoxes();
  SendMessageA(labels, WM_COMMAND, 8003, 0);
  SendMessageA(labels, WM_COMMAND, 8004, 0);
  EXPECT_EQ(GetRecordedMessageBoxes().size(), 1u) << "victory labels cannot be deleted";
  ClearRecordedMessageBoxes();
}

}  // namespace
