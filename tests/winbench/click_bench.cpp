// click_bench.cpp -- the work of a click under Wine, measured: the HQ overview's refresh, the
// label table's refresh (as it is, and with a label changed), the refresh of every open tool
// window (what a click sends), one step of a unit's walk, one scroll step of the map view and
// the weapon list's repaint; each in calls into GDI (gdi32.dll) and a few user32 drawing
// functions, files opened, and time (the median of many runs).
//
// The calls are counted by replacing every gdi32 import of this program with a small thunk that
// counts and jumps on (x86_64 only); so only the program's own calls are counted, not what the
// system does inside them. Run from the ready-to-run folder (the bundled data) under Wine:
//   win_bench.exe [runs]
// It is a benchmark, not a test: it prints a table and fails only when the set-up fails.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/unit_icons.h"
#include "display/hq_overview_win32.h"
#include "display/map_view.h"
#include "game/selection.h"
#include "display/view_geometry.h"
#include "display/window_slots.h"
#include "game/display_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/labels.h"
#include "game/map_data.h"
#include "game/move_range.h"
#include "game/parameter_files.h"
#include "game/settings.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "graphics/controls.h"
#include "graphics/game_palette.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "display/map_graphics.h"
#include "display/window_placement.h"
#include "network/play_mode.h"
#include "tests/core/map_view_fixture.h"
#include "tests/win32/win_test_support.h"

namespace {

// ---- Counting imports ----

struct Counter {
  std::string name;  // "gdi32!BitBlt"
  uint64_t calls;
};
std::vector<Counter>* g_counters = nullptr;  // fixed once the thunks exist (their addresses are kept)

// Replaces the imports of `dll` (all of them, or those named in `only`) in this program's import
// table by thunks that count into a Counter and jump to the real function.
void CountImports(const char* dll, const std::vector<std::string>& only, std::vector<Counter>& counters,
                  std::vector<std::pair<void**, void*>>& patches) {
  uint8_t* base = reinterpret_cast<uint8_t*>(GetModuleHandleA(nullptr));
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; d++) {
    if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), dll) != 0) continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + (d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk));
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
    for (; names->u1.AddressOfData; names++, slots++) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const char* name = reinterpret_cast<const char*>(
          reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name);
      if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
      counters.push_back(Counter{std::string(dll) + "!" + name, 0});
      patches.push_back({reinterpret_cast<void**>(&slots->u1.Function), reinterpret_cast<void*>(slots->u1.Function)});
    }
  }
}

// Makes the thunks once every counter is in place: mov r11, &calls; lock inc qword [r11];
// mov r11, target; jmp r11 (r11 is free at a call in the x64 convention).
int InstallThunks(std::vector<Counter>& counters, const std::vector<std::pair<void**, void*>>& patches) {
  const size_t size = 32;
  uint8_t* code = static_cast<uint8_t*>(VirtualAlloc(nullptr, size * patches.size() + 1, MEM_COMMIT | MEM_RESERVE,
                                                     PAGE_EXECUTE_READWRITE));
  if (!code) return 0;
  for (size_t i = 0; i < patches.size(); i++) {
    uint8_t* t = code + i * size;
    uint64_t* calls = &counters[i].calls;
    const uint64_t target = reinterpret_cast<uint64_t>(patches[i].second);
    t[0] = 0x49, t[1] = 0xBB;
    memcpy(t + 2, &calls, 8);
    t[10] = 0xF0, t[11] = 0x49, t[12] = 0xFF, t[13] = 0x03;
    t[14] = 0x49, t[15] = 0xBB;
    memcpy(t + 16, &target, 8);
    t[24] = 0x41, t[25] = 0xFF, t[26] = 0xE3;
    DWORD old;
    if (!VirtualProtect(patches[i].first, sizeof(void*), PAGE_READWRITE, &old)) return 0;
    *patches[i].first = t;
    VirtualProtect(patches[i].first, sizeof(void*), old, &old);
  }
  FlushInstructionCache(GetCurrentProcess(), code, size * patches.size());
  return 1;
}

void ResetCounts() {
  for (Counter& c : *g_counters) c.calls = 0;
}

uint64_t Count(const char* prefix) {
  uint64_t n = 0;
  for (const Counter& c : *g_counters)
    if (c.name.compare(0, strlen(prefix), prefix) == 0) n += c.calls;
  return n;
}

// The most called functions, "BitBlt 2304, ..."
std::string TopCalls(int most) {
  std::vector<Counter> sorted = *g_counters;
  std::sort(sorted.begin(), sorted.end(), [](const Counter& a, const Counter& b) { return a.calls > b.calls; });
  std::string out;
  for (int i = 0; i < most && i < (int)sorted.size() && sorted[i].calls; i++) {
    if (!out.empty()) out += ", ";
    out += sorted[i].name.substr(sorted[i].name.find('!') + 1) + " " + std::to_string(sorted[i].calls);
  }
  return out;
}

// ---- The game around the windows ----

HWND g_mdiClient = nullptr;
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefFrameProcA(window, g_mdiClient, message, wParam, lParam);
}

// A program folder of its own (the map pictures are written there): the data files of the
// ready-to-run folder copied in, without the music, sounds and movies.
std::string MakeProgramFolder(const std::string& dist) {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string folder = std::string(temp) + "tavbench" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((dist + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return "";
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::string name = found.cFileName;
    const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
    if (lstrcmpiA(ext.c_str(), ".avi") == 0 || lstrcmpiA(ext.c_str(), ".mid") == 0 || lstrcmpiA(ext.c_str(), ".wav") == 0)
      continue;
    CopyFileA((dist + "\\" + name).c_str(), (folder + name).c_str(), FALSE);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return folder;
}

void RemoveProgramFolder(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder + "*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((folder + found.cFileName).c_str());
    } while (FindNextFileA(find, &found));
    FindClose(find);
  }
  RemoveDirectoryA(folder.c_str());
}

int FindWeaponOfClass(int weaponClass) {
  for (int i = 0; i < kWeaponCount; i++)
    if (GetWeapon(i)->weaponClass == weaponClass && GetWeapon(i)->speed > 0) return i;
  return -1;
}

int g_walkX = -1, g_walkY = -1;  // where the walking tank stands

// The bundled map in the tables and its pictures written, a game in nation 1's action phase:
// a few parties, unit labels on two of them and terrain labels, fog off.
int SetUpGame(const std::string& dist, const std::string& folder) {
  if (!AllocGameData() || !SetProgramFolder(folder.c_str())) return 0;
  auto fail = [](const char* what) {
    fprintf(stderr, "win_bench: %s\n", what);
    return 0;
  };
  SetHeadlessMessageBoxAnswer(0);
  LoadParameterFiles();
  SetTerrainTable(GetConstantTerrainTable());
  LoadTerrainPalette(nullptr);
  if (!LoadMapGraphics()) return fail("the map graphics did not load");
  LoadSmallUnitIcons();
  const std::string map = dist + "\\map\\continent.ozm";
  if (!MapData::RenderMapPictures(nullptr, map.c_str(), 0)) return fail("the map pictures were not made");
  std::vector<u8> buffer(200000);
  if (LoadMapFileIntoTables(map.c_str(), buffer.data()) != 1) return fail("the map did not load");
  for (int i = 0; i < kPartyCount; i++) WipePartyRecord(i);
  BeginPersonsActionPhase(3);
  EnvironmentSettings* env = GetEnvironmentSettings();  // strength numbers and every map label on
  env->cntSw = env->partySw = env->buildSw = env->winSw = 1;
  const int tank = FindWeaponOfClass(6);
  if (tank < 0) return fail("no tank in the weapon catalogue");
  // The walking tank on open land (plain, desert, rough) with open land east of it.
  for (int y = 4; y < 36 && g_walkX < 0; y++)
    for (int x = 4; x < 36 && g_walkX < 0; x++)
      if (GetHexCell(x, y)->terrain >= 1 && GetHexCell(x, y)->terrain <= 3 && GetHexCell(x + 1, y)->terrain >= 1 &&
          GetHexCell(x + 1, y)->terrain <= 3)
        g_walkX = x, g_walkY = y;
  if (g_walkX < 0) {
    fprintf(stderr, "win_bench: no open land to walk on\n");
    return 0;
  }
  mapview::PlaceSceneParty(1, 0, tank, g_walkX, g_walkY, 10, 0);
  mapview::PlaceSceneParty(1, 1, tank, g_walkX + 2, g_walkY - 1, 10, 0);
  mapview::PlaceSceneParty(1, 2, tank, g_walkX + 4, g_walkY + 2, 10, 0);
  mapview::PlaceSceneParty(2, 0, tank, g_walkX + 8, g_walkY + 6, 10, 0);
  SetPartyLabel(GetNationLabelRow(1, 0), 0, "first");
  SetPartyLabel(GetNationLabelRow(1, 1), 1, "second");
  const u8 hex[2] = {8, 9};
  SetSiteLabel(GetNationLabelRow(1, 4), kNoIndex, "ford", GetHexCell(8, 9)->terrain, hex, 0);
  for (int i = 0; i < kHexCount; i++)  // and a site label on the first owned site
    if (GetHexTable()[i].site != kNoIndex && GetHexTable()[i].owner) {
      SetSiteLabel(GetNationLabelRow(1, 5), GetHexTable()[i].site, "base", 0, nullptr, 0);
      break;
    }
  return 1;
}

struct Measure {
  std::string what;
  double medianMicroseconds;
  uint64_t gdi, user, files;
  std::string top;
};

// Runs `prepare` (not measured) and `act` `runs` times; counts the calls of the last run.
template <typename Prepare, typename Act>
Measure Run(const char* what, int runs, Prepare prepare, Act act) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> times;
  Measure m{what, 0, 0, 0, 0, ""};
  for (int i = 0; i < runs; i++) {
    prepare();
    Pump();
    GdiFlush();
    ResetCounts();
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    act();
    GdiFlush();
    QueryPerformanceCounter(&end);
    times.push_back((double)(end.QuadPart - start.QuadPart) * 1e6 / (double)frequency.QuadPart);
    m.gdi = Count("gdi32.dll!");
    m.user = Count("user32.dll!");
    m.files = Count("kernel32.dll!");
    m.top = TopCalls(4);
  }
  std::sort(times.begin(), times.end());
  m.medianMicroseconds = times[times.size() / 2];
  return m;
}

// With TAV_BENCH_DUMP naming a folder: the client pixels of a window (its frame `top` brought
// to the top first) into "<name>.raw" there, so that two builds' pictures can be compared byte
// for byte.
void Dump(HWND window, HWND top, const char* name) {
  const char* folder = getenv("TAV_BENCH_DUMP");
  if (!folder || !*folder || !window) return;
  BringWindowToTop(top);  // nothing over it on the screen
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT client;
  GetClientRect(window, &client);
  const std::vector<uint32_t> pixels = CaptureWindowPixels(window, 0, 0, client.right, client.bottom);
  FILE* f = fopen((std::string(folder) + "\\" + name + ".raw").c_str(), "wb");
  if (!f) return;
  fwrite(pixels.data(), sizeof(uint32_t), pixels.size(), f);
  fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
  static std::vector<Counter> counters;
  std::vector<std::pair<void**, void*>> patches;
  CountImports("gdi32.dll", {}, counters, patches);
  CountImports("user32.dll", {"DrawTextA", "DrawTextW", "FillRect", "FrameRect", "GetDC", "ReleaseDC", "BeginPaint",
                              "EndPaint", "LoadBitmapA", "LoadImageA"},
               counters, patches);
  CountImports("kernel32.dll", {"CreateFileA", "CreateFileW"}, counters, patches);
  g_counters = &counters;
  if (!InstallThunks(counters, patches)) {
    fprintf(stderr, "win_bench: the import thunks could not be made\n");
    return 1;
  }
  const std::string dist = CurrentFolder();
  const std::string folder = MakeProgramFolder(dist);
  if (folder.empty() || !SetUpGame(dist, folder)) {
    fprintf(stderr, "win_bench: no game could be set up from %s (run it in the ready-to-run folder)\n", dist.c_str());
    return 1;
  }
  HINSTANCE instance = GetModuleHandleA(nullptr);
  RegisterToolWindowClasses(instance);
  RegisterStatusBarClass(instance);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = FrameProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "TavBenchFrame";
  RegisterClassA(&wc);
  HWND frame = CreateWindowExA(0, "TavBenchFrame", "bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                               1000, 740, nullptr, nullptr, instance, nullptr);
  CLIENTCREATESTRUCT ccs = {nullptr, 2950};
  g_mdiClient = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | MDIS_ALLCHILDSTYLES,
                                0, 0, 990, 700, frame, nullptr, instance, &ccs);
  SetSlotParents(frame, g_mdiClient);
  InstallWindowSlotHooks();
  InstallMapViewHooks();
  for (int slot = 0; slot < kSlotCount; slot++) GetSettings()->points[slot] = {-1, -1, 1};
  SetViewGeometry(GetGameHeader()->mapSize, 32);
  OpenWindowSlot(kSlotMapView);
  OpenWindowSlot(kSlotHq);
  OpenWindowSlot(kSlotLabelTable);
  Pump();
  HWND hq = GetSlotWindow(kSlotHq), labels = GetSlotWindow(kSlotLabelTable), view = GetMapViewFrame();
  if (!hq || !labels || !view || !GetMapViewChild()) {
    fprintf(stderr, "win_bench: the windows did not open\n");
    return 1;
  }
  // The view's drawing child at 640 x 480 (the frame around it as the view fits itself).
  RECT outer, client;
  GetWindowRect(view, &outer);
  GetClientRect(view, &client);
  SetWindowPos(view, nullptr, 0, 0, 640 + GetSystemMetrics(SM_CXVSCROLL) + (outer.right - outer.left) - client.right,
               480 + GetSystemMetrics(SM_CYHSCROLL) + (outer.bottom - outer.top) - client.bottom, SWP_NOZORDER);
  Pump();
  ScrollToHex(g_walkX, g_walkY, 1);  // the walk in sight
  Pump();
  const int unit = 0;
  int selected = 0, walked = 0;
  std::vector<Measure> measures;
  auto nothing = [] {};
  measures.push_back(Run("HQ overview refresh (WM_TOOLREFRESH)", runs, nothing, [&] {
    SendMessageA(hq, kWmToolRefresh, 0, 0);
    UpdateWindow(hq);
  }));
  measures.push_back(Run("label table refresh (WM_TOOLREFRESH)", runs, nothing, [&] {
    SendMessageA(labels, kWmToolRefresh, 0, 0);
    UpdateWindow(labels);
  }));
  // The same with a label's comment changed before each refresh: the page is drawn again.
  int edits = 0;
  LabelRecord* first = GetLabelTable() + GetNationLabelRow(1, 0);
  measures.push_back(Run("label table refresh, a label changed", runs,
                         [&] { SetFieldText(first->comment, sizeof first->comment, (edits++ & 1) ? "first" : "First"); },
                         [&] {
                           SendMessageA(labels, kWmToolRefresh, 0, 0);
                           UpdateWindow(labels);
                         }));
  SetFieldText(first->comment, sizeof first->comment, "first");
  SendMessageA(labels, kWmToolRefresh, 0, 0);
  measures.push_back(Run("tool windows refresh after a click", runs, nothing, [&] {
    RefreshToolWindows();
    UpdateWindow(hq);
    UpdateWindow(labels);
  }));
  // One step east of the selected tank, and back to where it stood for the next run.
  measures.push_back(Run("one walk step (SetOrderDestination)", runs,
                         [&] {
                           ResetPartyOrder(1);
                           RedrawMapView();
                           SelectHex(g_walkX, g_walkY, 0);
                           selected = SelectOrderParty(unit, g_walkX, g_walkY);
                           CalcUnitMoveRange(unit, g_walkX, g_walkY);
                           RedrawMapView();
                         },
                         [&] { walked = SetOrderDestination(kNoIndex, g_walkX + 1, g_walkY); }));
  if (!selected || !walked) {
    fprintf(stderr, "win_bench: the walk step did not happen (selected %d, walked %d, reached %d)\n", selected, walked,
            IsHexReached(g_walkX + 1, g_walkY));
    return 1;
  }
  ResetPartyOrder(1);
  ResetWorkGrid(GetWorkGrid());
  RedrawMapView();
  int step = 0;
  measures.push_back(Run("one scroll step (WM_HSCROLL)", runs, nothing, [&] {
    SendMessageA(view, WM_HSCROLL, (step++ & 1) ? SB_LINEUP : SB_LINEDOWN, 0);
  }));
  // The weapon encyclopaedia's list drawn again whole (opened last: it covers the others).
  OpenWindowSlot(kSlotWeapon);
  Pump();
  HWND weapons = GetSlotWindow(kSlotWeapon);
  HWND list = weapons ? FindWindowExA(weapons, nullptr, "LISTBOX", nullptr) : nullptr;
  if (list) {
    measures.push_back(Run("weapon list repaint (every row)", runs, nothing, [&] {
      InvalidateRect(list, nullptr, TRUE);
      UpdateWindow(list);
    }));
  }
  // The pictures after the runs, for comparing builds: the overview in its three modes, the
  // label table's unit and terrain pages, the map view.
  for (int mode = 1; mode <= 3; mode++) {
    SendMessageA(hq, WM_COMMAND, 3149 + mode, 0);
    Dump(hq, hq, ("hq" + std::to_string(mode)).c_str());
  }
  SendMessageA(hq, WM_COMMAND, 3150, 0);
  for (int page = 0; page < 2; page++) {
    SendMessageA(labels, WM_COMMAND, 8001 + page, 0);
    Dump(labels, labels, ("labels" + std::to_string(page)).c_str());
  }
  SendMessageA(labels, WM_COMMAND, 8001, 0);
  Dump(GetMapViewChild(), view, "mapview");
  if (weapons) Dump(weapons, weapons, "weapons");
  printf("map view %d x %d at 32-pixel hexes, %d runs each\n", GetMapBackBuffer()->width, GetMapBackBuffer()->height,
         runs);
  printf("%-40s %12s %8s %8s %6s  %s\n", "what", "median us", "gdi32", "user32", "files", "most called");
  for (const Measure& m : measures)
    printf("%-40s %12.0f %8llu %8llu %6llu  %s\n", m.what.c_str(), m.medianMicroseconds, (unsigned long long)m.gdi,
           (unsigned long long)m.user, (unsigned long long)m.files, m.top.c_str());
  CloseWindowSlot(kSlotWeapon);
  CloseWindowSlot(kSlotLabelTable);
  CloseWindowSlot(kSlotHq);
  if (GetMapViewFrame()) SendMessageA(g_mdiClient, WM_MDIDESTROY, (WPARAM)GetMapViewFrame(), 0);
  DestroyWindow(frame);
  Pump();
  FreeMapGraphics();
  FreeGameData();
  SetProgramFolder(nullptr);
  RemoveProgramFolder(folder);
  return 0;
}
