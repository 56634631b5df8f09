// The HQ overview, the tool panel and the command window under Wine, with the real art: a drag
// in the overview scrolls the map view to an even origin, the picture shows the colour cells of
// its mode, the tool panel's buttons send their commands and end the phase, the command
// window's buttons, right click and the executor's command finish orders through the same
// code, with tooltips. With TAV_TOOLWINS_SHOT set, the three windows are saved there as a BMP.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/command_window.h"
#include "display/command_window_win32.h"
#include "display/hq_overview.h"
#include "display/hq_overview_win32.h"
#include "display/menu_state.h"
#include "display/tool_panel.h"
#include "display/tool_panel_win32.h"
#include "display/view_geometry.h"
#include "display/window_slots.h"
#include "game/display_hooks.h"
#include "game/fog_of_war.h"
#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/hex_marks.h"
#include "game/move_range.h"
#include "game/order_commands.h"
#include "game/selection.h"
#include "game/settings.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette.h"
#include "graphics/game_palette_win32.h"
#include "network/net_play.h"
#include "network/play_mode.h"
#include "tests/win32/win_test_support.h"

namespace {

std::vector<int> g_frameCommands;         // WM_COMMAND ids the stand-in main frame received
std::vector<LPARAM> g_scrollRequests;     // WM_SCROLLTOHEX lParams the stand-in view received

LRESULT CALLBACK FrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND) {
    g_frameCommands.push_back(LOWORD(wp));
    if (LOWORD(wp) == kCmdHqWindow) ToggleWindowSlot(kSlotHq);
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

// The map view frame's part in a drag: it takes the column and row as its scroll origin.
LRESULT CALLBACK ViewProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == kWmScrollToHex) {
    g_scrollRequests.push_back(lp);
    SetScrollOrigin(LOWORD(lp), HIWORD(lp));
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

// The screen colour of palette index `index` of a packed DIB's table.
COLORREF TableColour(const PackedDib* dib, int index) {
  const DibColor* table = GetPackedDibColors(const_cast<PackedDib*>(dib));
  return RGB(table[index].red, table[index].green, table[index].blue);
}

// The colour of pixel (x, y) (top-down) of an 8-bit bitmap resource.
COLORREF ResourcePixel(const char* name, int x, int y) {
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (!PlatformFindBitmapResource(name, &data, &size)) return CLR_INVALID;
  PackedDib* dib = ReadDibFromMemory(data, size);
  if (!dib) return CLR_INVALID;
  int stride = (dib->width + 3) & ~3;
  int row = dib->height > 0 ? dib->height - 1 - y : y;
  COLORREF colour = TableColour(dib, GetPackedDibBits(dib)[row * stride + x]);
  FreePackedDib(dib);
  return colour;
}

COLORREF WindowPixel(HWND window, int x, int y) {
  UpdateWindow(window);
  GdiFlush();
  HDC dc = GetDC(window);
  COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return colour;
}

enum { kTank = 0 };

// A 48 x 48 map of every terrain, a few owned sites, nation 1 (the person here) with a tank at
// (10, 10) and nation 2 (the computer) with one beside it; phase 4 of turn 7.
void BuildWorld() {
  SetTerrainTable(GetConstantTerrainTable());
  GameHeader* header = GetGameHeader();
  memset(header, 0, sizeof *header);
  header->mapSize = kMapSize;
  header->turnLimit = 20;
  header->turn = 7;
  header->nationInCharge = 1;
  header->phase = kPhaseAction;
  header->started = 1;
  header->sightNation = 1;
  for (int n = 1; n <= kNationCount; ++n) {
    NationRecord* nation = GetNation(n);
    memset(nation, 0, sizeof *nation);
    nation->controller = n == 1 ? kControllerHuman : n == 2 ? kControllerComputer : kControllerNone0;
    nation->allianceBits = (u8)(1 << (n - 1));
    nation->partySlots = kPartySlotsPerNation;
    nation->capital = kNoPosition;
  }
  for (int i = 0; i < kPartyCount; ++i) {
    PartyRecord* p = GetParty(i);
    memset(p, 0, sizeof *p);
    p->weapon = p->x = p->y = p->carrier = kNoIndex;
    memset(p->cargo, kNoIndex, sizeof p->cargo);
  }
  for (int i = 0; i < kSiteCount; ++i) {
    SiteRecord* s = GetSite(i);
    memset(s, 0, sizeof *s);
    s->kind = s->x = s->y = kSiteFree;
    memset(s->stored, kNoIndex, sizeof s->stored);
  }
  memset(GetHexMarkTable(), 0, kHexMarkSize * kHexCount);
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x)
      *GetHexCell(x, y) = HexCell{(u8)(x < 24 ? kTerrainPlain : 1 + (x + y) % 9), 0, kNoIndex, kNoIndex, 0, 0};
  for (int y = 30; y < 40; ++y)
    for (int x = 0; x < 12; ++x) GetHexCell(x, y)->terrain = kTerrainSea;
  const int owned[][3] = {{20, 20, 1}, {21, 20, 1}, {30, 8, 2}, {31, 8, 2}, {40, 40, 5}};
  for (const auto& o : owned) {
    HexCell* cell = GetHexCell(o[0], o[1]);
    cell->terrain = kSiteCity;
    cell->owner = (u8)o[2];
  }
  WeaponRecord* tank = GetWeaponTable() + kTank;
  memset(tank, 0, sizeof *tank);
  snprintf(tank->name, sizeof tank->name, "TANK");
  tank->altitude = 1;
  tank->moveType = 1;
  tank->weaponClass = 6;
  tank->speed = 6;
  tank->sightRange = 2;
  tank->transformTarget = kNoIndex;
  tank->fuel = 100;
  tank->attacks = 5;
  for (WeaponArm& arm : tank->arms) {
    arm.range = 1;
    arm.attack = 5;
    arm.defence = 5;
  }
  for (int nation = 1; nation <= 2; ++nation) {
    int index = (nation - 1) * kPartySlotsPerNation;
    PartyRecord* p = GetParty(index);
    memcpy(p->name, tank->name, sizeof p->name);
    p->weapon = kTank;
    p->strength = 10;
    p->x = (u8)(9 + nation);
    p->y = 10;
    p->fuel = 50;
    p->ammunition = 5;
    p->morale = 20;
    GetHexCell(p->x, p->y)->party = (u8)index;
  }
  GetGameHeader()->searchFlag = 1;
  RecomputeFog();
  GetHexMark(11, 10)->flags |= kMarkSeen;
}

class ToolWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const uint8_t* data = nullptr;
    size_t size = 0;
    hasArt_ = PlatformFindBitmapResource("HQTERA.BMP", &data, &size) && PlatformFindBitmapResource("#8976", &data, &size);
    if (!hasArt_) return;  // each test fails in SetUp, saying so
    ASSERT_EQ(AllocGameData(), 1);
    BuildWorld();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterToolWindowClasses(instance);  // may exist already from another suite
    WNDCLASSA wc = {};
    wc.hInstance = instance;
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = "TavToolwinsFrame";
    RegisterClassA(&wc);
    wc.lpfnWndProc = ViewProc;
    wc.lpszClassName = "TavToolwinsView";
    RegisterClassA(&wc);
    if (!LoadPaletteFromBitmap(nullptr, "terares.bmp")) CreateGamePalette(nullptr);
    ASSERT_EQ(LoadHQColourSheet(), 1);
    SetLocalGame(1);
    SetGameRunState(2);
    ResetHQModes();
    ResetWindowSlots();
    InstallWindowSlotHooks();
    for (int slot = 0; slot < kSlotCount; slot++) GetSettings()->points[slot] = {-1, -1, 1};
    frame_ = CreateWindowExA(0, "TavToolwinsFrame", "frame", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, instance,
                             nullptr);
    view_ = CreateWindowExA(0, "TavToolwinsView", "view", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, instance, nullptr);
    SetSlotParents(frame_, nullptr);
    SetSlotWindow(kSlotMapView, view_);
    SetViewGeometry(kMapSize, 32);
    SetViewScrollBarSizes(16, 16);
    int w, h;
    FitViewToClient(560, 420, &w, &h);
    OpenWindowSlot(kSlotHq);
    OpenWindowSlot(kSlotToolPanel);
    command_ = CreateCommandWindow(view_);
    SetSlotWindow(kSlotCommand, command_);
    SetWindowPos(GetSlotWindow(kSlotHq), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(GetSlotWindow(kSlotToolPanel), nullptr, 200, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();
  }
  static void TearDownTestSuite() {
    if (!hasArt_) return;
    ShowCommandWindow(0);
    CloseWindowSlot(kSlotHq);
    CloseWindowSlot(kSlotToolPanel);
    DestroyWindow(command_);
    DestroyWindow(view_);
    DestroyWindow(frame_);
    ResetWindowSlots();
    SetSlotParents(nullptr, nullptr);  // the next suite must not find this frame
    SetDisplayHooks(nullptr);
    FreeHQColourSheet();
    DeleteGamePalette();
    ResetPartyOrder(0);
    SetGameRunState(0);
    FreeGameData();
  }
  void SetUp() override {
    // The test program links the game's pictures (production_test.rc): not finding them is the
    // resource reader's fault.
    ASSERT_TRUE(hasArt_) << "PlatformFindBitmapResource found no HQTERA.BMP or #8976";
    g_frameCommands.clear();
    g_scrollRequests.clear();
  }
  static HWND Hq() { return GetSlotWindow(kSlotHq); }
  static HWND Panel() { return GetSlotWindow(kSlotToolPanel); }
  static HQViewInput View() {
    const ViewGeometry* g = GetViewGeometry();
    return {g->originColumn, g->originRow, g->visibleColumns, g->visibleRows,
            g->maxOriginColumn, g->maxOriginRow, 3, 3};
  }
  // Selects the tank where it stands, as a click on it does.
  static void SelectTank() {
    SelectHex(10, 10, 0);
    ASSERT_EQ(SelectOrderParty(0, 10, 10), 1);
    CalcUnitMoveRange(0, 10, 10);
    ShowCommandWindow(1);
    SetWindowPos(command_, nullptr, 400, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
  }
  static HWND frame_, view_, command_;
  static bool hasArt_;
};

bool ToolWindows::hasArt_ = false;

HWND ToolWindows::frame_ = nullptr;
HWND ToolWindows::view_ = nullptr;
HWND ToolWindows::command_ = nullptr;

LPARAM Point(int x, int y) { return MAKELPARAM((WORD)(short)x, (WORD)(short)y); }

TEST_F(ToolWindows, ADragInTheOverviewScrollsTheMapViewToAnEvenOrigin) {
  ASSERT_NE(Hq(), nullptr);
  HQViewInput view = View();
  ASSERT_GT(view.maxColumn, 4);
  ASSERT_GT(view.maxRow, 4);
  // A press on the border or the buttons' row starts nothing.
  SendMessageA(Hq(), WM_LBUTTONDOWN, MK_LBUTTON, Point(1, 60));
  SendMessageA(Hq(), WM_LBUTTONDOWN, MK_LBUTTON, Point(60, 160));
  SendMessageA(Hq(), WM_LBUTTONUP, 0, Point(60, 60));
  EXPECT_TRUE(g_scrollRequests.empty());

  // Press, drag, release at a point whose centred origin is odd on both axes.
  int column = 13, row = 9;  // asked for: odd, below the largest origin
  int px = 3 + 3 * (column + view.visibleColumns / 2) + 1, py = 3 + 3 * (row + view.visibleRows / 2) + 1;
  SendMessageA(Hq(), WM_LBUTTONDOWN, MK_LBUTTON, Point(60, 60));
  EXPECT_EQ(GetCapture(), Hq());
  SendMessageA(Hq(), WM_MOUSEMOVE, MK_LBUTTON, Point(100, 90));
  EXPECT_TRUE(g_scrollRequests.empty()) << "the view scrolls once, at the release";
  SendMessageA(Hq(), WM_LBUTTONUP, 0, Point(px, py));
  ASSERT_EQ(g_scrollRequests.size(), 1u);
  EXPECT_EQ(LOWORD(g_scrollRequests[0]), 12);
  EXPECT_EQ(HIWORD(g_scrollRequests[0]), 8);
  EXPECT_EQ(GetViewGeometry()->originColumn, 12);
  EXPECT_EQ(GetViewGeometry()->originRow, 8);
  EXPECT_NE(GetCapture(), Hq());
  // The frame stands at the new origin: its top-left corner is white.
  EXPECT_EQ(WindowPixel(Hq(), 3 + 12 * 3, 3 + 8 * 3 + 4), RGB(255, 255, 255));

  // Beyond the picture's right and bottom edges: the largest origin, made even.
  SendMessageA(Hq(), WM_LBUTTONDOWN, MK_LBUTTON, Point(140, 140));
  SendMessageA(Hq(), WM_MOUSEMOVE, MK_LBUTTON, Point(400, 300));
  SendMessageA(Hq(), WM_LBUTTONUP, 0, Point(400, 300));
  ASSERT_EQ(g_scrollRequests.size(), 2u);
  EXPECT_EQ(LOWORD(g_scrollRequests[1]), view.maxColumn - view.maxColumn % 2);
  EXPECT_EQ(HIWORD(g_scrollRequests[1]), view.maxRow - view.maxRow % 2);
  // Beyond the left and top: origin 0 (the pointer's negative coordinates are read as such).
  SendMessageA(Hq(), WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 10));
  SendMessageA(Hq(), WM_LBUTTONUP, 0, Point(-50, -20));
  ASSERT_EQ(g_scrollRequests.size(), 3u);
  EXPECT_EQ(g_scrollRequests[2], 0);

  // When the view scrolls by itself, WM_HQSYNC brings the frame along.
  SetScrollOrigin(20, 14);
  SendMessageA(Hq(), kWmHQSync, 0, 0);
  EXPECT_EQ(WindowPixel(Hq(), 3 + 20 * 3 + 4, 3 + 14 * 3), RGB(255, 255, 255));
  SetScrollOrigin(0, 0);
  SendMessageA(Hq(), kWmHQSync, 0, 0);
}

// A drag whose capture is taken away (Alt+Tab, a box) ends without a scroll: a later release
// scrolls nothing, and the next press starts a drag of its own instead of being ignored.
TEST_F(ToolWindows, AnOverviewDragThatLosesTheCaptureEndsWithoutAScroll) {
  ASSERT_NE(Hq(), nullptr);
  SendMessageA(Hq(), WM_LBUTTONDOWN, MK_LBUTTON, Point(60, 60));
  ASSERT_EQ(GetCapture(), Hq());
  SendMessageA(Hq(), WM_MOUSEMOVE, MK_LBUTTON, Point(100, 90));
  SetCapture(view_);  // the capture goes elsewhere mid-drag
  ReleaseCapture();
  SendMessageA(Hq(), WM_LBUTTONUP, 0, Point(100, 90));
  EXPECT_TRUE(g_scrollRequests.empty()) << "the release of a drag that ended scrolls nothing";
  SendMessageA(Hq(), WM_LBUTTONDOWN, MK_LBUTTON, Point(60, 60));
  EXPECT_EQ(GetCapture(), Hq()) << "the press after a lost capture starts a new drag";
  SendMessageA(Hq(), WM_LBUTTONUP, 0, Point(3, 3));
  EXPECT_EQ(g_scrollRequests.size(), 1u);
  SetScrollOrigin(0, 0);
  SendMessageA(Hq(), kWmHQSync, 0, 0);
}

TEST_F(ToolWindows, TheOverviewShowsTheColourCellOfEachModeAndRefreshes) {
  ASSERT_NE(Hq(), nullptr);
  struct Probe {
    int x, y;
  } probes[] = {{30, 30}, {20, 20}, {30, 8}, {40, 40}, {11, 10}, {10, 10}, {5, 35}, {25, 26}};
  for (int mode = kHQModePicture; mode <= kHQModeUnits; ++mode) {
    SendMessageA(GetDlgItem(Hq(), kHQButtonFirst + mode - 1), BM_CLICK, 0, 0);
    EXPECT_EQ(GetHQDisplayMode(), mode);
    for (const Probe& p : probes) {
      int cell = GetHQCellColourIndex(*GetHexCell(p.x, p.y), mode);
      COLORREF want = cell < 0 ? RGB(0, 0, 0) : ResourcePixel("HQTERA.BMP", cell * 3 + 1, 1);
      EXPECT_EQ(WindowPixel(Hq(), 3 + p.x * 3 + 1, 3 + p.y * 3 + 1), want)
          << "mode " << mode << " hex " << p.x << "," << p.y << " cell " << cell;
    }
  }
  // Every pixel of the picture in each mode: the hex's colour cell, pixel for pixel, black
  // where the hex has none; the white frame of the view's part is drawn over it.
  HQViewRect frame;
  SyncHQViewRect(View(), &frame);
  auto onFrame = [&frame](int px, int py) {  // Rectangle (x, y, x + width - 1, y + height - 3)
    const int right = frame.x + frame.width - 2, bottom = frame.y + frame.height - 4;
    const bool across = px >= frame.x && px <= right, down = py >= frame.y && py <= bottom;
    return (down && (px == frame.x || px == right)) || (across && (py == frame.y || py == bottom));
  };
  std::vector<COLORREF> cells(kHQSheetCells * 9);
  for (int cell = 0; cell < kHQSheetCells; cell++)
    for (int v = 0; v < 3; v++)
      for (int u = 0; u < 3; u++) cells[cell * 9 + v * 3 + u] = ResourcePixel("HQTERA.BMP", cell * 3 + u, v);
  for (int mode = kHQModePicture; mode <= kHQModeUnits; ++mode) {
    SendMessageA(GetDlgItem(Hq(), kHQButtonFirst + mode - 1), BM_CLICK, 0, 0);
    const std::vector<uint32_t> shown = CaptureWindowPixels(Hq(), 3, 3, kHQPictureSize, kHQPictureSize);
    int wrong = 0;
    for (int y = 0; y < kHQPictureSize; y++)
      for (int x = 0; x < kHQPictureSize; x++) {
        const int cell = GetHQCellColourIndex(*GetHexCell(x / 3, y / 3), mode);
        const COLORREF want = onFrame(x + 3, y + 3) ? RGB(255, 255, 255)
                              : cell < 0            ? RGB(0, 0, 0)
                                                    : cells[cell * 9 + (y % 3) * 3 + x % 3];
        wrong += shown[y * kHQPictureSize + x] != (uint32_t)((GetRValue(want) << 16) | (GetGValue(want) << 8) | GetBValue(want));
      }
    EXPECT_EQ(wrong, 0) << "mode " << mode;
  }
  EXPECT_EQ(GetHQPressedMode(), kHQModeUnits) << "the pressed button follows the clicked one";
  EXPECT_EQ(WindowPixel(GetDlgItem(Hq(), kHQButtonFirst + 2), 32, 10), ResourcePixel("#8250", 32, 10)) << "pressed";
  EXPECT_EQ(WindowPixel(GetDlgItem(Hq(), kHQButtonFirst), 32, 10), ResourcePixel("#8245", 32, 10)) << "normal";
  // A changed owner shows after the next refresh only.
  GetHexCell(25, 26)->owner = 3;
  COLORREF stale = WindowPixel(Hq(), 3 + 25 * 3 + 1, 3 + 26 * 3 + 1);
  InvalidateRect(Hq(), nullptr, FALSE);
  EXPECT_EQ(WindowPixel(Hq(), 3 + 25 * 3 + 1, 3 + 26 * 3 + 1), stale);
  RefreshSlotWindow(kSlotHq);
  EXPECT_EQ(WindowPixel(Hq(), 3 + 25 * 3 + 1, 3 + 26 * 3 + 1), ResourcePixel("HQTERA.BMP", 14 * 3 + 1, 1));
  GetHexCell(25, 26)->owner = 0;
  RefreshSlotWindow(kSlotHq);
  SendMessageA(GetDlgItem(Hq(), kHQButtonFirst), BM_CLICK, 0, 0);
}

TEST_F(ToolWindows, TheToolPanelButtonsSendTheirCommandsAndEndThePhase) {
  HWND panel = Panel();
  ASSERT_NE(panel, nullptr);
  HWND enlarged = GetDlgItem(panel, kToolEnlargedView), wide = GetDlgItem(panel, kToolWideView);
  EXPECT_FALSE(IsWindowVisible(enlarged)) << "a game starts at 32-pixel hexes: the wide view is offered";
  EXPECT_TRUE(IsWindowVisible(wide));
  SendMessageA(wide, BM_CLICK, 0, 0);
  EXPECT_TRUE(IsWindowVisible(enlarged));
  EXPECT_FALSE(IsWindowVisible(wide));
  SendMessageA(enlarged, BM_CLICK, 0, 0);
  EXPECT_TRUE(IsWindowVisible(wide));
  for (int id : {kToolUnitTable, kToolLabelTable, kToolSideInfo, kToolStatusTable, kToolSelectedUnit,
                 kToolSelectedTerrain, kToolWeapons, kToolTerrainInfo})
    SendMessageA(GetDlgItem(panel, id), BM_CLICK, 0, 0);
  std::vector<int> want = {kCmdZoom,      kCmdZoom,    kCmdUnitTable, kCmdLabelTable,  kCmdNationWindow,
                           kCmdStatusTable, kCmdUnitInfo, kCmdTerrainInfo, kCmdWeaponWindow, kCmdTerrainList};
  EXPECT_EQ(g_frameCommands, want);

  // The end button in the action phase, then in the production phase (its end-of-turn image).
  HWND end = GetDlgItem(panel, kToolEndPhase);
  EXPECT_EQ(WindowPixel(end, 70, 10), ResourcePixel("#8213", 70, 10));
  SendMessageA(end, BM_CLICK, 0, 0);
  EXPECT_EQ(GetGameHeader()->phase, kPhaseProduction);
  InvalidateRect(end, nullptr, FALSE);
  EXPECT_EQ(WindowPixel(end, 70, 10), ResourcePixel("#8214", 70, 10));
  // The phase icon follows the phase change.
  SendMessageA(panel, WM_PHASECHANGED, 1, 0);
  EXPECT_EQ(WindowPixel(panel, kToolPhaseIconX + 16, kToolPhaseIconY + 8),
            ResourcePixel("#136", PhaseIconSourceX(1, kPhaseProduction) + 16, 8));
  SendMessageA(end, BM_CLICK, 0, 0);
  EXPECT_EQ(GetGameHeader()->nationInCharge, 2) << "the production phase ends the turn";
  GetGameHeader()->nationInCharge = 1;
  GetGameHeader()->phase = kPhaseAction;

  // A network game where another machine's person acts: only three buttons stay enabled.
  SetLocalGame(0);
  SendMessageA(panel, WM_PHASECHANGED, 1, 0);
  for (int id = kToolButtonFirst; id <= kToolEndPhase; ++id)
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(panel, id)) != 0, id == kToolHqMap || id == kToolWeapons || id == kToolTerrainInfo)
        << id;
  SetLocalGame(1);
  SetToolPanelButtonsEnabled(1);
  EnableNextButtons(0);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel, kToolNextUnit)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel, kToolUnitTable)));
  EnableNextButtons(1);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel, kToolNextSite)));
}

// The person of a network game at this machine: slot `slot`, the host when `host`.
int g_ownSlot = 0, g_isHost = 1;
const SessionQueryHooks kPersonHere = {[] { return g_ownSlot; }, [](int slot) { return slot; }, [] { return g_isHost; }};

// In a network game the end button goes grey while the host is asked and comes back with the
// answer; ending this person's action phase leads to its production phase at once, whose end
// button is there to be pressed (not grey from the press that led to it).
TEST_F(ToolWindows, InANetworkGameTheEndButtonOfTheActionPhaseLeavesTheProductionPhasesOwn) {
  HWND panel = Panel();
  HWND end = GetDlgItem(panel, kToolEndPhase);
  SetSessionQueryHooks(&kPersonHere);
  SetLocalGame(0);
  ResetNetPlayState();
  SetNetBusy(kBusySetUp, 0);  // play has begun
  struct Case {
    int slot, host, nation, phase;
    int phaseAfter;   // the phase the press leads to here
    int enabledAfter; // the end button afterwards
  };
  const Case cases[] = {
      {0, 1, 1, kPhaseAction, kPhaseProduction, 1},      // the host ends its action phase
      {1, 0, 2, kPhaseAction, kPhaseProduction, 1},      // a guest ends its action phase (and tells the host)
      {1, 0, 2, kPhaseProduction, kPhaseProduction, 0},  // a guest asks the host to end its turn
  };
  for (const Case& c : cases) {
    g_ownSlot = c.slot;
    g_isHost = c.host;
    const u8 controller = GetNationTable()[c.nation - 1].controller;
    GetNationTable()[c.nation - 1].controller = (u8)(kControllerNetSlot0 + c.slot);
    GetGameHeader()->nationInCharge = (u8)c.nation;
    GetGameHeader()->phase = (u8)c.phase;
    SendMessageA(panel, WM_PHASECHANGED, 1, 0);
    ASSERT_TRUE(IsWindowEnabled(end)) << c.nation << " " << c.phase;
    SendMessageA(end, BM_CLICK, 0, 0);
    EXPECT_EQ(GetGameHeader()->phase, c.phaseAfter) << c.nation << " " << c.phase;
    EXPECT_EQ(IsWindowEnabled(end) != 0, c.enabledAfter != 0) << c.nation << " " << c.phase;
    GetNationTable()[c.nation - 1].controller = controller;
  }
  GetGameHeader()->nationInCharge = 1;
  GetGameHeader()->phase = kPhaseAction;
  SetLocalGame(1);
  SetSessionQueryHooks(nullptr);
  SetToolPanelButtonsEnabled(1);
}

TEST_F(ToolWindows, CommandButtonsClicksAndTheExecutorFinishThroughTheSameCode) {
  ASSERT_NE(command_, nullptr);
  SelectTank();
  ASSERT_TRUE(IsWindowVisible(command_));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Panel(), kToolNextUnit))) << "the panel is dead while the order is given";
  // The paint recomputed the states: battle on (an enemy beside), the others off but cancel.
  RedrawWindow(command_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_EQ(GetCommandButtonState(0), 1);
  EXPECT_EQ(GetCommandButtonState(2), 0);
  HWND battle = GetDlgItem(command_, kCommandBattle), transform = GetDlgItem(command_, kCommandTransform);
  EXPECT_EQ(WindowPixel(battle, 11, 11), ResourcePixel("#8976", 0 * 22 + 11, 11));
  EXPECT_EQ(WindowPixel(transform, 11, 11), ResourcePixel("#8976", 2 * 22 + 11, 44 + 11)) << "disabled cell";

  // A person's click chooses the battle mode: every order button shows disabled at once.
  SendMessageA(battle, BM_CLICK, 0, 0);
  EXPECT_EQ(GetPartyOrderState()->mode, kModeBattle);
  EXPECT_TRUE(HasAttackMark(11, 10));
  EXPECT_EQ(WindowPixel(battle, 11, 11), ResourcePixel("#8976", 0 * 22 + 11, 44 + 11));
  // A right click cancels one level, as the cancel button does.
  SendMessageA(command_, WM_RBUTTONDOWN, MK_RBUTTON, Point(5, 5));
  EXPECT_EQ(GetPartyOrderState()->mode, kModeMove);
  EXPECT_EQ(GetPartyOrderState()->state, kOrderSelected);
  // The executor's way: the states refreshed, then the same command sent to the window.
  UpdateCommandButtons();
  SendMessageA(command_, WM_COMMAND, 20040 + kModeBattle, 0);
  EXPECT_EQ(GetPartyOrderState()->mode, kModeBattle);
  SendMessageA(command_, WM_COMMAND, kCommandCancel, 0);
  SendMessageA(GetDlgItem(command_, kCommandCancel), BM_CLICK, 0, 0);
  EXPECT_EQ(GetPartyOrderState()->state, kOrderIdle);
  EXPECT_FALSE(IsWindowVisible(command_)) << "the dropped order hides the window";
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Panel(), kToolNextUnit)));
  EXPECT_EQ(GetHexCell(10, 10)->party, 0);

  // Every button carries its tooltip.
  HWND tip = nullptr;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w && !tip; w = GetWindow(w, GW_HWNDNEXT)) {
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (!strcmp(cls, TOOLTIPS_CLASSA) && GetWindow(w, GW_OWNER) == command_) tip = w;
  }
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), kCommandButtonCount);
  char text[80] = {};
  TTTOOLINFOA info = {};
  info.cbSize = TTTOOLINFOA_V2_SIZE;
  info.hwnd = GetDlgItem(command_, kCommandStow);
  info.uFlags = TTF_IDISHWND;
  info.uId = (UINT_PTR)info.hwnd;
  info.lpszText = text;
  SendMessageA(tip, TTM_GETTEXTA, sizeof text, (LPARAM)&info);
  EXPECT_STREQ(text, "収納/着陸");
}

TEST_F(ToolWindows, ScreenshotOfTheThreeWindows) {
  const char* path = getenv("TAV_TOOLWINS_SHOT");
  if (!path || !*path) GTEST_SKIP() << "TAV_TOOLWINS_SHOT names no file";
  SendMessageA(GetDlgItem(Hq(), kHQButtonFirst + 2), BM_CLICK, 0, 0);  // units
  SetScrollOrigin(4, 2);
  SendMessageA(Hq(), kWmHQSync, 0, 0);
  SelectTank();
  SetWindowPos(command_, nullptr, 400, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawWindow(command_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RedrawWindow(Hq(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RedrawWindow(Panel(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  SaveScreenArea(path, 0, 0, 520, 260);
  OnOrderCommand(kCommandCancel);
  SetScrollOrigin(0, 0);
  SendMessageA(GetDlgItem(Hq(), kHQButtonFirst), BM_CLICK, 0, 0);
}

}  // namespace
