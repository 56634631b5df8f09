// The editor's five tool windows under Wine, in the real editor's main window: each client area
// is its canvas; the palette sets the pen, which the tool window shows with its picture and
// name; road mode greys the kinds; the eyedropper checks the palette's button; the tool
// window's buttons drive the view; a drag in the HQ overview scrolls the view; the site counts
// show the map's counts; the terrain list scrolls; every icon loads at the size it is shown at.
// Each test leaves a screenshot in the working folder (edit-tools-*.bmp).
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "editor/edit_document.h"
#include "editor/edit_main_win32.h"
#include "editor/edit_tool_windows.h"
#include "editor/edit_tools.h"
#include "editor/edit_ui_hooks.h"
#include "editor/edit_view.h"
#include "editor/edit_windows.h"
#include "game/map_data.h"
#include "graphics/dib_bitmap.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "tests/win32/win_test_support.h"

namespace {

// Message boxes answer No (do not save) and are counted.
int g_boxes = 0;
int AnswerNo(WindowRef, const char*, const char*, unsigned) {
  g_boxes++;
  return kIdNo;
}

HWND Slot(int slot) { return static_cast<HWND>(GetEditorWindow(slot)); }

std::string ControlText(HWND window, int id) {
  char text[128] = "";
  GetDlgItemTextA(window, id, text, sizeof text);
  return text;
}

void Press(HWND window, int id) {
  SendMessageA(GetDlgItem(window, id), BM_CLICK, 0, 0);
  Pump();
}

int Checked(HWND window, int id) { return IsDlgButtonChecked(window, id) == BST_CHECKED ? 1 : 0; }

// The real editor: its classes, its main window (hidden windows and all) and a new sea map,
// in a program folder of its own whose "OVEDIT.INI" holds a saved layout with every tool window
// hidden, as an editor used before has it (the first-start test removes it).
class EditToolWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCommonControls();
    const std::string dist = CurrentFolder() + "\\";
    if (!getenv("TAV_SHOT_DIR")) _putenv(("TAV_SHOT_DIR=" + CurrentFolder()).c_str());
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    program_ = std::string(temp) + "tav_edit_tools\\";
    CreateDirectoryA(program_.c_str(), nullptr);
    CopyFileA((dist + "WEAPON.PRM").c_str(), (program_ + "weapon.prm").c_str(), FALSE);
    ASSERT_EQ(SetProgramFolder(program_.c_str()), 1);
    for (const char* key : {"HqWnd", "SiteWnd", "ToolWnd", "MaskWnd", "TerrainWnd"})
      WritePrivateProfileStringA("Windows", key, "0,0,0,0", (program_ + "OVEDIT.INI").c_str());
    static const MessageBoxHooks boxes = {AnswerNo};
    SetMessageBoxHooks(&boxes);
    g_boxes = 0;
    InstallEditorWindowHooks();
    InstallEditorPartHooks();
    InstallEditorMapHooks();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    static int registered = RegisterEditorClasses(instance);
    ASSERT_EQ(registered, 1);
    main_ = CreateEditorMainWindow(instance, SW_SHOWNOACTIVATE);
    ASSERT_NE(main_, nullptr);
    SendMessageA(main_, WM_COMMAND, kCmdNew, 0);
    Pump();
    ASSERT_TRUE(IsEditorDocumentOpen());
  }
  void TearDown() override {
    if (main_ && IsWindow(main_)) {
      SendMessageA(main_, WM_COMMAND, kCmdClose, 0);
      DestroyWindow(main_);
    }
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);  // the main window's quit message
    SetEditorPartHooks(nullptr);
    SetEditorWindowHooks(nullptr);
    SetMessageBoxHooks(nullptr);
    for (const char* name : {"weapon.prm", "OVEDIT.INI", "undo.tmp", "redo.tmp"}) DeleteFileA((program_ + name).c_str());
    RemoveDirectoryA(program_.c_str());
  }
  // Shows a tool window through its menu command and moves it to (x, y).
  HWND Show(int command, int slot, int x, int y) {
    SendMessageA(main_, WM_COMMAND, (WPARAM)command, 0);
    SetWindowPos(Slot(slot), HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    Pump();
    return Slot(slot);
  }
  // The view's client point of the centre of hex (x, y) at the current hex size.
  LPARAM HexPoint(int x, int y) {
    const MapPoint at = MapData::HexToPixel(nullptr, x, y);
    const int size = MapData::GetHexPixelSize() == 32 ? 32 : 16;
    const EditViewState* view = ViewState();
    return MAKELPARAM(at.x + size / 2 - view->originX, at.y + size / 2 - view->originY);
  }
  void ClickHex(int x, int y, UINT down, UINT up) {
    SendMessageA(Slot(kEditMapView), down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, HexPoint(x, y));
    if (up) SendMessageA(Slot(kEditMapView), up, 0, HexPoint(x, y));
    Pump();
  }
  EditViewState* ViewState() {
    return reinterpret_cast<EditViewState*>(GetWindowLongPtrA(Slot(kEditMapView), GWLP_USERDATA));
  }
  void Shot(HWND window, const char* name) {
    UpdateWindow(window);
    Pump();
    SaveWindowShot(window, ShotPath(name));
  }
  HWND main_ = nullptr;
  std::string program_;
};

TEST_F(EditToolWindowsTest, EachWindowsClientAreaIsItsCanvas) {
  struct Case {
    int slot, width, height;
  };
  const Case kCases[] = {{kEditToolWindow, 194, 180}, {kEditPalette, 192, 146}, {kEditHqWindow, 144, 144},
                         {kEditSiteCounts, 411, 242}, {kEditTerrainInfo, 438, 314}};
  for (const Case& c : kCases) {
    HWND window = Slot(c.slot);
    ASSERT_NE(window, nullptr) << c.slot;
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, c.width) << c.slot;
    EXPECT_EQ(client.bottom, c.height) << c.slot;
    EXPECT_EQ(GetWindow(window, GW_OWNER), main_) << "owned by the main window";
    EXPECT_FALSE(IsWindowVisible(window)) << "hidden until shown";
  }
  EXPECT_EQ(Slot(kEditSampleWindow), nullptr);
}

TEST_F(EditToolWindowsTest, ThePaletteSetsThePenThatTheToolWindowShows) {
  HWND palette = Show(kCmdTogglePalette, kEditPalette, 520, 20);
  HWND tool = Show(kCmdToggleTool, kEditToolWindow, 520, 200);
  EXPECT_EQ(Checked(tool, kToolShowPalette), 1) << "the tool window's button follows the palette";
  EXPECT_EQ(Checked(palette, kPaletteButtonFirst), 1) << "a new map starts with the plain";
  EXPECT_EQ(ControlText(tool, kToolPenName), "平地");
  Press(palette, 2018);  // a red air base
  EXPECT_EQ(MapData::GetPenTerrain(), kSiteAirBase);
  EXPECT_EQ(MapData::GetPenOwner(), 2);
  EXPECT_EQ(Checked(palette, 2018), 1);
  EXPECT_EQ(Checked(palette, kPaletteButtonFirst), 0);
  EXPECT_EQ(ControlText(tool, kToolPenName), "(赤)空軍基地");
  // The pen's picture is the terrain sheet's cell (64, 96) over the grey.
  HBITMAP picture = (HBITMAP)SendDlgItemMessageA(tool, kToolPenPicture, BM_GETIMAGE, IMAGE_BITMAP, 0);
  ASSERT_NE(picture, nullptr);
  DIBSECTION section = {};
  ASSERT_EQ(GetObjectA(picture, sizeof section, &section), (int)sizeof section);
  ASSERT_EQ(section.dsBm.bmWidth, 32);
  const DibBitmap* sheet = reinterpret_cast<const DibBitmap*>(SendMessageA(Slot(kEditMapView), WM_EDIT_GETTERRAINSHEET, 0, 0));
  ASSERT_NE(sheet, nullptr);
  const uint8_t* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
  const int stride = section.dsBm.bmWidthBytes;
  int same = 0, drawn = 0;
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      const uint8_t cell = *sheet->GetPixelAddress(64 + x, 96 + y);
      if (!cell) continue;
      drawn++;
      same += bits[(31 - y) * stride + x] == cell;  // the picture is bottom-up
    }
  EXPECT_GT(drawn, 300);
  EXPECT_EQ(same, drawn);
  // The road greys the draw kinds and pen kinds until another button is chosen.
  Press(palette, kPaletteRoadButton);
  EXPECT_EQ(MapData::IsRoadMode(), 1);
  EXPECT_EQ(ControlText(tool, kToolPenName), "道");
  for (int id = kToolDrawKindFirst; id <= kToolPenMega; id++) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(tool, id))) << id;
  Press(palette, 2004);
  EXPECT_EQ(MapData::IsRoadMode(), 0);
  for (int id = kToolDrawKindFirst; id <= kToolPenMega; id++) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(tool, id))) << id;
  Shot(palette, "edit-tools-palette.bmp");
  Shot(tool, "edit-tools-tool.bmp");
}

TEST_F(EditToolWindowsTest, ThePickedSiteChecksItsPaletteButton) {
  HWND palette = Show(kCmdTogglePalette, kEditPalette, 520, 20);
  HWND tool = Show(kCmdToggleTool, kEditToolWindow, 520, 200);
  Press(palette, 2017);  // a red city
  ClickHex(4, 4, WM_LBUTTONDOWN, WM_LBUTTONUP);
  ASSERT_EQ(MapData::GetImageHex(4, 4)->terrain, kSiteCity);
  Press(palette, 2001);
  ClickHex(4, 4, WM_RBUTTONDOWN, 0);
  EXPECT_EQ(Checked(palette, 2017), 1);
  EXPECT_EQ(Checked(palette, 2001), 0);
  EXPECT_EQ(ControlText(tool, kToolPenName), "(赤)都市");
  // The pointer's hex.
  SendMessageA(Slot(kEditMapView), WM_MOUSEMOVE, 0, HexPoint(7, 9));
  EXPECT_EQ(ControlText(tool, kToolPointerHex), "座標(x,y) = ( 7, 9)");
}

TEST_F(EditToolWindowsTest, ADragThatEntersTheViewWithTheButtonDownPaintsNothing) {
  ASSERT_EQ(MapData::GetDrawKind(), kDrawPen);
  HMENU menu = GetMenu(main_);
  // The palette dragged by its caption across the view: moves with the button down, no press.
  for (int x = 2; x <= 9; x++) SendMessageA(Slot(kEditMapView), WM_MOUSEMOVE, MK_LBUTTON, HexPoint(x, 5));
  SendMessageA(Slot(kEditMapView), WM_LBUTTONUP, 0, HexPoint(9, 5));
  Pump();
  for (int x = 2; x <= 9; x++) EXPECT_EQ(MapData::GetImageHex(x, 5)->terrain, kTerrainSea) << x;
  EXPECT_TRUE(GetMenuState(menu, kCmdUndo, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(IsEditorDocumentModified() && !IsEditorDocumentUntitled()) << "modified without an edit";
  // A press in the view paints, and 元に戻す takes the whole stroke back.
  SendMessageA(Slot(kEditMapView), WM_LBUTTONDOWN, MK_LBUTTON, HexPoint(2, 5));
  SendMessageA(Slot(kEditMapView), WM_MOUSEMOVE, MK_LBUTTON, HexPoint(3, 5));
  SendMessageA(Slot(kEditMapView), WM_LBUTTONUP, 0, HexPoint(4, 5));
  Pump();
  EXPECT_EQ(MapData::GetImageHex(3, 5)->terrain, kTerrainPlain);
  EXPECT_FALSE(GetMenuState(menu, kCmdUndo, MF_BYCOMMAND) & MF_GRAYED);
  SendMessageA(main_, WM_COMMAND, kCmdUndo, 0);
  Pump();
  for (int x = 2; x <= 4; x++) EXPECT_EQ(MapData::GetImageHex(x, 5)->terrain, kTerrainSea) << x;
}

// A rectangle as "(left, top)-(right, bottom)", for messages.
std::string Text(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

// Overlap of two rectangles, edges not counted.
bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(EditToolWindowsTest, AFirstStartShowsThePaletteAndTheToolWindowBesideTheViewApart) {
  SendMessageA(main_, WM_COMMAND, kCmdClose, 0);
  ASSERT_TRUE(DeleteFileA((program_ + "OVEDIT.INI").c_str()));
  SendMessageA(main_, WM_COMMAND, kCmdNew, 0);
  Pump();
  ASSERT_TRUE(IsEditorDocumentOpen());
  HWND palette = Slot(kEditPalette), tool = Slot(kEditToolWindow);
  ASSERT_TRUE(IsWindowVisible(palette)) << "the palette is not shown on a first start";
  ASSERT_TRUE(IsWindowVisible(tool)) << "the tool window is not shown on a first start";
  HMENU menu = GetMenu(main_);
  EXPECT_TRUE(GetMenuState(menu, kCmdTogglePalette, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(menu, kCmdToggleTool, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(Checked(tool, kToolShowPalette), 1);
  for (int slot : {kEditHqWindow, kEditSiteCounts, kEditTerrainInfo}) EXPECT_FALSE(IsWindowVisible(Slot(slot))) << slot;
  RECT p, t, view, screen;
  GetWindowRect(palette, &p);
  GetWindowRect(tool, &t);
  GetClientRect(Slot(kEditMapView), &view);
  MapWindowPoints(Slot(kEditMapView), nullptr, reinterpret_cast<POINT*>(&view), 2);
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &screen, 0);
  for (const RECT& r : {p, t}) {
    EXPECT_GE(r.left, screen.left);
    EXPECT_GE(r.top, screen.top);
    EXPECT_LE(r.right, screen.right);
    EXPECT_LE(r.bottom, screen.bottom);
  }
  EXPECT_FALSE(Overlap(p, t)) << "the palette and the tool window lie on each other";
  // Where the screen has room beside the view for the wider of them, they stand there.
  const int widest = std::max(p.right - p.left, t.right - t.left);
  const int tall = (p.bottom - p.top) + (t.bottom - t.top);
  const bool room = (screen.right - view.right >= widest || view.left - screen.left >= widest) &&
                    screen.bottom - std::max(view.top, screen.top) >= tall;
  ASSERT_TRUE(room) << "this screen has room beside the view: the check below must run";
  EXPECT_FALSE(Overlap(p, view)) << "the palette " << Text(p) << " covers the map view " << Text(view);
  EXPECT_FALSE(Overlap(t, view)) << "the tool window " << Text(t) << " covers the map view " << Text(view);
  UpdateWindow(palette);
  UpdateWindow(tool);
  Pump();
  SaveScreenArea(ShotPath("edit-tools-first-start.bmp").c_str(), screen.left, screen.top, screen.right - screen.left,
                 screen.bottom - screen.top);
  // Saved at the close, the places and states hold: the palette closed stays closed.
  SendMessageA(palette, WM_CLOSE, 0, 0);
  SetWindowPos(tool, nullptr, 300, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageA(main_, WM_COMMAND, kCmdClose, 0);
  SendMessageA(main_, WM_COMMAND, kCmdNew, 0);
  Pump();
  EXPECT_FALSE(IsWindowVisible(palette));
  EXPECT_TRUE(IsWindowVisible(tool));
  GetWindowRect(tool, &t);
  EXPECT_EQ(t.left, 300);
  EXPECT_EQ(t.top, 250);
}

TEST_F(EditToolWindowsTest, ToolWindowButtonsDriveTheViewAndTheWindows) {
  HWND tool = Show(kCmdToggleTool, kEditToolWindow, 520, 200);
  HMENU menu = GetMenu(main_);
  Press(tool, kToolDrawKindFirst + kDrawBox);
  EXPECT_EQ(MapData::GetDrawKind(), kDrawBox);
  EXPECT_TRUE(GetMenuState(menu, kCmdDrawKindFirst + kDrawBox, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(Checked(tool, kToolDrawKindFirst), 0);
  Press(tool, kToolPenMega);
  EXPECT_EQ(MapData::GetNeighbourPen(), 1);
  Press(tool, kToolHexSize16);
  EXPECT_EQ(MapData::GetHexPixelSize(), 16);
  EXPECT_EQ(Checked(tool, kToolHexSize16), 1);
  EXPECT_EQ(Checked(tool, kToolHexSize32), 0);
  Press(tool, kToolHexFrame);  // on at the start: off now
  EXPECT_EQ(MapData::GetHexFrame(), 0);
  EXPECT_EQ(Checked(tool, kToolHexFrame), 0);
  Press(tool, kToolShowHq);
  EXPECT_TRUE(IsWindowVisible(Slot(kEditHqWindow)));
  EXPECT_TRUE(GetMenuState(menu, kCmdToggleHq, MF_BYCOMMAND) & MF_CHECKED);
  SendMessageA(Slot(kEditHqWindow), WM_CLOSE, 0, 0);  // closing only hides it
  Pump();
  EXPECT_FALSE(IsWindowVisible(Slot(kEditHqWindow)));
  EXPECT_NE(Slot(kEditHqWindow), nullptr);
  EXPECT_EQ(Checked(tool, kToolShowHq), 0);
  Shot(tool, "edit-tools-kinds.bmp");
}

TEST_F(EditToolWindowsTest, ADragInTheOverviewScrollsTheView) {
  HWND hq = Show(kCmdToggleHq, kEditHqWindow, 520, 20);
  EditViewState* view = ViewState();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(MapData::GetHexPixelSize(), 32);
  // Where the frame must go: centred on the pointer, inside the map.
  EditHqFrame frame = GetInitialHqFrame();
  SetHqFrameFromView(&frame, EditRect{view->originX, view->originY, view->clientWidth, view->clientHeight});
  EditRect want;
  ASSERT_EQ(MoveHqFrameTo(&frame, 108, 102, &want), 1);
  ASSERT_GT(want.left, 0);
  SendMessageA(hq, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 60));
  SendMessageA(hq, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, 90));
  SendMessageA(hq, WM_LBUTTONUP, 0, MAKELPARAM(108, 102));
  Pump();
  EXPECT_EQ(view->originX, want.left);
  EXPECT_EQ(view->originY, want.top);
  EXPECT_EQ(GetScrollPos(Slot(kEditMapView), SB_HORZ), want.left);
  Shot(hq, "edit-tools-hq.bmp");
  // A press at the corner scrolls back to the map's corner.
  SendMessageA(hq, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
  SendMessageA(hq, WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
  EXPECT_EQ(view->originX, 0);
  EXPECT_EQ(view->originY, 0);
}

// The white pixels of a rectangle of a window's client area as it is on the screen, one byte a
// pixel (1 white).
std::string WhitePixels(HWND window, int x, int y, int w, int h) {
  HDC dc = GetDC(window);
  std::string white;
  for (int j = y; j < y + h; j++)
    for (int i = x; i < x + w; i++) white += GetPixel(dc, i, j) == RGB(255, 255, 255) ? '1' : '0';
  ReleaseDC(window, dc);
  return white;
}
int Count(const std::string& pixels) { return (int)std::count(pixels.begin(), pixels.end(), '1'); }

TEST_F(EditToolWindowsTest, TheSiteCountsShowTheMapsSites) {
  HWND palette = Show(kCmdTogglePalette, kEditPalette, 520, 20);
  Press(palette, 2011);  // BLUE's capital
  ClickHex(3, 3, WM_LBUTTONDOWN, WM_LBUTTONUP);
  Press(palette, 2012);  // and two cities
  ClickHex(6, 3, WM_LBUTTONDOWN, WM_LBUTTONUP);
  ClickHex(9, 3, WM_LBUTTONDOWN, WM_LBUTTONUP);
  HWND counts = Show(kCmdToggleSiteCounts, kEditSiteCounts, 60, 300);
  ASSERT_TRUE(IsWindowVisible(counts));
  UpdateWindow(counts);
  // BLUE's cities "2" and their income "600" against RED's "0" and "0".
  const std::string blue = WhitePixels(counts, 54, 24 + 36, 56, 34), red = WhitePixels(counts, 113, 24 + 36, 56, 34);
  EXPECT_GT(Count(blue), 0);
  EXPECT_GT(Count(red), 0);
  EXPECT_NE(blue, red);
  Shot(counts, "edit-tools-site-counts.bmp");
  // A stroke refreshes the shown counts: a third city.
  const std::string before = WhitePixels(counts, 54, 24 + 36, 56, 34);
  ClickHex(12, 3, WM_LBUTTONDOWN, WM_LBUTTONUP);
  UpdateWindow(counts);
  EXPECT_NE(WhitePixels(counts, 54, 24 + 36, 56, 34), before);
}

TEST_F(EditToolWindowsTest, TheTerrainListScrollsWithinItsPicture) {
  HWND info = Show(kCmdToggleTerrainInfo, kEditTerrainInfo, 40, 300);
  HWND list = GetDlgItem(info, 1022);
  ASSERT_NE(list, nullptr);
  RECT client;
  GetClientRect(list, &client);
  EXPECT_EQ(client.bottom, kTerrainListHeight);
  const int last = kTerrainListRange - (client.right + 2);
  SendMessageA(list, WM_HSCROLL, SB_PAGERIGHT, 0);
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), last);
  SendMessageA(list, WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), last);
  SendMessageA(list, WM_HSCROLL, SB_LINELEFT, 0);
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), last - 1);
  Shot(info, "edit-tools-terrain-info.bmp");
  SendMessageA(list, WM_HSCROLL, SB_TOP, 0);
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), 0);
}

TEST(EditToolIcons, EveryIconLoadsAtTheSizeItIsShownAt) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  struct Case {
    int first, last, size;
  };
  const Case kCases[] = {{102, 102, 32}, {102, 102, 16}, {103, 103, 16}, {125, 159, 16}, {171, 172, 18},
                         {175, 177, 18}, {178, 180, 24}, {181, 183, 18}, {220, 220, 18}, {222, 222, 16},
                         {223, 223, 24}, {225, 226, 24}};
  for (const Case& c : kCases)
    for (int id = c.first; id <= c.last; id++) {
      if (id == 155) continue;  // no neutral capital
      HICON icon = (HICON)LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_ICON, c.size, c.size, 0);
      EXPECT_NE(icon, nullptr) << id << " at " << c.size;
      ICONINFO info = {};
      if (icon && GetIconInfo(icon, &info)) {
        BITMAP bitmap = {};
        GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, c.size) << id;
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
      }
      if (icon) DestroyIcon(icon);
    }
}

}  // namespace
