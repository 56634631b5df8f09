// The dialogs of play under Wine on a bundled map: the battle forecast (OK, ｷｬﾝｾﾙ, auto-play,
// an inactive game window), the result panel's timing, the notices (market price, surrender,
// occupation, label breach, crash, ruin), the replenishment dialog, the boarding choice, the
// unit details and renaming, and the nation information window; screenshots of each are kept
// as BMP files (TAV_SHOT_DIR, else the working folder).
#include <windows.h>

#include <gtest/gtest.h>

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

// ---- The timer that plays the person ----

struct Script {
  const char* caption;     // the dialog's caption; null for the first dialog of this thread
  void (*act)(HWND);       // the person's choices, once the dialog is painted
  const char* shot;        // screenshot file name or null
  int leaveId;             // the command that leaves it; 0: wait for the dialog's own ending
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
  EXPECT_EQ(RunScripted({"戦闘予測", ReadForecastMark, "play_forecast.bmp", 20001}, [&] { return Forecast(defender_, 4, 3); }),
            1);
  EXPECT_TRUE(g_script.seen);
  EXPECT_TRUE(IsReddish(g_markPixel)) << std::hex << g_markPixel << ": the attacker's first loss mark";
  EXPECT_EQ(RunScripted({"戦闘予測", nullptr, nullptr, 20002}, [&] { return Forecast(defender_, 4, 3); }), 0);
  EXPECT_EQ(RunScripted({"戦闘予測", nullptr, "play_forecast_site.bmp", 20001},
                        [&] { return Forecast(kNoIndex, 0, 0); }),
            1)
      << "an attack on a site without a unit";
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
  EXPECT_EQ(RunScripted({"条件設定", [](HWND d) { GetWindowRect(d, &g_conditionsRect); }, "conditions.bmp", IDCANCEL},
                        [&] { return RunGameConditionsDialog(frame, 1); }),
            0);
  EXPECT_TRUE(g_script.seen);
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
  Script ok = {"戦闘結果", nullptr, "play_result.bmp", 20001};
  ok.leaveStep = 2;
  EXPECT_EQ(RunScripted(ok, [&] { return ShowBattleResultDialog(nullptr, &record); }), IDOK);
  EXPECT_TRUE(EndedAtThePress()) << "OK";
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
  Script ok = {"相　場", nullptr, "play_market.bmp", 20001};
  ok.leaveStep = 2;
  EXPECT_EQ(RunScripted(ok, [] { return ShowPliceDialog(nullptr, 1); }), IDOK);
  EXPECT_TRUE(g_script.seen);
  EXPECT_TRUE(EndedAtThePress()) << "OK";
  EXPECT_EQ(GetMarketNoticesShown(), counted + 1);
  GetGameHeader()->turn = 1;
  EXPECT_EQ(RunScripted({"相　場", nullptr, nullptr, 20001}, [] { return ShowPliceDialog(nullptr, 1); }), 0);
  EXPECT_FALSE(g_script.seen);
  GetGameHeader()->turn = 3;
  EXPECT_EQ(ShowPliceDialog(nullptr, 2), 0) << "the computer's nation";
  EXPECT_EQ(GetMarketNoticesShown(), counted + 1) << "no notice shown, none counted";
}

TEST_F(PlayDialogsWin32Test, SurrenderIsAcceptedOrRefusedAndTheDemandShows) {
  EXPECT_EQ(RunScripted({"降　伏　宣　言", nullptr, "play_surrender.bmp", 20001}, [] { return Surrender(nullptr, 1, 2); }),
            IDOK);
  EXPECT_EQ(RunScripted({"降　伏　宣　言", nullptr, nullptr, 20002}, [] { return Surrender(nullptr, 1, 2); }), 0);
  EXPECT_EQ(RunScripted({"降　伏　勧　告", nullptr, "play_recommendation.bmp", 20001},
                        [] { return ShowSurrenderRecommendation(nullptr, 1); }),
            IDOK);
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
  EXPECT_EQ(RunScripted({nullptr, nullptr, "play_occupation.bmp", 0}, [&] { return Occuption(nullptr, &copy, site); },
                        &elapsed),
            0);
  EXPECT_TRUE(g_script.seen);
  // The occupation's own wait: the lower bound shows it, the upper one is loose for a loaded
  // machine (LoadedUpperBound).
  EXPECT_GE(elapsed, kOccupationMs - 200u);
  EXPECT_LT(elapsed, LoadedUpperBound(kOccupationMs));
  int fighter = FindWeapon(0, 0);
  ASSERT_GE(fighter, 0);
  int plane = Place(1, 1, fighter, 12, 12, "第２飛行隊");
  EXPECT_EQ(RunScripted({nullptr, nullptr, "play_fall.bmp", 0}, [&] { return ShowFallDialog(nullptr, plane, 1); },
                        &elapsed),
            0);
  EXPECT_GE(elapsed, 1400u);
  EXPECT_EQ(RunScripted({nullptr, nullptr, "play_ruin.bmp", 0}, [] { return ShowRuinDialog(nullptr, 2); }, &elapsed), 0);
  EXPECT_GE(elapsed, 1900u);
  LabelRecord* label = GetLabelTable() + 8;
  label->owner = 1;
  label->onMap = 1;
  label->x = 10;
  label->y = 10;
  EXPECT_EQ(RunScripted({"インフォメーション", nullptr, "play_breach.bmp", 0},
                        [] { return ShowLabelBreachNotice(nullptr, 8); }, &elapsed),
            1);
  EXPECT_GE(elapsed, 2900u);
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
                         "play_replenish.bmp", 20001},
                        [&] { return ShowReplenshDialog(nullptr, &request); }),
            IDOK);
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
  EXPECT_EQ(RunScripted({"搭載／着艦", ReadPlaceOnList, "play_placeon.bmp", 20001}, [] { return PlaceOn(nullptr); }),
            carrier);
  EXPECT_EQ(g_items, 1);
  EXPECT_EQ(g_okEnabled, 1);
  EXPECT_EQ(RunScripted({"搭載／着艦", nullptr, nullptr, 20002}, [] { return PlaceOn(nullptr); }), 255);
  GetSavedOriginCell()->party = kNoIndex;  // nothing to board: OK does nothing, the close box cancels
  EXPECT_EQ(RunScripted({"搭載／着艦", ReadPlaceOnList, nullptr, IDCANCEL}, [] { return PlaceOn(nullptr); }), 255);
  EXPECT_EQ(g_items, 0);
  EXPECT_EQ(g_okEnabled, 0);
}

TEST_F(PlayDialogsWin32Test, DetailsShowAndRenamingChangesTheName) {
  EXPECT_EQ(RunScripted({"部隊詳細情報", nullptr, "play_details.bmp", 20001},
                        [&] { return ShowPartyDetailsDialog(nullptr, attacker_); }),
            0);
  EXPECT_TRUE(g_script.seen);
  EXPECT_EQ(RunScripted({"部隊名変更", [](HWND d) { SetDlgItemTextA(d, 23000, "新しい名前"); }, "play_rename.bmp", 20001},
                        [&] { return ShowPartyNameConvDialog(nullptr, attacker_); }),
            IDOK);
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
  std::vector<COLORREF> before = ClientPixels(window);
  SaveWindowShot(window, ShotPath("play_nation_info.bmp"));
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
