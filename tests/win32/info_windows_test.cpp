// The unit and terrain information windows, the unit table, the status table, the weapon
// encyclopaedia and the label table under Wine, on the bundled map "small.ozm" with the real
// parameter files and pictures: each opens in its slot, shows the game's values and answers
// its commands; the weapon details dialog opens and closes. The windows draw their pictures
// where they belong (pixels on the screen compared with the pictures; screenshots
// "pictures-*.bmp" kept beside the other shots), the unit table keeps its bottom bar and its
// digits inside, the thinking window animates, the rank boxes are 8 pixels wide.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/unit_icons.h"
#include "display/info_windows_win32.h"
#include "display/label_table_win32.h"
#include "game/labels.h"
#include "display/label_table.h"
#include "display/map_graphics.h"
#include "display/status_table.h"
#include "display/status_table_win32.h"
#include "display/terrain_list_win32.h"
#include "display/unit_table.h"
#include "display/unit_table_win32.h"
#include "display/weapon_window_win32.h"
#include "game/combat_values.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/dib_bitmap.h"
#include "think/think_progress_win32.h"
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
#include "graphics/gdi_helpers.h"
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
    BeginPersonsActionPhase(3);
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
    SetFolderPath(kFolderZr, (dist_ + "\\run\\").c_str());
    SetFolderPath(kFolderWeapon, (dist_ + "\\real\\").c_str());
    SetFolderPath(kFolderBackground, (dist_ + "\\realbg\\").c_str());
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
    SetSlotParents(nullptr, nullptr);  // the next suite must not find this frame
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

// The colours of a w x h area, row by row: of a window on the screen, or of a bitmap at (x, y).
std::vector<COLORREF> AreaOf(HDC source, int x, int y, int w, int h) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(source);
  HBITMAP section = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, section);
  BitBlt(memory, 0, 0, w, h, source, x, y, SRCCOPY);
  GdiFlush();
  std::vector<COLORREF> out;
  const uint32_t* p = static_cast<const uint32_t*>(bits);
  for (int i = 0; i < w * h; i++) out.push_back(RGB((p[i] >> 16) & 255, (p[i] >> 8) & 255, p[i] & 255));
  SelectObject(memory, old);
  DeleteObject(section);
  DeleteDC(memory);
  return out;
}
std::vector<COLORREF> WindowArea(HWND window, int x, int y, int w, int h) {
  HDC dc = GetDC(window);
  std::vector<COLORREF> out = AreaOf(dc, x, y, w, h);
  ReleaseDC(window, dc);
  return out;
}
std::vector<COLORREF> BitmapArea(HBITMAP bitmap, int x, int y, int w, int h) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  std::vector<COLORREF> out = AreaOf(memory, x, y, w, h);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return out;
}

int CountDifferences(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
  if (a.size() != b.size()) return (int)(a.size() > b.size() ? a.size() : b.size());
  int n = 0;
  for (size_t i = 0; i < a.size(); i++) n += a[i] != b[i];
  return n;
}

// How many pixels of a w x h area at (x, y) of the window differ from bitmap resource `id` at
// (sx, sy).
int DifferencesFromResource(HWND window, int x, int y, int id, int sx, int sy, int w, int h) {
  HBITMAP bitmap = LoadBitmapResourceWithPalette(id, nullptr);
  if (!bitmap) return w * h;
  int differ = CountDifferences(WindowArea(window, x, y, w, h), BitmapArea(bitmap, sx, sy, w, h));
  DeleteObject(bitmap);
  return differ;
}

// A window's rectangle in another window's client coordinates.
RECT RectIn(HWND child, HWND parent) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, (POINT*)&r, 2);
  return r;
}

void Redraw(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  Pump();
}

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
  Pump();
  SaveWindowShot(terrain, ShotPath("terrain_list.bmp"));
  // The row legend stays painted once every control has painted itself: black ink (its rules
  // and texts) in every row, as the screen shows it.
  HWND legend = GetDlgItem(terrain, 21071);
  ASSERT_NE(legend, nullptr);
  RECT area;
  GetWindowRect(legend, &area);
  HDC screen = GetDC(nullptr);
  int inkedRows = 0, rows = 0;
  for (int y = area.top + 4; y + 14 <= area.bottom; y += 18, rows++) {
    bool ink = false;
    for (int dy = 0; dy < 14 && !ink; dy++)
      for (int x = area.left + 4; x < area.right - 4 && !ink; x++) ink = GetPixel(screen, x, y + dy) == RGB(0, 0, 0);
    inkedRows += ink ? 1 : 0;
  }
  ReleaseDC(nullptr, screen);
  EXPECT_GT(rows, 10);
  EXPECT_EQ(inkedRows, rows) << "a row of the legend is blank on the screen";
}

HFONT NoFont(int, int) { return nullptr; }

// Black pixels on the screen strictly inside the first column of the list, below its picture
// (read in one copy of the screen: a pixel at a time is slow under Wine).
int InkBelowThePicture(HWND list) {
  RECT item;
  SendMessageA(list, LB_GETITEMRECT, 0, (LPARAM)&item);
  MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&item), 2);
  const int left = item.left + 2, top = item.top + 40, width = item.right - 2 - left, height = item.bottom - 2 - top;
  if (width <= 0 || height <= 0) return -1;
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP copy = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, copy);
  BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY);
  GdiFlush();
  int ink = 0;
  const uint32_t* pixels = static_cast<const uint32_t*>(bits);
  for (int i = 0; i < width * height; i++) ink += (pixels[i] & 0xFFFFFF) == 0;
  SelectObject(memory, old);
  DeleteObject(copy);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ink;
}

// A column whose font cannot be made says so once ("CreateFont" / 119) and keeps its frame,
// picture and first line; once fonts come again the columns are whole and nothing more is said.
TEST_F(InfoWindowsWin32Test, TerrainListWithoutItsFontShowsTheBoxOnceAndTheBareColumns) {
  SetTerrainListFontMaker(NoFont);
  HWND terrain = Open(kSlotTerrainList);
  ASSERT_NE(terrain, nullptr);
  HWND list = GetDlgItem(terrain, 24006);
  UpdateWindow(terrain);
  Pump();
  RedrawWindow(terrain, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);  // a second paint
  Pump();
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u) << "one box, not one a column and a paint";
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "CreateFont");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "フォントを作成できません。");
  int bare = -1;
  PumpUntil([&] { return (bare = InkBelowThePicture(list)) == 0; });  // what was painted reaches the screen
  SaveWindowShot(terrain, ShotPath("terrain_list_no_font.bmp"));
  EXPECT_EQ(bare, 0) << "no text below the picture";
  SetTerrainListFontMaker(nullptr);
  RedrawWindow(terrain, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  int whole = 0;
  PumpUntil([&] { return (whole = InkBelowThePicture(list)) != 0; });
  EXPECT_GT(whole, 50) << "the name and the values are back";
  EXPECT_EQ(GetRecordedMessageBoxes().size(), 1u);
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
  // Opened in one go, as a game opens its windows: each tool window is placed from where the
  // ones before it are. Opened one by one with the messages pumped between, a tool window's
  // place could be worked out while the window manager still reports the one before it at the
  // corner it was made in (under Wine, on a loaded machine), an order no game has.
  for (int slot : popups) OpenWindowSlot(slot);
  for (int slot : children) OpenWindowSlot(slot);
  for (int slot : popups) ASSERT_NE(GetSlotWindow(slot), nullptr) << slot;
  for (int slot : children) ASSERT_NE(GetSlotWindow(slot), nullptr) << slot;
  // The window manager answers each new window's place a moment later, and a tool window snaps
  // against its neighbours as it moves: the places are read once those answers are in, up to
  // the wait limit (a loaded machine may be slow to send them), and an overlap that stays fails.
  auto popupRects = [&] {
    std::vector<RECT> rects;
    for (int slot : popups) {
      RECT r;
      GetWindowRect(GetSlotWindow(slot), &r);
      rects.push_back(r);
    }
    return rects;
  };
  auto anyOverlap = [](const std::vector<RECT>& rects) {
    RECT overlap;
    for (size_t i = 0; i < rects.size(); i++)
      for (size_t j = 0; j < i; j++)
        if (IntersectRect(&overlap, &rects[i], &rects[j])) return true;
    return false;
  };
  PumpUntil([&] { return !anyOverlap(popupRects()); });
  const std::vector<RECT> placed = popupRects();
  std::string places;
  for (size_t i = 0; i < placed.size(); i++) {
    const RECT& r = placed[i];
    places += " popup " + std::to_string(popups[i]) + " " + std::to_string(r.left) + "," + std::to_string(r.top) + "-" +
              std::to_string(r.right) + "," + std::to_string(r.bottom);
  }
  for (size_t i = 0; i < placed.size(); i++) {
    const RECT& r = placed[i];
    const int slot = popups[i];
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= screenW && r.bottom <= screenH) << "popup " << slot;
    EXPECT_GE(r.top, area.top) << "popup " << slot << " over the menu bar";
    for (size_t j = 0; j < i; j++) {
      RECT overlap;
      EXPECT_FALSE(IntersectRect(&overlap, &r, &placed[j])) << "popup " << slot << " over another tool window:" << places;
    }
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

// A drag of a label whose capture is taken away (Alt+Tab, a box) ends placing nothing; the next
// press starts a drag of its own instead of being ignored.
TEST_F(InfoWindowsWin32Test, LabelDragThatLosesTheCaptureEndsAndTheNextPressStartsAnother) {
  HWND labels = Open(kSlotLabelTable);
  ASSERT_NE(labels, nullptr);
  SetWindowPos(labels, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  UpdateWindow(labels);
  Pump();
  // A coloured pixel of the first box, where a drag may start.
  HDC dc = GetDC(labels);
  int px = -1, py = -1;
  for (int y = 8 + 2; y < 8 + 78 && px < 0; y++)
    for (int x = 28 + 2; x < 28 + 190; x++) {
      COLORREF c = GetPixel(dc, x, y);
      if (c != CLR_INVALID && (c & 0xFFFFFF) != RGB(255, 255, 255)) {
        px = x;
        py = y;
        break;
      }
    }
  ReleaseDC(labels, dc);
  ASSERT_GE(px, 0) << "the first box shows no coloured pixel";
  const LPARAM at = MAKELPARAM(px, py);
  SendMessageA(labels, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ASSERT_EQ(GetCapture(), labels) << "a press on a box starts a drag";
  SetCapture(g_client);  // the capture goes elsewhere mid-drag
  EXPECT_NE(GetCapture(), labels);
  ReleaseCapture();
  SendMessageA(labels, WM_LBUTTONDOWN, MK_LBUTTON, at);
  EXPECT_EQ(GetCapture(), labels) << "the press after a lost capture starts a new drag";
  SendMessageA(labels, WM_LBUTTONUP, 0, at);  // released inside the table: places nothing
  EXPECT_NE(GetCapture(), labels);
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
  ClearRecordedMessageBoxes();
}

// The label table keeps its canvas, fonts and unit frame and takes the terrain pictures from the
// sheet in memory: each box on the screen is what the box painters draw, with a device context,
// fonts and pictures made for the call, into a fresh canvas. A refresh draws a page again when
// a label changed, and only then.
TEST_F(InfoWindowsWin32Test, LabelTableBoxesAreThePaintersDrawingAndFollowTheirLabels) {
  ASSERT_EQ(SetPartyLabel(GetLabelSlotOf(1, kLabelPageUnits, 1), 0, "first"), 1);
  const u8 hex[2] = {8, 9};
  ASSERT_EQ(SetSiteLabel(GetLabelSlotOf(1, kLabelPageSites, 2), kNoIndex, "ford", GetHexCell(8, 9)->terrain, hex, 0), 1);
  HWND labels = Open(kSlotLabelTable);
  ASSERT_NE(labels, nullptr);
  BringWindowToTop(labels);
  char path[300];
  std::snprintf(path, sizeof path, "%slavel.bmp", GetProgramFolder());
  DibBitmap sheet(path);
  ASSERT_TRUE(sheet.IsValid());
  // The box of label n of a page as the painters draw it, against the window.
  auto differences = [&](int page, int n) {
    int x, y;
    GetLabelBoxOrigin(n, &x, &y);
    DibBitmap canvas(frame_, kLabelCanvasWidth, kLabelCanvasHeight, GetGameColorTable());
    FillBoxOnDib(frame_, &canvas, 0, 0, kLabelCanvasWidth, kLabelCanvasHeight, RGB(255, 255, 255));
    const LabelRecord* label = GetLabelTable() + GetLabelSlotOf(1, page, n);
    DrawLabelBoxFrame(frame_, &canvas, &sheet, x, y, page, 0);
    DrawLabelBoxContents(frame_, &canvas, x, y, label, page);
    Redraw(labels);
    return CountDifferences(WindowArea(labels, x, y, kLabelBoxWidth, kLabelBoxHeight),
                            BitmapArea((HBITMAP)canvas.GetBitmap(), x, y, kLabelBoxWidth, kLabelBoxHeight));
  };
  EXPECT_EQ(differences(kLabelPageUnits, 1), 0) << "the unit label: frame, picture, texts";
  EXPECT_EQ(differences(kLabelPageUnits, 2), 0) << "an empty unit label";
  LabelRecord* first = GetLabelTable() + GetLabelSlotOf(1, kLabelPageUnits, 1);
  const std::vector<COLORREF> before = WindowArea(labels, 0, 0, kLabelCanvasWidth, 190);
  SendMessageA(labels, WM_TOOLREFRESH, 0, 0);
  Redraw(labels);
  EXPECT_EQ(CountDifferences(WindowArea(labels, 0, 0, kLabelCanvasWidth, 190), before), 0) << "nothing changed";
  SetFieldText(first->comment, sizeof first->comment, "changed");
  SendMessageA(labels, WM_TOOLREFRESH, 0, 0);
  UpdateWindow(labels);
  EXPECT_GT(CountDifferences(WindowArea(labels, 0, 0, kLabelCanvasWidth, 190), before), 0) << "the new comment shows";
  EXPECT_EQ(differences(kLabelPageUnits, 1), 0);
  SendMessageA(labels, WM_COMMAND, kLabelButtonFirst + kLabelPageSites, 0);
  EXPECT_EQ(differences(kLabelPageSites, 2), 0) << "the terrain label: the sea tile from the sheet in memory";
  first->comment[0] = 0;
}

TEST_F(InfoWindowsWin32Test, UnitTableDrawsItsPicturesAndKeepsItsBottomRowAndDigitsInside) {
  ResetUnitTableSort();
  HWND table = Open(kSlotUnitTable);
  ASSERT_NE(table, nullptr);
  HWND header = FindWindowExA(table, nullptr, "SortMenuDisp", nullptr);
  HWND bar = FindWindowExA(table, nullptr, "CodeDisp", nullptr);
  HWND list = GetDlgItem(table, 30111);
  ASSERT_TRUE(header && bar && list);
  for (int height : {0, 200, 333}) {
    SCOPED_TRACE(height);
    if (height) {
      RECT outer = RectIn(table, g_client);
      MoveWindow(table, outer.left, outer.top, outer.right - outer.left, height, TRUE);
      Pump();
    }
    RECT client, barRect = RectIn(bar, table), listRect = RectIn(list, table);
    GetClientRect(table, &client);
    EXPECT_EQ(barRect.bottom, client.bottom) << "the bottom bar ends at the client's edge";
    EXPECT_EQ(listRect.bottom, barRect.top) << "the list ends where the bar starts";
    for (int id = 20019; id <= 20021; id++) {
      RECT button = RectIn(GetDlgItem(bar, id), bar);
      EXPECT_GE(button.top, 0);
      EXPECT_LE(button.bottom, barRect.bottom - barRect.top) << id << " is inside the bar";
    }
  }
  // Maximised, the whole table stays inside the MDI client.
  SendMessageA(table, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump();
  RECT mdi, barOnClient = RectIn(bar, g_client);
  GetClientRect(g_client, &mdi);
  EXPECT_LE(barOnClient.bottom, mdi.bottom) << "maximised, the bottom bar is still in sight";
  MoveWindow(table, 0, 0, 640, 300, TRUE);
  Pump();
  Redraw(table);
  // The header cells are the column pictures (column 0 the sort column's), the buttons theirs.
  // (Each column overlaps the next by a pixel: the next one's picture covers its right edge.)
  EXPECT_EQ(DifferencesFromResource(header, 0, 2, 8836, 0, 0, 23, 20), 0) << "the sort column's header";
  const UnitTableColumn* name = GetUnitTableColumn(4);
  EXPECT_EQ(DifferencesFromResource(header, name->x, 2, 8729, 0, 0, name->width - 1, 20), 0) << "the unit name header";
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  SendMessageA(table, WM_COMMAND, MAKEWPARAM(30111, LBN_SELCHANGE), (LPARAM)list);
  Redraw(table);
  EXPECT_EQ(DifferencesFromResource(GetDlgItem(bar, 20019), 0, 0, 8716, 0, 0, 48, 16), 0) << "the information button";
  SaveWindowShot(table, ShotPath("pictures-unit-table.bmp"));
  // No digit touches a column's line: the two pixels left of each line are the row's background.
  RECT row;
  SendMessageA(list, LB_GETITEMRECT, 1, (LPARAM)&row);
  for (int c : {0, 6, 8, 9, 10}) {
    const UnitTableColumn* column = GetUnitTableColumn(c);
    const int line = column->x + column->width - 2;
    std::vector<COLORREF> margin = WindowArea(list, line - 2, row.top + 1, 2, row.bottom - row.top - 2);
    for (size_t i = 0; i < margin.size(); i++) ASSERT_EQ(margin[i], RGB(255, 255, 255)) << c << ", pixel " << i;
  }
}

TEST_F(InfoWindowsWin32Test, StatusTableDrawsItsButtonsLabelsAndSitePatterns) {
  HWND status = Open(kSlotStatusTable);
  ASSERT_NE(status, nullptr);
  for (int page : {kStatusPageTerritory, kStatusPageIncome, kStatusPageMilitary}) {
    SCOPED_TRACE(page);
    SetStatusPage(page);
    Redraw(status);
    char name[40];
    std::snprintf(name, sizeof name, "pictures-status-table-%d.bmp", page);
    SaveWindowShot(status, ShotPath(name));
    for (int b = 0; b < kStatusPageCount; b++) {
      HWND button = GetDlgItem(status, kStatusButtonFirst + b);
      EXPECT_EQ(DifferencesFromResource(button, 0, 0, (b == page ? 8708 : 8700) + b, 0, 0, 48, 20), 0) << b;
    }
  }
  SetStatusPage(kStatusPageMilitary);
  Redraw(status);
  EXPECT_EQ(DifferencesFromResource(status, 3, 3, 8794, 40, 0, 40, 198), 0) << "the unit groups' labels";
  SetStatusPage(kStatusPageTerritory);
  Redraw(status);
  EXPECT_EQ(DifferencesFromResource(status, 3, 70, 8794, 0, 0, 40, 132), 0) << "the site kinds' labels";
  // The first share of the territory bar is filled with the first kind's pattern, tiled from
  // the window's origin.
  int first = -1;
  for (int row = 0; row < 4 && first < 0; row++)
    if (GetSiteCountByKind(0, -1, GetTerritoryRowKind(row)) > 0) first = row;
  ASSERT_GE(first, 0) << "the map has sites";
  static const char* const kPatterns[4] = {"amiair.bmp", "amisuf.bmp", "amisea.bmp", "amicity.bmp"};
  HBITMAP pattern = LoadBitmapFileWithPalette((dist_ + "\\" + kPatterns[first]).c_str(), nullptr);
  ASSERT_NE(pattern, nullptr);
  // Pixels (3..12, 4..34) are the pattern's (x % 16, y % 16): columns 3-12 of its rows 4-15,
  // 0-15 and 0-1.
  std::vector<COLORREF> tiled;
  for (int y = 4; y < 34; y++) {
    std::vector<COLORREF> row = BitmapArea(pattern, 3, y % 16, 10, 1);
    tiled.insert(tiled.end(), row.begin(), row.end());
  }
  DeleteObject(pattern);
  EXPECT_EQ(CountDifferences(WindowArea(status, 3, 4, 10, 30), tiled), 0);
  SetStatusPage(0);
}

// The details dialog's checks, run from a timer while it is open.
struct DetailsCheck {
  int seen = 0;
  int pageDifferences = -1;
  int frameColours = 0;
  int buttonDifferences = -1;
  int shownBottomColours = 0;  // colours in the frame's lowest rows
  const char* shot = "pictures-weapon-details.bmp";
};
DetailsCheck g_details;
void CALLBACK CheckDetailsTimer(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = FindWindowA(nullptr, "兵器詳細情報");
  if (!dialog || !IsWindowVisible(dialog)) return;
  KillTimer(nullptr, id);
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  g_details.seen = 1;
  g_details.pageDifferences = DifferencesFromResource(dialog, 290, 60, 8808, 290, 60, 30, 20);
  std::vector<COLORREF> frame = WindowArea(dialog, 30, 22, 40, 40);
  std::sort(frame.begin(), frame.end());
  g_details.frameColours = (int)(std::unique(frame.begin(), frame.end()) - frame.begin());
  g_details.buttonDifferences = DifferencesFromResource(GetDlgItem(dialog, 20032), 0, 0, 8974, 0, 0, 60, 20);
  std::vector<COLORREF> low = WindowArea(dialog, 30, 60, 100, 17);
  std::sort(low.begin(), low.end());
  g_details.shownBottomColours = (int)(std::unique(low.begin(), low.end()) - low.begin());
  SaveWindowShot(dialog, ShotPath(g_details.shot));
  EndDialog(dialog, 0);
}

TEST_F(InfoWindowsWin32Test, WeaponWindowDrawsItsHeadersAndTheDetailsPageWithThePicture) {
  HWND weapons = Open(kSlotWeapon);
  ASSERT_NE(weapons, nullptr);
  Redraw(weapons);
  static const int kWidths[11] = {24, 96, 136, 48, 24, 24, 24, 24, 24, 24, 68};
  for (int c = 0; c < 11; c++) {
    HWND header = GetDlgItem(weapons, kWeaponHeaderFirst + c);
    EXPECT_EQ(DifferencesFromResource(header, 0, 0, (c == 0 ? 8958 : 8947) + c, 0, 0, kWidths[c], 20), 0) << c;
  }
  SaveWindowShot(weapons, ShotPath("pictures-weapon-window.bmp"));
  g_details = DetailsCheck();
  SetTimer(nullptr, 0, 100, CheckDetailsTimer);
  ShowWeaponDetails(frame_, tank_);
  ASSERT_EQ(g_details.seen, 1);
  EXPECT_EQ(g_details.pageDifferences, 0) << "the page is picture 8808";
  EXPECT_GE(g_details.frameColours, 4) << "the weapon's picture over its background fills the frame";
  const WeaponRecord* w = GetWeapon(tank_);
  if (!(w->abilityFlags & kAbilityTransforms)) {
    EXPECT_EQ(g_details.buttonDifferences, 0) << "a weapon that cannot transform shows the disabled button";
  }
  // The largest pictures (size index 6, 240 x 96) are shown whole, reduced into the frame: the
  // frame's lowest rows show the ship's hull, not the empty frame.
  int ship = -1;
  for (int i = 0; i < kWeaponCount && ship < 0; i++)
    if (GetWeapon(i)->pictureSizeIndex == 6 && GetWeapon(i)->weaponClass != kNoIndex) ship = i;
  ASSERT_GE(ship, 0);
  g_details = DetailsCheck();
  g_details.shot = "pictures-weapon-details-ship.bmp";
  SetTimer(nullptr, 0, 100, CheckDetailsTimer);
  ShowWeaponDetails(frame_, ship);
  ASSERT_EQ(g_details.seen, 1);
  EXPECT_GE(g_details.shownBottomColours, 4);
}

TEST_F(InfoWindowsWin32Test, ThinkingWindowShowsTheAnimationFromTheBaseFolder) {
  SetSlotWindow(kSlotMapView, frame_);
  ThinkMemoryWndMain(frame_);
  HWND window = GetThinkMemoryWindow();
  ASSERT_NE(window, nullptr);
  NotifyThinkMemory(40);
  Redraw(window);
  // The animation's timer may have moved it on: the frame it shows now, of the strip's five.
  const int frame = GetThinkMemoryState()->frame;
  HBITMAP strip = LoadBitmapFileWithPalette((dist_ + "\\run\\unerk.bmp").c_str(), nullptr);
  ASSERT_NE(strip, nullptr);
  int differ = CountDifferences(WindowArea(window, 10, 0, 32, 32), BitmapArea(strip, frame * kThinkFrameSize, 0, 32, 32));
  DeleteObject(strip);
  EXPECT_EQ(differ, 0) << "frame " << frame << " of the animation at (10, 0)";
  SaveWindowShot(window, ShotPath("pictures-thinking.bmp"));
  NotifyThinkMemory(-1);
  EXPECT_EQ(GetThinkMemoryWindow(), nullptr);
  SetSlotWindow(kSlotMapView, nullptr);
}

TEST_F(InfoWindowsWin32Test, RankProgressBoxesAreEightPixelsWide) {
  int experience = -1;
  for (int e = 0; e < 2000 && experience < 0; e++)
    if (GetRankProgressByExperience(e) == 3) experience = e;
  ASSERT_GE(experience, 0);
  DibBitmap canvas(frame_, 300, 100, GetGameColorTable());
  ASSERT_TRUE(canvas.IsValid());
  FillBoxOnDib(frame_, &canvas, 0, 0, 299, 99, RGB(255, 255, 255));
  LabelRecord label = {};
  label.target = 1;  // party 0 + 1
  label.owner = 1;
  label.subjectKind = (s16)tank_;
  label.experience = (s16)experience;
  DrawLabelBoxContents(frame_, &canvas, 0, 0, &label, 0);
  const uint32_t white = canvas.GetPixelColor(299, 99);
  int run = 0;
  for (int x = 84; x < 84 + 80; x++) {
    if (canvas.GetPixelColor(x, 47) == white) break;
    run++;
  }
  EXPECT_EQ(run, 3 * kRankProgressBoxWidth) << "three boxes of 8 pixels side by side";
  int height = 0;
  for (int y = 42; y < 60 && canvas.GetPixelColor(84, y) != white; y++) height++;
  EXPECT_EQ(height, kRankProgressBoxHeight);
}

}  // namespace
