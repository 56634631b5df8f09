// The map view under Wine: the WinG stand-in's surface and blit, a bundled map shown in the real
// view window at both zooms and compared with the frames the native build rendered, the screen
// against the back buffer, blinking the hex cursor, dragging and the scroll thumb.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "display/map_effects.h"
#include "display/map_graphics.h"
#include "display/map_render.h"
#include "display/map_view.h"
#include "display/map_view_hooks.h"
#include "display/terrain_list_win32.h"
#include "display/view_geometry.h"
#include "display/weapon_window_win32.h"
#include "display/window_slots.h"
#include "display/wing_win32.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/settings.h"
#include "graphics/controls.h"
#include "graphics/program_folder.h"
#include "network/play_mode.h"
#include "tests/core/map_view_frames.h"
#include "tests/win32/win_test_support.h"

namespace {

using namespace mapview;

// Dispatches what waits, at most 200 messages.
void PumpView() {
  MSG msg;
  for (int i = 0; i < 200 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); i++) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

HWND g_mdiClient = nullptr;

LRESULT CALLBACK TestFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefFrameProcA(window, g_mdiClient, message, wParam, lParam);
}

std::string DistDir() {
  const char* env = getenv("TAV_DIST_DIR");
  return env && *env ? env : ".";
}

// Screen pixels of the drawing child's client area, 0x00RRGGBB.
std::vector<uint32_t> CaptureChild(HWND child, int width, int height) {
  HDC screen = GetDC(child);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  GdiFlush();
  std::vector<uint32_t> out((const uint32_t*)bits, (const uint32_t*)bits + (size_t)width * height);
  for (uint32_t& p : out) p &= 0xFFFFFF;
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(child, screen);
  return out;
}

// Counts screen pixels that differ from the back buffer's colours.
int ScreenMismatches(HWND child) {
  const MapBackBuffer* back = GetMapBackBuffer();
  std::vector<uint32_t> screen = CaptureChild(child, back->width, back->height);
  int bad = 0;
  for (int y = 0; y < back->height; y++)
    for (int x = 0; x < back->width; x++) {
      const DibColor& c = back->info.colors[*SurfacePixel(BackBufferSurface(), x, y)];
      const uint32_t want = (uint32_t)c.red << 16 | (uint32_t)c.green << 8 | c.blue;
      bad += screen[(size_t)y * back->width + x] != want;
    }
  return bad;
}

std::vector<uint8_t> BackBufferBytes() {
  const MapBackBuffer* b = GetMapBackBuffer();
  return std::vector<uint8_t>(b->bits, b->bits + (size_t)DibStride8(b->width) * b->height);
}

class MapViewWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    SetLocalGame(1);
    saved_ = *GetEnvironmentSettings();
    memset(GetEnvironmentSettings(), 0, sizeof(EnvironmentSettings));
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    folder_ = std::string(temp) + "tavmapview" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder_.c_str(), nullptr);
    instance_ = GetModuleHandleA(nullptr);
    // The classes this test registers are unregistered again, so later tests can register them.
    classes_.clear();
    for (int slot = 0; slot < 12; slot++) classes_.push_back(GetSlotClassName(slot));
    classes_.push_back(kViewMapClass);
    classes_.push_back("KV_StatusBar");
    WNDCLASSA probe;
    for (size_t i = 0; i < classes_.size(); i++)
      if (GetClassInfoA(instance_, classes_[i].c_str(), &probe)) classes_.erase(classes_.begin() + (long)i--);
    RegisterToolWindowClasses(instance_);  // ours come first; later failures do not matter here
    RegisterStatusBarClass(instance_);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TestFrameProc;
    wc.hInstance = instance_;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(GRAY_BRUSH);
    wc.lpszClassName = "TavMapViewTestFrame";
    RegisterClassA(&wc);
    frame_ = CreateWindowExA(0, "TavMapViewTestFrame", "map view test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                             1000, 740, nullptr, nullptr, instance_, nullptr);
    ASSERT_NE(frame_, nullptr);
    CLIENTCREATESTRUCT ccs = {nullptr, 2950};
    // As the game's: the children keep the styles they are made with (hidden until shown).
    g_mdiClient = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | MDIS_ALLCHILDSTYLES,
                                  0, 0, 990, 700, frame_, nullptr, instance_, &ccs);
    ASSERT_NE(g_mdiClient, nullptr);
    ShowWindow(frame_, SW_SHOW);
    SetSlotParents(frame_, g_mdiClient);
    InstallMapViewHooks();
    PumpView();
  }
  void TearDown() override {
    if (GetMapViewFrame()) SendMessageA(g_mdiClient, WM_MDIDESTROY, (WPARAM)GetMapViewFrame(), 0);
    SetSlotWindow(kSlotMapView, nullptr);
    if (frame_) DestroyWindow(frame_);
    SetSlotParents(nullptr, nullptr);  // the next suite must not find this frame
    PumpView();
    for (const std::string& name : classes_) UnregisterClassA(name.c_str(), instance_);
    UnregisterClassA("TavMapViewTestFrame", instance_);
    FreeBackBuffer();
    FreeMapGraphics();
    SetDisplayHooks(nullptr);
    SetMapViewHooks(nullptr);
    *GetEnvironmentSettings() = saved_;
    FreeGameData();
    SetProgramFolder(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // The bundled map in the real view: true when it is shown; false when the test ends here,
  // skipped when the ready-to-run folder lacks the map or a sheet, failed naming the call of
  // the program that failed.
  bool OpenView() {
    if (!ReadyFrameMap(DistDir(), folder_)) return false;
    if (!BuildBackBufferColourTable()) {
      ADD_FAILURE() << "BuildBackBufferColourTable() failed";
      return false;
    }
    SetViewGeometry(GetGameHeader()->mapSize, 32);
    HWND view = CreateMapView(g_mdiClient);
    if (!view) {
      ADD_FAILURE() << "CreateMapView() made no window";
      return false;
    }
    SetSlotWindow(kSlotMapView, view);
    BuildScene();  // after the view's creation, which recomputed the fog and cleared the marks
    return true;
  }

  // Sizes the view frame so that the drawing child is width x height, and repaints.
  void SizeChild(int width, int height) {
    HWND view = GetMapViewFrame();
    RECT outer, client;
    GetWindowRect(view, &outer);
    GetClientRect(view, &client);
    const int dx = (outer.right - outer.left) - client.right, dy = (outer.bottom - outer.top) - client.bottom;
    SetWindowPos(view, nullptr, 0, 0, width + GetSystemMetrics(SM_CXVSCROLL) + dx,
                 height + GetSystemMetrics(SM_CYHSCROLL) + dy, SWP_NOZORDER);
    PumpView();
    SetScrollOrigin(0, 0);
    RedrawMapView();
    PumpView();
  }

  // Compares the back buffer with the frame the plain native build rendered (its tests run
  // first), and leaves the Win32 frame among the screenshots. A missing native frame fails.
  void CompareWithNative(int w) {
    std::vector<uint8_t> ours = BackBufferBmp(GetMapSheet(kSheetTerrain32)->GetColors());
    WriteAll(ShotPath(("win_" + FrameFileName(w)).c_str()), std::string(ours.begin(), ours.end()));
    const char* frames = getenv("TAV_NATIVE_FRAME_DIR");
    ASSERT_TRUE(frames && *frames) << "TAV_NATIVE_FRAME_DIR names no folder of native frames";
    const std::string path = std::string(frames) + "/" + FrameFileName(w);
    const std::string native = ReadAll(path);
    ASSERT_FALSE(native.empty()) << "no native frame " << path << ": run the native tests first";
    EXPECT_TRUE(native == std::string(ours.begin(), ours.end()))
        << "the frame at " << w << " pixels differs from " << path;
  }

  HINSTANCE instance_ = nullptr;
  HWND frame_ = nullptr;
  std::string folder_;
  std::vector<std::string> classes_;
  EnvironmentSettings saved_;
};

TEST_F(MapViewWin32, WinGSurfaceIsAnIdentityPaletteDibSection) {
  BITMAPINFO info = {};
  ASSERT_TRUE(WinGRecommendDIBFormat(&info));
  EXPECT_EQ(info.bmiHeader.biBitCount, 8);
  EXPECT_LT(info.bmiHeader.biHeight, 0);
  InstallSyntheticSheets();
  ASSERT_EQ(BuildBackBufferColourTable(), 1);
  void* dc = CreateBackBuffer(64, 40);
  ASSERT_NE(dc, nullptr);
  MapBackBuffer* back = GetMapBackBuffer();
  DIBSECTION section = {};
  ASSERT_EQ(GetObjectA((HBITMAP)back->surface, sizeof section, &section), (int)sizeof section);
  EXPECT_EQ(section.dsBm.bmBits, back->bits);
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 64; x++) *SurfacePixel(BackBufferSurface(), x, y) = (uint8_t)(x * 4 + y);
  RGBQUAD table[256];
  ASSERT_EQ(GetDIBColorTable((HDC)dc, 0, 256, table), 256u);
  EXPECT_EQ(table[100].rgbRed, back->info.colors[100].red);
  EXPECT_EQ(table[3].rgbGreen, 128);  // a static colour
  // The blit copies the pixels' own colours.
  HDC screen = GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  BITMAPINFO rgb = {};
  rgb.bmiHeader = {sizeof(BITMAPINFOHEADER), 64, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(target, &rgb, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(target, bitmap);
  RECT r = {0, 0, 64, 40};
  BlitBackBufferToScreen(nullptr, target, &r);
  GdiFlush();
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 64; x++) {
      const DibColor& c = back->info.colors[(uint8_t)(x * 4 + y)];
      ASSERT_EQ(((const uint32_t*)bits)[y * 64 + x] & 0xFFFFFF, (uint32_t)c.red << 16 | (uint32_t)c.green << 8 | c.blue)
          << x << "," << y;
    }
  SelectObject(target, old);
  DeleteObject(bitmap);
  DeleteDC(target);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(CreateBackBuffer(32, 32), dc);  // a new surface in the same context
  EXPECT_EQ(GetMapBackBuffer()->width, 32);
}

TEST_F(MapViewWin32, BundledMapInTheViewAtBothZoomsMatchesTheNativeFrames) {
  if (!OpenView()) return;
  SizeChild(656, 488);
  HWND child = GetMapViewChild();
  ASSERT_NE(child, nullptr);
  RECT client;
  GetClientRect(child, &client);
  EXPECT_EQ(client.right, 656);
  EXPECT_EQ(client.bottom, 488);
  ASSERT_EQ(GetMapBackBuffer()->width, 656);
  ASSERT_EQ(GetMapBackBuffer()->height, 488);
  EXPECT_EQ(GetViewGeometry()->visibleColumns, 20);
  CompareWithNative(32);
  EXPECT_EQ(ScreenMismatches(child), 0) << "the screen shows the back buffer";

  SetScrollOrigin(10, 10);
  SetMapZoom(0);
  EXPECT_EQ(GetZoomFlag(), 0);
  EXPECT_EQ(GetViewGeometry()->originColumn, 0);  // zooming returns to the top-left corner
  EXPECT_EQ(GetViewGeometry()->originRow, 0);
  SizeChild(648, 484);
  ASSERT_EQ(GetMapBackBuffer()->width, 648);
  ASSERT_EQ(GetMapBackBuffer()->height, 484);
  CompareWithNative(16);
  EXPECT_EQ(ScreenMismatches(child), 0);
}

TEST_F(MapViewWin32, BlinkingTwiceLeavesThePixelsAsTheyWere) {
  if (!OpenView()) return;
  SizeChild(656, 488);
  HWND child = GetMapViewChild();
  const std::vector<uint8_t> before = BackBufferBytes();
  ASSERT_EQ(ScreenMismatches(child), 0);
  InvertHexCursor(nullptr, 3, 3);  // one inversion reaches the screen at once
  EXPECT_NE(BackBufferBytes(), before);
  EXPECT_EQ(ScreenMismatches(child), 0);
  InvertHexCursor(nullptr, 3, 3);
  EXPECT_EQ(BackBufferBytes(), before);
  const DWORD start = GetTickCount();
  ShowHexCursor(3, 3, 0);  // the rules' hook: two blinks of 2 x 100 ms
  EXPECT_GE(GetTickCount() - start, 390u);
  EXPECT_EQ(BackBufferBytes(), before);
  EXPECT_EQ(ScreenMismatches(child), 0);
}

TEST_F(MapViewWin32, DraggingAndTheScrollThumbMoveInTwoHexSteps) {
  if (!OpenView()) return;
  SizeChild(656, 488);
  HWND child = GetMapViewChild();
  SendMessageA(child, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(300, 200));
  SendMessageA(child, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(300 - 31, 200));
  EXPECT_EQ(GetViewGeometry()->originColumn, 0);
  SendMessageA(child, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(300 - 32, 200 - 40));
  EXPECT_EQ(GetViewGeometry()->originColumn, 2);  // the map follows the mouse
  EXPECT_EQ(GetViewGeometry()->originRow, 2);
  SendMessageA(child, WM_RBUTTONUP, 0, MAKELPARAM(300 - 32, 200 - 40));
  SendMessageA(child, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(0, 0));
  EXPECT_EQ(GetViewGeometry()->originColumn, 2);  // no longer dragging
  // The thumb dropped on an odd position: the even one nearer the current position.
  SendMessageA(GetMapViewFrame(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
  EXPECT_EQ(GetViewGeometry()->originColumn, 6);
  SendMessageA(GetMapViewFrame(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(GetViewGeometry()->originRow, 4);
  EXPECT_EQ(ScreenMismatches(child), 0);
}

}  // namespace

// The windows the person opens (the tool panel's buttons and the menu toggle them) come up in
// front of the map view, also when it fills the client area as the maximise box leaves it, and
// are the active MDI child.
TEST_F(MapViewWin32, WindowsThePersonOpensComeUpOverTheMapView) {
  if (!OpenView()) return;
  HWND view = GetMapViewFrame();
  RegisterTerrainListClass();  // the classes an earlier test of this suite may have taken away
  RegisterWeaponWindowClass();
  ASSERT_EQ(SendMessageA(g_mdiClient, WM_MDIGETACTIVE, 0, 0), 0) << "the view is made hidden and shown, not active";
  SendMessageA(view, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  PumpView();
  for (int slot : {kSlotTerrainList, kSlotWeapon}) {
    ToggleWindowSlot(slot);
    PumpView();
    HWND w = GetSlotWindow(slot);
    ASSERT_NE(w, nullptr) << slot;
    EXPECT_EQ(GetWindow(g_mdiClient, GW_CHILD), w) << "slot " << slot << " opened behind the map view";
    EXPECT_EQ((HWND)SendMessageA(g_mdiClient, WM_MDIGETACTIVE, 0, 0), w) << slot;
  }
  for (int slot : {kSlotTerrainList, kSlotWeapon}) ToggleWindowSlot(slot);
}
