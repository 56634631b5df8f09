// The dialogs of play under Wine on a bundled map: the battle forecast (OK, ｷｬﾝｾﾙ, auto-play,
// an inactive game window), the result panel's timing, the notices (market price, surrender,
// occupation, label breach, crash, ruin), the replenishment dialog, the boarding choice, the
// unit details and renaming, and the nation information window; screenshots of each are kept
// as BMP files (TAV_SHOT_DIR, else the working folder) and judged: what each must show is there.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/battle_forecast.h"
#include "dialogs/battle_forecast_win32.h"
#include "dialogs/game_conditions_win32.h"
#include "dialogs/nation_info.h"
#include "dialogs/nation_info_win32.h"
#include "dialogs/notices.h"
#include "dialogs/notices_win32.h"
#include "dialogs/replenish_dialog.h"
#include "dialogs/replenish_dialog_win32.h"
#include "dialogs/unit_dialogs_win32.h"
#include "dialogs/unit_icons.h"
#include "display/map_graphics.h"
#include "game/battle.h"
#include "game/settings.h"
#include "game/display_hooks.h"
#include "game/frame_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/parameter_files.h"
#include "game/replenishment.h"
#include "game/sound_hooks.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "graphics/game_palette.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "network/play_mode.h"
#include "tests/win32/dialog_script.h"
#include "tests/win32/win_test_support.h"

// From display/window_slots.h, whose slot names clash with the battle's.
int RegisterToolWindowClasses(HINSTANCE instance);

namespace {

// The client pixels of a window, row by row.
std::vector<COLORREF> ClientPixels(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  std::vector<COLORREF> pixels;
  HDC dc = GetDC(window);
  for (int y = 0; y < r.bottom; y += 2)
    for (int x = 0; x < r.right; x += 2) pixels.push_back(GetPixel(dc, x, y));
  ReleaseDC(window, dc);
  return pixels;
}

int IsReddish(COLORREF c) { return GetRValue(c) > 160 && GetGValue(c) < 110 && GetBValue(c) < 110; }

// ---- What each screenshot must show ----
// A judge reads the screenshot of its dialog, taken a moment before while the dialog is open,
// and names every rule that it breaks ("" when all hold): the texts the dialog paints have their
// pixels where they belong and its pictures are there. A dialog that painted nothing, or left
// out a picture or a text, fails its judge.
using Judge = std::string (*)(HWND dialog, const Shot& shot);

bool IsRed(int r, int g, int b) { return r > 160 && g < 110 && b < 110; }
bool IsBlue(int r, int g, int b) { return b > 150 && r < 120 && b > g + 40; }
// Not black, white or a grey: the colours of a picture.
bool IsColoured(int r, int g, int b) {
  const int high = r > g ? (r > b ? r : b) : (g > b ? g : b), low = r < g ? (r < b ? r : b) : (g < b ? g : b);
  return high - low > 40;
}

// Adds to `problems` unless the shot has at least `least` (and at most `most`) pixels that
// `keep` accepts inside `area`, saying of `what` how many it has.
template <typename Keep>
void CheckPixels(std::string* problems, const std::string& what, const Shot& shot, RECT area, int least, int most,
                 Keep keep) {
  const int count = CountShotPixels(shot, area, keep);
  if (count < least)
    *problems += " " + what + ": " + std::to_string(count) + " pixels, fewer than " + std::to_string(least) + ";";
  if (count > most)
    *problems += " " + what + ": " + std::to_string(count) + " pixels, more than " + std::to_string(most) + ";";
}

// The text of `what` in `area`: at least `least` of its pixels, on a background (at most half
// the area dark: an area left unpainted shows black).
void CheckText(std::string* problems, const std::string& what, const Shot& shot, RECT area, int least) {
  CheckPixels(problems, what + " text", shot, area, least, (area.right - area.left) * (area.bottom - area.top) / 2,
              IsInk);
}

// No text in `area`.
void CheckNoText(std::string* problems, const std::string& what, const Shot& shot, RECT area) {
  CheckPixels(problems, what + " without text", shot, area, 0, 0, IsInk);
}

// The part (sx, sy, width x height) of bitmap resource `id` with its top left at `at` (shot
// coordinates): at least `percent` of its pixels as the picture has them.
void CheckPicture(std::string* problems, const std::string& what, const Shot& shot, POINT at, int id, int sx, int sy,
                  int width, int height, int percent = 95) {
  const Shot picture = ReadBitmapResource(id);
  if (picture.pixels.empty()) {
    *problems += " " + what + ": no bitmap resource " + std::to_string(id) + ";";
    return;
  }
  const int same = CountPictureMatches(shot, at.x, at.y, picture, sx, sy, width, height);
  if (same * 100 < width * height * percent)
    *problems +=
        " " + what + ": " + std::to_string(same) + " of its " + std::to_string(width * height) + " pixels shown;";
}

RECT Client(HWND dialog, int left, int top, int right, int bottom) {
  return ClientRectInShot(dialog, RECT{left, top, right, bottom});
}

// Where the child `child` of `dialog` lies in the dialog's screenshot.
RECT ChildInShot(HWND dialog, HWND child) {
  RECT r = {};
  GetClientRect(child, &r);
  return ClientRectInShot(child, r, dialog);
}

// A rectangle shrunk by `by` pixels on each side: the inside of a frame.
RECT Inside(RECT r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// The battle forecast and the result panel: the middle column's labels, each side's values,
// names, unit picture and strength row; a side without a unit (a site attacked) shows an empty
// picture box, an empty strength box and blank boxes.
std::string JudgeBattlePanel(HWND dialog, const Shot& shot, const char* const labels[4], int withDefender) {
  std::string problems;
  const int labelTop[4] = {20, 46, 70, 96};
  for (int i = 0; i < 4; i++)
    CheckText(&problems, labels[i], shot, Client(dialog, 180, labelTop[i], 246, labelTop[i] + 20), 40);
  struct Side {
    const char* name;
    int pictureX, valueX, nameX, rowX;
    bool (*colour)(int, int, int);
    int shown;
  } sides[2] = {{"the attacker", 44, 109, 44, 14, IsBlue, 1},
                {"the defender", 350, 263, 273, 249, IsRed, withDefender}};
  for (const Side& side : sides) {
    const std::string who = side.name;
    const RECT boxes[4] = {
        Client(dialog, side.valueX, 20, side.valueX + 53, 40), Client(dialog, side.valueX, 44, side.valueX + 53, 64),
        Client(dialog, side.nameX, 70, side.nameX + 114, 90), Client(dialog, side.nameX, 93, side.nameX + 114, 113)};
    const char* const boxNames[4] = {"'s attack value", "'s defence value", "'s unit name", "'s weapon name"};
    const RECT picture = Client(dialog, side.pictureX + 1, 20 + 1, side.pictureX + 33, 20 + 33);
    const RECT row = Client(dialog, side.rowX + 1, 117 + 1, side.rowX + 167, 117 + 45);
    if (side.shown) {
      for (int i = 0; i < 4; i++) CheckText(&problems, who + boxNames[i], shot, Inside(boxes[i], 3), 10);
      CheckPixels(&problems, who + "'s unit picture", shot, picture, 150, INT_MAX, side.colour);
      // Ten icons, a few of them under loss marks.
      CheckPixels(&problems, who + "'s strength row", shot, row, 5 * 40, INT_MAX, side.colour);
    } else {
      for (int i = 0; i < 4; i++) CheckNoText(&problems, who + boxNames[i], shot, Inside(boxes[i], 3));
      CheckPixels(&problems, who + "'s empty unit picture", shot, picture, 0, 0, IsColoured);
      CheckPixels(&problems, who + "'s empty strength row", shot, row, 0, 0, IsColoured);
    }
  }
  return problems;
}

const char* const kForecastLabels[4] = {"予想攻撃力", "予想防御力", "部隊名", "兵器名"};
const char* const kResultLabels[4] = {"攻撃力", "防御力", "部隊名", "兵器名"};

std::string JudgeForecast(HWND dialog, const Shot& shot) {
  std::string problems = JudgeBattlePanel(dialog, shot, kForecastLabels, 1);
  // The defender's three expected hits: three loss marks' red in the attacker's white row.
  CheckPixels(&problems, "the attacker's loss marks", shot, Client(dialog, 15, 118, 181, 162), 3 * 40, INT_MAX, IsRed);
  return problems;
}
std::string JudgeForecastOnASite(HWND dialog, const Shot& shot) {
  return JudgeBattlePanel(dialog, shot, kForecastLabels, 0);
}
std::string JudgeResult(HWND dialog, const Shot& shot) { return JudgeBattlePanel(dialog, shot, kResultLabels, 1); }

// The conditions: the small map picture at (11, 11) and the title logo at (446, 10).
std::string JudgeConditions(HWND dialog, const Shot& shot) {
  std::string problems;
  CheckPixels(&problems, "the map picture", shot, Client(dialog, 11, 11, 11 + 144, 11 + 144), 144 * 144 / 3, INT_MAX,
              IsColoured);
  CheckPixels(&problems, "the logo", shot, Client(dialog, 446, 10, 446 + 312, 10 + 128), 312 * 128 / 10, INT_MAX,
              IsColoured);
  return problems;
}

// The market price: its picture at (10, 0) and the three values it draws.
std::string JudgeMarket(HWND dialog, const Shot& shot) {
  std::string problems;
  const RECT at = Client(dialog, 10, 0, 10, 0);
  CheckPicture(&problems, "the market picture", shot, POINT{at.left, at.top}, 8806, 0, 0, 128, 152);
  CheckText(&problems, "the funds", shot, ControlRectInShot(dialog, 21057), 30);
  CheckText(&problems, "the market rate", shot, ControlRectInShot(dialog, 21058), 15);
  CheckText(&problems, "the income", shot, ControlRectInShot(dialog, 21056), 15);
  return problems;
}

// Both surrender dialogs: the flag picture in frame 21071 and the nations' names in 21003 (and
// 21002).
std::string JudgeSurrenderPicture(HWND dialog, const Shot& shot) {
  std::string problems;
  const RECT frame = ControlRectInShot(dialog, 21071);
  CheckPicture(&problems, "the surrender picture", shot, POINT{frame.left, frame.top}, 8795, 0, 0,
               frame.right - frame.left < 128 ? frame.right - frame.left : 128,
               frame.bottom - frame.top < 112 ? frame.bottom - frame.top : 112);
  CheckText(&problems, "the surrendering nation", shot, ControlRectInShot(dialog, 21003), 60);
  return problems;
}
std::string JudgeSurrender(HWND dialog, const Shot& shot) {
  std::string problems = JudgeSurrenderPicture(dialog, shot);
  CheckText(&problems, "the accepting nation", shot, ControlRectInShot(dialog, 21002), 60);
  return problems;
}

// The occupation: the city's cell of its picture (column 1, row 1) at (8, 0) and the title.
std::string JudgeOccupation(HWND dialog, const Shot& shot) {
  std::string problems;
  const RECT at = Client(dialog, 8, 0, 8, 0);
  CheckPicture(&problems, "the city's picture", shot, POINT{at.left, at.top}, 8793, 208, 112, 208, 112);
  CheckText(&problems, "the title", shot, Client(dialog, 0, 120, 224, 134), 40);
  return problems;
}

// The crash: the unit's picture on its hexagon in 21071 and the unit's name in 21076.
std::string JudgeFall(HWND dialog, const Shot& shot) {
  std::string problems;
  CheckPixels(&problems, "the unit's picture", shot, ControlRectInShot(dialog, 21071), 40, INT_MAX, IsBlue);
  CheckText(&problems, "the unit's name", shot, ControlRectInShot(dialog, 21076), 60);
  return problems;
}

// A nation fell: its line drawn in 21119.
std::string JudgeRuin(HWND dialog, const Shot& shot) {
  std::string problems;
  CheckText(&problems, "the nation's fall", shot, ControlRectInShot(dialog, 21119), 150);
  return problems;
}

// A label breached: the label's box at (8, 8) and the three lines at x 220.
std::string JudgeBreach(HWND dialog, const Shot& shot) {
  std::string problems;
  CheckPixels(&problems, "the label's box", shot, Client(dialog, 8, 8, 208, 108), 500, INT_MAX, IsColoured);
  for (int i = 0; i < 3; i++)
    CheckText(&problems, "line " + std::to_string(i + 1), shot, Client(dialog, 220, 16 + 20 * i, 366, 36 + 20 * i), 60);
  return problems;
}

// Replenishment: the unit on its hexagon, its texts and the plane row (six planes of its own,
// three bought).
std::string JudgeReplenish(HWND dialog, const Shot& shot) {
  std::string problems;
  CheckPixels(&problems, "the unit's picture", shot, ControlRectInShot(dialog, 21072), 100, INT_MAX, IsBlue);
  const struct {
    int id;
    const char* what;
    int least;
  } texts[] = {{21076, "the unit's name", 60},
               {21075, "the weapon's name", 60},
               {21006, "the cost", 15},
               {21057, "the funds left", 30},
               {21052, "the strength", 15}};
  for (const auto& t : texts) CheckText(&problems, t.what, shot, ControlRectInShot(dialog, t.id), t.least);
  const RECT row = ControlRectInShot(dialog, 21071);
  CheckPixels(&problems, "the planes it has", shot, row, 6 * 30, INT_MAX, IsBlue);
  CheckPixels(&problems, "the plane row's black", shot, row, (row.right - row.left) * (row.bottom - row.top) / 3,
              INT_MAX, [](int r, int g, int b) { return r == 0 && g == 0 && b == 0; });
  return problems;
}

// The boarding choice: the selected carrier's item, its colour and its text.
std::string JudgePlaceOn(HWND dialog, const Shot& shot) {
  std::string problems;
  HWND list = GetDlgItem(dialog, 24006);
  RECT item = {};
  SendMessageA(list, LB_GETITEMRECT, 0, (LPARAM)&item);
  const RECT area = ClientRectInShot(list, item, dialog);
  CheckPixels(&problems, "the selected item's colour", shot, area, (item.right - item.left) * 6, INT_MAX,
              [](int r, int g, int b) { return r == 150 && g == 224 && b == 255; });
  CheckText(&problems, "the carrier's line", shot, area, 150);
  return problems;
}

// The unit's details: the form picture, the weapon's picture in its frame, the unit's texts.
std::string JudgeDetails(HWND dialog, const Shot& shot) {
  std::string problems;
  const RECT at = Client(dialog, 0, 0, 0, 0);
  // Under the texts and the weapon's picture drawn over it.
  CheckPicture(&problems, "the form picture", shot, POINT{at.left, at.top}, 8809, 0, 0, 489, 345, 90);
  // The weapon's picture on its background from the frame's left: the empty frame is grey.
  CheckPixels(&problems, "the weapon's picture", shot, Client(dialog, 30, 22, 290, 78), 56 * 56 / 4, INT_MAX,
              IsColoured);
  CheckText(&problems, "the unit's name", shot, Client(dialog, 358, 9, 480, 24), 60);
  CheckText(&problems, "the weapon's name", shot, Client(dialog, 258, 82, 380, 97), 60);
  CheckText(&problems, "the weapon's class", shot, Client(dialog, 140, 82, 210, 97), 20);
  return problems;
}

// Renaming: the heading and the name typed.
std::string JudgeRename(HWND dialog, const Shot& shot) {
  std::string problems;
  HWND heading = FindWindowExA(dialog, nullptr, "Static", "部 隊 名 変 更");
  if (!heading)
    problems += " no heading;";
  else
    CheckText(&problems, "the heading", shot, ChildInShot(dialog, heading), 60);
  CheckText(&problems, "the name", shot, ChildInShot(dialog, GetDlgItem(dialog, 23000)), 60);
  return problems;
}

// The nation information window: the four values at its top, and per site kind the picture and
// its three lines.
std::string JudgeNationInfo(HWND window, const Shot& shot) {
  std::string problems;
  const int lineX[2] = {23, 190};
  for (int i = 0; i < 4; i++)
    CheckText(&problems, "value line " + std::to_string(i + 1), shot,
              Client(window, lineX[i % 2], 10 + 21 * (i / 2), lineX[i % 2] + 150, 24 + 21 * (i / 2)), 40);
  const POINT origins[5] = {{23, 60}, {190, 60}, {23, 120}, {190, 120}, {23, 180}};
  for (int i = 0; i < 5; i++) {
    const POINT o = origins[i];
    const std::string kind = "site kind " + std::to_string(i);
    CheckPixels(&problems, kind + "'s picture", shot, Client(window, o.x, o.y, o.x + 32, o.y + 32), 32 * 32 / 3,
                INT_MAX, IsColoured);
    CheckText(&problems, kind + "'s lines", shot, Client(window, o.x + 40, o.y - 6, o.x + 160, o.y + 44), 150);
  }
  return problems;
}

// ---- The timer that plays the person ----

struct Script {
  const char* caption;     // the dialog's caption; null for the first dialog of this thread
  void (*act)(HWND);       // the person's choices, once the dialog is painted
  const char* shot;        // screenshot file name or null
  int leaveId;             // the command that leaves it; 0: wait for the dialog's own ending
  Judge judge = nullptr;   // what the screenshot must show, judged while the dialog is open
  std::string verdict = "";  // the judge's word on the last shot taken
  int judged = 0;          // shots judged
  DWORD shotSince = 0;     // the first shot's time, for the retakes' limit
  int step = 0;            // the ticks that found the dialog
  int seen = 0;
  HWND dialog = nullptr;
  int leaveStep = 3;       // the step (0: the first tick that finds the dialog) after whose work leaveId is sent
  DWORD since = 0;         // the hang guard's start
  int ticks = 0;           // every tick of the timer, the dialog found or not
  int pressedTick = 0;     // the tick at which leaveId was sent; 0: it was not
  int lastSeenTick = 0;    // the last tick that found the dialog
};
Script g_script = {nullptr, nullptr, nullptr, 0};

BOOL CALLBACK FindThreadDialog(HWND window, LPARAM out) {
  char cls[16] = "";
  GetClassNameA(window, cls, sizeof cls);
  if (strcmp(cls, "#32770") || !IsWindowVisible(window)) return TRUE;
  *(HWND*)out = window;
  return FALSE;
}

HWND FindScriptDialog() {
  if (g_script.caption) return FindWindowA(nullptr, g_script.caption);
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindThreadDialog, (LPARAM)&found);
  return found;
}

VOID CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  g_script.ticks++;
  HWND dialog = FindScriptDialog();
  if (!dialog) return;
  g_script.seen = 1;
  g_script.dialog = dialog;
  g_script.lastSeenTick = g_script.ticks;
  const int step = g_script.step++;
  switch (step) {
    case 0: UpdateWindow(dialog); break;
    case 1:
      if (g_script.act) g_script.act(dialog);
      UpdateWindow(dialog);
      break;
    case 2:
      if (g_script.shot) SaveWindowShot(dialog, ShotPath(g_script.shot));
      if (g_script.shot && g_script.judge) {
        g_script.verdict = g_script.judge(dialog, ReadShot(ShotPath(g_script.shot)));
        g_script.judged++;
        // A loaded machine may bring the painted dialog to the screen a moment late: the shot is
        // taken again at the next tick while the dialog stays open, for half the wait limit.
        if (!g_script.verdict.empty() && !PastWaitLimit(&g_script.shotSince, kWaitLimitMs / 2)) {
          g_script.step = 2;
          return;
        }
      }
      break;
    default:
      if (PastWaitLimit(&g_script.since)) EndDialog(dialog, 99);  // the script went wrong: do not hang
      break;
  }
  // After the step's own work, so that a press at step 2 comes after the screenshot.
  if (step == g_script.leaveStep && g_script.leaveId) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(g_script.leaveId, BN_CLICKED), 0);
    g_script.pressedTick = g_script.ticks;
  }
}

// Whether the script's press is what ended a dialog that would also have closed by itself,
// with the same answer. The press is sent only on a tick that found the dialog open, and a
// posted command is handled before the next timer message: a dialog the press ended is gone
// by the next tick, one that ignored it is found again there.
::testing::AssertionResult EndedAtThePress() {
  if (!g_script.pressedTick) return ::testing::AssertionFailure() << "it closed before the press";
  if (g_script.lastSeenTick != g_script.pressedTick)
    return ::testing::AssertionFailure() << "pressed at tick " << g_script.pressedTick << ", still open at tick "
                                         << g_script.lastSeenTick;
  return ::testing::AssertionSuccess();
}

// Whether the script's screenshot was taken and its judge found all it must show.
::testing::AssertionResult ShotShowsTheDialog() {
  if (!g_script.judged) return ::testing::AssertionFailure() << "no screenshot " << g_script.shot << " was judged";
  if (!g_script.verdict.empty())
    return ::testing::AssertionFailure() << g_script.shot << " after " << g_script.judged << " shots:" << g_script.verdict;
  return ::testing::AssertionSuccess();
}

template <typename Run>
int RunScripted(const Script& script, Run run, DWORD* elapsed = nullptr) {
  g_script = script;
  UINT_PTR timer = SetTimer(nullptr, 0, 100, Drive);
  DWORD start = GetTickCount();
  int result = run();
  if (elapsed) *elapsed = GetTickCount() - start;
  KillTimer(nullptr, timer);
  return result;
}

int g_frameActive = 1;
int FrameActive() { return g_frameActive; }
int AppActive() { return 1; }

EngagementResult Result(int expectedAttack, int defence, int expectedHits, int spreadAttack, int hits) {
  EngagementResult r = {};
  r.expectedAttack = (u16)expectedAttack;
  r.defence = (u16)defence;
  r.expectedHits = (u16)expectedHits;
  r.spreadAttack = (u16)spreadAttack;
  r.hits = (u16)hits;
  return r;
}

// A weapon of the catalogue by class, and of altitude, with a non-zero capacity when asked.
int FindWeapon(int weaponClass, int carries) {
  for (int i = 0; i < kWeaponCount; i++) {
    const WeaponRecord* w = GetWeapon(i);
    if (w->weaponClass == weaponClass && w->name[0] && (!carries || w->cargoCapacity > 0)) return i;
  }
  return -1;
}

class PlayDialogsWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadBundledData(), 1);
    dist_ = CurrentFolder();
    LoadSmallUnitIcons();
    ASSERT_NE(GetSmallUnitIcons(), nullptr);
    ClearRecordedMessageBoxes();
    ASSERT_EQ(LoadBundledMap("small.ozm"), 1);
    BeginPersonsActionPhase(3);
    for (int n = 1; n <= 2; n++) {
      NationRecord* nation = GetNation(n);
      nation->marketRate = 115;
      nation->funds = 123450;
    }
    SetFieldText(GetNation(1)->name, 16, "ブルー連邦");
    SetFieldText(GetNation(2)->name, 16, "レッド共和国");
    g_frameActive = 1;
    GetFrameHooks()->isMainFrameActive = FrameActive;
    GetFrameHooks()->isAppActive = AppActive;
    tank_ = FindWeapon(6, 0);
    ASSERT_GE(tank_, 0);
    attacker_ = Place(1, 0, tank_, 10, 10, "第１戦車隊");
    defender_ = Place(2, 0, tank_, 11, 10, "敵戦車隊");
  }
  void TearDown() override {
    if (GetAutoPlayFlag()) ClearAutoPlayFlag();
    SetFrameHooks(nullptr);
    FreeSmallUnitIcons();
    FreeMapGraphics();
    SetGameRunState(0);
    SetProgramFolder(nullptr);
    FreeGameData();
  }
  static int Place(int nation, int slot, int weapon, int x, int y, const char* name) {
    int index = (nation - 1) * kPartySlotsPerNation + slot;
    PartyRecord* p = GetParty(index);
    SetFieldText(p->name, sizeof p->name, name);
    p->weapon = (u8)weapon;
    p->strength = 10;
    p->x = (u8)x;
    p->y = (u8)y;
    p->fuel = (s16)GetWeapon(weapon)->fuel;
    p->ammunition = GetWeapon(weapon)->attacks;
    p->morale = 20;
    p->experience = 40;
    p->carrier = kNoIndex;
    memset(p->cargo, kNoIndex, sizeof p->cargo);
    GetHexCell(x, y)->party = (u8)index;
    return index;
  }
  int Forecast(int defender, int attackerHits, int defenderHits) {
    EngagementResult ra = Result(58, 21, attackerHits, 0, 0), rd = Result(33, 40, defenderHits, 0, 0);
    return ShowTempBattleDialog(nullptr, attacker_, defender, &ra, &rd);
  }
  std::string dist_;
  int tank_ = -1, attacker_ = -1, defender_ = -1;
};

COLORREF g_markPixel = 0;
void ReadForecastMark(HWND dialog) {
  HDC dc = GetDC(dialog);
  // The attacker's first strength cell (box at 14, 117; icon at +8, +3): the loss mark's crossing.
  g_markPixel = GetPixel(dc, 14 + 8 + 8, 117 + 3 + 8);
  ReleaseDC(dialog, dc);
}

TEST_F(PlayDialogsWin32Test, ForecastConfirmsOrCallsTheBattleOff) {
  g_markPixel = 0;
  EXPECT_EQ(RunScripted({"戦闘予測", ReadForecastMark, "play_forecast.bmp", 20001, JudgeForecast},
                        [&] { return Forecast(defender_, 4, 3); }),
            1);
  EXPECT_TRUE(g_script.seen);
  EXPECT_TRUE(ShotShowsTheDialog());
  EXPECT_TRUE(IsReddish(g_markPixel)) << std::hex << g_markPixel << ": the attacker's first loss mark";
  EXPECT_EQ(RunScripted({"戦闘予測", nullptr, nullptr, 20002}, [&] { return Forecast(defender_, 4, 3); }), 0);
  EXPECT_EQ(RunScripted({"戦闘予測", nullptr, "play_forecast_site.bmp", 20001, JudgeForecastOnASite},
                        [&] { return Forecast(kNoIndex, 0, 0); }),
            1)
      << "an attack on a site without a unit";
  EXPECT_TRUE(ShotShowsTheDialog());
}

// The conditions dialog opens over the game's frame: inside an 800 x 600 frame at the screen's
// top left, not at the centre of a larger screen, where part of it would lie outside the frame.
RECT g_conditionsRect = {};
TEST_F(PlayDialogsWin32Test, ConditionsDialogOpensInsideItsFrame) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TavConditionsOwner";
  RegisterClassA(&wc);
  HWND frame = CreateWindowExA(0, "TavConditionsOwner", "Orvanta", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(frame, nullptr);
  g_conditionsRect = RECT{};
  EXPECT_EQ(RunScripted({"条件設定", [](HWND d) { GetWindowRect(d, &g_conditionsRect); }, "conditions.bmp", IDCANCEL,
                         JudgeConditions},
                        [&] { return RunGameConditionsDialog(frame, 1); }),
            0);
  EXPECT_TRUE(g_script.seen);
  EXPECT_TRUE(ShotShowsTheDialog());
  const RECT& r = g_conditionsRect;
  EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 800 && r.bottom <= 600)
      << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
  EXPECT_GT(r.right - r.left, 700) << "the dialog keeps its size";
  DestroyWindow(frame);
}

// A nation name typed in full (a single-width letter and eight full-width characters: 17 bytes)
// is kept as its first 16 bytes cut on a character boundary, never ending in half a character.
void TypeLongName(HWND dialog) { SetDlgItemTextA(dialog, 3013, "a国国国国国国国国"); }
TEST_F(PlayDialogsWin32Test, ConditionsKeepANationNameWholeCharactersOnly) {
  EXPECT_EQ(RunScripted({"条件設定", TypeLongName, nullptr, IDOK}, [] { return RunGameConditionsDialog(nullptr, 0); }), 1);
  EXPECT_TRUE(g_script.seen);
  const char* name = GetNation(1)->name;
  EXPECT_EQ(std::string(name, strnlen(name, 16)), "a国国国国国国国") << "15 bytes: the eighth 国 does not fit";
  EXPECT_EQ(name[15], 0);
}

// A nation whose production type offers nothing: the dialog says so and closes as after OK, so
// the game can start (the nation has nothing to produce); nothing is stored.
TEST_F(PlayDialogsWin32Test, ConditionsWithAMissingProductionTypeCloseAsAfterOk) {
  ProductionType* types = GetProductionTypeTable();
  for (int t = 0; t < kProductionTypeCount; t++) memset(types[t].lists, kNoIndex, sizeof types[t].lists);
  const u8 fog = GetGameHeader()->searchFlag;
  ClearRecordedMessageBoxes();
  EXPECT_EQ(RunScripted({"条件設定", nullptr, nullptr, IDCANCEL}, [] { return RunGameConditionsDialog(nullptr, 0); }), 1);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "生産タイプが見つかりません。");
  EXPECT_EQ(GetGameHeader()->searchFlag, fog);
}

// The dialog's close plays the title theme, during a game too, whether or not an anthem was
// played from it.
std::vector<std::string> g_music;
void PlayBlueAnthem(HWND dialog) { dialogscript::Click(dialog, 3019); }
TEST_F(PlayDialogsWin32Test, ConditionsDialogClosesOnTheTitleTheme) {
  const SoundHooks saved = *GetSoundHooks();
  SoundHooks record = {};
  record.stopMusic = [] { g_music.push_back("stop"); };
  record.selectNationMusic = [] { g_music.push_back("nation"); };
  record.startMusic = [] { g_music.push_back("start"); };
  record.playThemeMusic = [] { g_music.push_back("theme"); };
  record.playThemeMusicIfIdle = [] { g_music.push_back("theme-if-idle"); };
  record.playMusicTrack = [](int track) { g_music.push_back("track " + std::to_string(track)); };
  SetSoundHooks(&record);
  ASSERT_EQ(GetGameInProgress(), 2);
  for (int playAnthem : {0, 1}) {
    g_music.clear();
    Script script = {"条件設定", playAnthem ? PlayBlueAnthem : nullptr, nullptr, IDCANCEL};
    EXPECT_EQ(RunScripted(script, [] { return RunGameConditionsDialog(nullptr, 1); }), 0);
    ASSERT_FALSE(g_music.empty()) << "anthem " << playAnthem;
    EXPECT_EQ(g_music.back(), "theme") << "anthem " << playAnthem;
  }
  SetSoundHooks(&saved);
}

TEST_F(PlayDialogsWin32Test, ForecastConfirmsItselfInAutoPlayAndWhenTheWindowIsInactive) {
  ToggleAutoPlay();
  ASSERT_EQ(GetAutoPlayFlag(), 1);
  DWORD elapsed = 0;
  EXPECT_EQ(RunScripted({"戦闘予測", nullptr, nullptr, 0}, [&] { return Forecast(defender_, 1, 1); }, &elapsed), 1);
  EXPECT_TRUE(g_script.seen);
  // The wait is the point: at least its own length; at most loosely more, for a loaded machine
  // (LoadedUpperBound).
  EXPECT_GE(elapsed, kBattleAutoPlayMs - 50u);
  EXPECT_LT(elapsed, LoadedUpperBound(kBattleAutoPlayMs));
  ClearAutoPlayFlag();
  g_frameActive = 0;
  // Shown, the forecast would wait for the script's call-off (0): it answered 1 unshown.
  EXPECT_EQ(RunScripted({"戦闘予測", nullptr, nullptr, 20002}, [&] { return Forecast(defender_, 1, 1); }), 1);
  EXPECT_FALSE(g_script.seen);
  BattleRecord record = {};
  EXPECT_EQ(ShowBattleResultDialog(nullptr, &record), 0) << "the result panel is not shown either";
}

TEST_F(PlayDialogsWin32Test, ResultPanelClosesAfterAboutTwoSecondsOrAtOk) {
  BattleRecord record = {};
  record.attacker = (u8)attacker_;
  record.defender = (u8)defender_;
  record.attack = Result(58, 21, 4, 61, 3);
  record.defence = Result(33, 40, 3, 30, 2);
  DWORD elapsed = 0;
  EXPECT_EQ(RunScripted({"戦闘結果", nullptr, nullptr, 0}, [&] { return ShowBattleResultDialog(nullptr, &record); },
                        &elapsed),
            IDOK);
  // About two seconds by itself: the lower bound shows the wait, the upper one is loose for a
  // loaded machine (LoadedUpperBound).
  EXPECT_GE(elapsed, 1900u);
  EXPECT_LT(elapsed, LoadedUpperBound(2100));
  // OK answers as the panel's own close does: what shows that OK closed it is that it closed at
  // the press, pressed right after the screenshot, long before its two seconds.
  Script ok = {"戦闘結果", nullptr, "play_result.bmp", 20001, JudgeResult};
  ok.leaveStep = 2;
  EXPECT_EQ(RunScripted(ok, [&] { return ShowBattleResultDialog(nullptr, &record); }), IDOK);
  EXPECT_TRUE(EndedAtThePress()) << "OK";
  EXPECT_TRUE(ShotShowsTheDialog());
}

TEST_F(PlayDialogsWin32Test, MarketNoticeShowsForThePersonAfterTheFirstTurn) {
  int site = -1;
  for (int i = 0; i < kSiteCount && site < 0; i++)
    if (GetSite(i)->kind == kSiteCapital && GetSite(i)->owner == 1) site = i;
  // It closes by itself 4 s after its first paint, with the answer OK gives: OK, pressed right
  // after the screenshot, must be what closed it.
  // The count the state query gives the tests grows by one for a notice painted, by none for
  // one the gate keeps shut.
  const int counted = GetMarketNoticesShown();
  Script ok = {"相　場", nullptr, "play_market.bmp", 20001, JudgeMarket};
  ok.leaveStep = 2;
  EXPECT_EQ(RunScripted(ok, [] { return ShowPliceDialog(nullptr, 1); }), IDOK);
  EXPECT_TRUE(g_script.seen);
  EXPECT_TRUE(EndedAtThePress()) << "OK";
  EXPECT_TRUE(ShotShowsTheDialog());
  EXPECT_EQ(GetMarketNoticesShown(), counted + 1);
  GetGameHeader()->turn = 1;
  EXPECT_EQ(RunScripted({"相　場", nullptr, nullptr, 20001}, [] { return ShowPliceDialog(nullptr, 1); }), 0);
  EXPECT_FALSE(g_script.seen);
  GetGameHeader()->turn = 3;
  EXPECT_EQ(ShowPliceDialog(nullptr, 2), 0) << "the computer's nation";
  EXPECT_EQ(GetMarketNoticesShown(), counted + 1) << "no notice shown, none counted";
}

TEST_F(PlayDialogsWin32Test, SurrenderIsAcceptedOrRefusedAndTheDemandShows) {
  EXPECT_EQ(RunScripted({"降　伏　宣　言", nullptr, "play_surrender.bmp", 20001, JudgeSurrender},
                        [] { return Surrender(nullptr, 1, 2); }),
            IDOK);
  EXPECT_TRUE(ShotShowsTheDialog());
  EXPECT_EQ(RunScripted({"降　伏　宣　言", nullptr, nullptr, 20002}, [] { return Surrender(nullptr, 1, 2); }), 0);
  EXPECT_EQ(RunScripted({"降　伏　勧　告", nullptr, "play_recommendation.bmp", 20001, JudgeSurrenderPicture},
                        [] { return ShowSurrenderRecommendation(nullptr, 1); }),
            IDOK);
  EXPECT_TRUE(ShotShowsTheDialog());
}

// A surrender is the person's own answer, in auto-play too: both dialogs stay until a button is
// pressed, long after the half second in which the battle forecast confirms itself there.
TEST_F(PlayDialogsWin32Test, SurrenderDialogsWaitForThePersonInAutoPlay) {
  ToggleAutoPlay();
  ASSERT_EQ(GetAutoPlayFlag(), 1);
  struct Case {
    const char* caption;
    int button;    // what the person presses after 1.5 s
    int expected;  // what the opener returns then
  } cases[] = {
      {"降　伏　宣　言", 20002, 0},    // refused: nothing answered for the person
      {"降　伏　宣　言", 20001, IDOK},
      {"降　伏　勧　告", 20001, IDOK},
  };
  for (const Case& c : cases) {
    Script script = {c.caption, nullptr, nullptr, c.button};
    script.leaveStep = 15;
    DWORD elapsed = 0;
    const bool recommendation = strcmp(c.caption, "降　伏　勧　告") == 0;
    EXPECT_EQ(RunScripted(script,
                          [&] { return recommendation ? ShowSurrenderRecommendation(nullptr, 1) : Surrender(nullptr, 1, 2); },
                          &elapsed),
              c.expected)
        << c.caption << " " << c.button;
    EXPECT_TRUE(g_script.seen);
    EXPECT_GE(g_script.step, 16) << c.caption << ": it closed before the person pressed " << c.button;
    EXPECT_GE(elapsed, 1400u) << c.caption;
  }
}

TEST_F(PlayDialogsWin32Test, TimedNoticesCloseByThemselves) {
  int site = -1;
  for (int i = 0; i < kSiteCount && site < 0; i++)
    if (GetSite(i)->kind == kSiteCity && GetSite(i)->owner == 2) site = i;
  ASSERT_GE(site, 0);
  GetPartyOrderState()->party = (u8)attacker_;
  SiteRecord copy = *GetSite(site);
  DWORD elapsed = 0;
  EXPECT_EQ(RunScripted({nullptr, nullptr, "play_occupation.bmp", 0, JudgeOccupation},
                        [&] { return Occuption(nullptr, &copy, site); }, &elapsed),
            0);
  EXPECT_TRUE(g_script.seen);
  EXPECT_TRUE(ShotShowsTheDialog());
  // The occupation's own wait: the lower bound shows it, the upper one is loose for a loaded
  // machine (LoadedUpperBound).
  EXPECT_GE(elapsed, kOccupationMs - 200u);
  EXPECT_LT(elapsed, LoadedUpperBound(kOccupationMs));
  int fighter = FindWeapon(0, 0);
  ASSERT_GE(fighter, 0);
  int plane = Place(1, 1, fighter, 12, 12, "第２飛行隊");
  EXPECT_EQ(RunScripted({nullptr, nullptr, "play_fall.bmp", 0, JudgeFall}, [&] { return ShowFallDialog(nullptr, plane, 1); },
                        &elapsed),
            0);
  EXPECT_GE(elapsed, 1400u);
  EXPECT_TRUE(ShotShowsTheDialog());
  EXPECT_EQ(RunScripted({nullptr, nullptr, "play_ruin.bmp", 0, JudgeRuin}, [] { return ShowRuinDialog(nullptr, 2); },
                        &elapsed),
            0);
  EXPECT_GE(elapsed, 1900u);
  EXPECT_TRUE(ShotShowsTheDialog());
  LabelRecord* label = GetLabelTable() + 8;
  label->owner = 1;
  label->onMap = 1;
  label->x = 10;
  label->y = 10;
  EXPECT_EQ(RunScripted({"インフォメーション", nullptr, "play_breach.bmp", 0, JudgeBreach},
                        [] { return ShowLabelBreachNotice(nullptr, 8); }, &elapsed),
            1);
  EXPECT_GE(elapsed, 2900u);
  EXPECT_TRUE(ShotShowsTheDialog());
  // Esc as soon as the notice shows, so that a late timer cannot let its own close (after 3 s,
  // answering 1) come first.
  Script esc = {"インフォメーション", nullptr, nullptr, IDCANCEL};
  esc.leaveStep = 0;
  EXPECT_EQ(RunScripted(esc, [] { return ShowLabelBreachNotice(nullptr, 8); }), 0) << "Esc";
  EXPECT_TRUE(EndedAtThePress()) << "Esc";
  EXPECT_EQ(GetRecordedMessageBoxes().size(), 0u) << "every picture was found: no warning";
  // A hex that is no site cannot be occupied: the box says so and no notice opens.
  SiteRecord plain = copy;
  plain.kind = kTerrainPlain;
  EXPECT_EQ(RunScripted({nullptr, nullptr, nullptr, 0}, [&] { return Occuption(nullptr, &plain, site); }), 0);
  EXPECT_FALSE(g_script.seen) << "no occupation notice for a plain hex";
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "その地形は占領できません。");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].type, (unsigned)kMbOk);
}

TEST_F(PlayDialogsWin32Test, ReplenishmentDialogBuysOrNotAndConfirmsItselfInAutoPlay) {
  ReplenshRequest request = {};
  request.party = (u8)attacker_;
  GetParty(attacker_)->strength = 6;
  request.strengthBefore = 6;
  request.planes = 3;
  request.cost = 900;
  request.funds = 122550;
  std::string shown;
  EXPECT_EQ(RunScripted({"補充", [](HWND d) {
                           char text[32] = "";
                           GetDlgItemTextA(d, 21052, text, sizeof text);
                           EXPECT_STREQ(text, " 6→ 9");
                         },
                         "play_replenish.bmp", 20001, JudgeReplenish},
                        [&] { return ShowReplenshDialog(nullptr, &request); }),
            IDOK);
  EXPECT_TRUE(ShotShowsTheDialog());
  EXPECT_EQ(RunScripted({"補充", nullptr, nullptr, 20002}, [&] { return ShowReplenshDialog(nullptr, &request); }), 0);
  ToggleAutoPlay();
  DWORD elapsed = 0;
  EXPECT_EQ(RunScripted({"補充", nullptr, nullptr, 0}, [&] { return ShowReplenshDialog(nullptr, &request); }, &elapsed),
            IDOK);
  // The auto-play wait: the lower bound shows it, the upper one is loose for a loaded machine
  // (LoadedUpperBound).
  EXPECT_GE(elapsed, kReplenshAutoPlayMs - 50u);
  EXPECT_LT(elapsed, LoadedUpperBound(kReplenshAutoPlayMs));
}

int g_items = 0, g_okEnabled = 0;
void ReadPlaceOnList(HWND dialog) {
  g_items = (int)SendDlgItemMessageA(dialog, 24006, LB_GETCOUNT, 0, 0);
  g_okEnabled = IsWindowEnabled(GetDlgItem(dialog, 20001)) ? 1 : 0;
}

TEST_F(PlayDialogsWin32Test, BoardingChoiceReturnsTheChosenCarrierOrCancels) {
  int carrierWeapon = FindWeapon(13, 1);
  int fighterWeapon = -1;
  for (int i = 0; i < kWeaponCount && fighterWeapon < 0; i++)
    if (GetWeapon(i)->altitude == 0 && (GetWeapon(i)->boardFlags & 0x01) && GetWeapon(i)->name[0]) fighterWeapon = i;
  ASSERT_GE(carrierWeapon, 0);
  ASSERT_GE(fighterWeapon, 0);
  int carrier = Place(1, 2, carrierWeapon, 20, 20, "第１空母群");
  int fighter = Place(1, 3, fighterWeapon, 21, 20, "艦載機隊");
  GetPartyOrderState()->party = (u8)fighter;
  GetPartyOrderState()->state = 0;
  *GetSavedOriginCell() = *GetHexCell(20, 20);
  EXPECT_EQ(RunScripted({"搭載／着艦", ReadPlaceOnList, "play_placeon.bmp", 20001, JudgePlaceOn},
                        [] { return PlaceOn(nullptr); }),
            carrier);
  EXPECT_TRUE(ShotShowsTheDialog());
  EXPECT_EQ(g_items, 1);
  EXPECT_EQ(g_okEnabled, 1);
  EXPECT_EQ(RunScripted({"搭載／着艦", nullptr, nullptr, 20002}, [] { return PlaceOn(nullptr); }), 255);
  GetSavedOriginCell()->party = kNoIndex;  // nothing to board: OK does nothing, the close box cancels
  EXPECT_EQ(RunScripted({"搭載／着艦", ReadPlaceOnList, nullptr, IDCANCEL}, [] { return PlaceOn(nullptr); }), 255);
  EXPECT_EQ(g_items, 0);
  EXPECT_EQ(g_okEnabled, 0);
}

TEST_F(PlayDialogsWin32Test, DetailsShowAndRenamingChangesTheName) {
  // The folders of the weapons' pictures and their backgrounds, as the game's settings name them.
  SetFolderPath(kFolderWeapon, (dist_ + "\\real\\").c_str());
  SetFolderPath(kFolderBackground, (dist_ + "\\realbg\\").c_str());
  EXPECT_EQ(RunScripted({"部隊詳細情報", nullptr, "play_details.bmp", 20001, JudgeDetails},
                        [&] { return ShowPartyDetailsDialog(nullptr, attacker_); }),
            0);
  EXPECT_TRUE(g_script.seen);
  EXPECT_TRUE(ShotShowsTheDialog());
  EXPECT_EQ(RunScripted({"部隊名変更", [](HWND d) { SetDlgItemTextA(d, 23000, "新しい名前"); }, "play_rename.bmp", 20001,
                         JudgeRename},
                        [&] { return ShowPartyNameConvDialog(nullptr, attacker_); }),
            IDOK);
  EXPECT_TRUE(ShotShowsTheDialog());
  char name[17];
  CopyFieldText(name, GetParty(attacker_)->name, 16);
  EXPECT_STREQ(name, "新しい名前");
  EXPECT_EQ(RunScripted({"部隊名変更", [](HWND d) { SetDlgItemTextA(d, 23000, "別の名前"); }, nullptr, 20002},
                        [&] { return ShowPartyNameConvDialog(nullptr, attacker_); }),
            0);
  CopyFieldText(name, GetParty(attacker_)->name, 16);
  EXPECT_STREQ(name, "新しい名前") << "cancelled";
}

LRESULT CALLBACK TestFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefFrameProcA(window, GetWindow(window, GW_CHILD), message, wParam, lParam);
}

TEST_F(PlayDialogsWin32Test, NationInformationRepaintsOnlyWhenFundsOrSitesChange) {
  // The whole set of window classes, as the other suites register it: registering the site
  // window's class alone stopped their registration at that class, before the tables' classes.
  RegisterToolWindowClasses(GetModuleHandleA(nullptr));
  WNDCLASSA wc = {};
  wc.lpfnWndProc = TestFrameProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TavPlayTestFrame";
  RegisterClassA(&wc);
  HWND frame = CreateWindowExA(0, "TavPlayTestFrame", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 420, 340, nullptr,
                               nullptr, wc.hInstance, nullptr);
  ASSERT_NE(frame, nullptr);
  CLIENTCREATESTRUCT client = {nullptr, 1000};
  HWND mdi = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300, frame,
                             nullptr, wc.hInstance, &client);
  ASSERT_NE(mdi, nullptr);
  MDICREATESTRUCTA create = {"ZrNationWinClass", "陣　営　情　報", wc.hInstance, 0, 0, 340, 260,
                             WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0};
  HWND window = (HWND)SendMessageA(mdi, WM_MDICREATE, 0, (LPARAM)&create);
  ASSERT_NE(window, nullptr);
  UpdateWindow(window);
  // Photographed until the screen shows what the window painted (a loaded machine may bring it
  // there a moment late), for half the wait limit.
  std::string problems;
  PumpUntil(
      [&] {
        SaveWindowShot(window, ShotPath("play_nation_info.bmp"));
        problems = JudgeNationInfo(window, ReadShot(ShotPath("play_nation_info.bmp")));
        return problems.empty();
      },
      kWaitLimitMs / 2);
  EXPECT_EQ(problems, "") << "play_nation_info.bmp";
  std::vector<COLORREF> before = ClientPixels(window);
  // Unchanged values: a tool refresh paints nothing (a hidden change is not drawn).
  GetGameHeader()->turn = 9;
  SendMessageA(window, kWmToolRefresh, 0, 0);
  EXPECT_EQ(ClientPixels(window), before);
  GetNation(1)->funds -= 4000;  // a unit was produced
  SendMessageA(window, kWmToolRefresh, 0, 0);
  EXPECT_NE(ClientPixels(window), before);
  DestroyWindow(frame);
}

}  // namespace
