// The presentation under Wine: the media device stays silent and never waits without sound
// hardware; the results dialog pages through to "終了", and waits for its key in auto-play; the
// battle animation runs its course and closes by itself, and a click closes it at once.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/battle_animation.h"
#include "dialogs/battle_animation_win32.h"
#include "dialogs/game_results.h"
#include "dialogs/game_results_win32.h"
#include "dialogs/unit_icons.h"
#include "display/map_graphics.h"
#include "game/battle.h"
#include "game/frame_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/parameter_files.h"
#include "game/settings.h"
#include "game/turn_driver.h"
#include "graphics/game_palette.h"
#include "graphics/message_boxes.h"
#include "graphics/music.h"
#include "graphics/music_win32.h"
#include "graphics/program_folder.h"
#include "graphics/sound_effects.h"
#include "network/play_mode.h"
#include "tests/win32/win_test_support.h"

namespace {

int Active() { return 1; }

// The sequencer devices this program holds open, as the system counts them.
int OpenSequencerCount() {
  char answer[32] = "";
  if (mciSendStringA("sysinfo sequencer quantity open", answer, sizeof answer, nullptr) != 0) return -1;
  return atoi(answer);
}

// What the timer-driven person does while a modal dialog runs.
struct Driver {
  std::vector<int> pages;  // the results' page at each click
  int clickAtState = -1;   // the animation: click once it reaches this state
  int statesSeen = 0;      // bit per RealFightState reached
  DWORD openedAt = 0;      // when the driver first saw the dialog
};
Driver g_driver;

VOID CALLBACK PressNext(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = GetGameEffectWindow();
  if (!dialog) return;
  if (PastWaitLimit(&g_driver.openedAt)) EndDialog(dialog, 99);  // do not hang
  g_driver.pages.push_back(GetGameEffectPage());
  UpdateWindow(dialog);
  if (GetGameEffectPage() == 0) SaveWindowShot(dialog, ShotPath("presentation-results-summary.bmp"));
  if (GetGameEffectPage() == 1) SaveWindowShot(dialog, ShotPath("presentation-results-graph.bmp"));
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kIdcNextPage, BN_CLICKED), 0);
}

VOID CALLBACK WatchFight(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = GetRealFightWindow();
  if (!dialog) return;
  if (PastWaitLimit(&g_driver.openedAt)) EndDialog(dialog, 99);  // do not hang
  const int state = GetRealFightState();
  if (state == kRealFightFinished && !(g_driver.statesSeen & 1 << kRealFightFinished))
    SaveWindowShot(dialog, ShotPath("presentation-battle.bmp"));
  g_driver.statesSeen |= 1 << (state & 15);
  if (state == g_driver.clickAtState) PostMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
}

class PresentationWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadBundledData(), 1);
    dist_ = CurrentFolder();
    LoadRealFightUnitIcons();
    ASSERT_EQ(LoadBundledMap("small.ozm"), 1);
    GameHeader* header = GetGameHeader();
    header->turn = 12;
    header->turnLimit = 20;
    header->nationInCharge = 2;
    for (int n = 1; n <= 2; n++) GetNation(n)->controller = n == 1 ? kControllerHuman : kControllerComputer;
    SetLocalGame(1);
    GetFrameHooks()->isMainFrameActive = Active;
    GetFrameHooks()->isAppActive = Active;
    g_driver = Driver();
    InstallPresentationHooks();
  }
  void TearDown() override {
    if (GetAutoPlayFlag()) ClearAutoPlayFlag();
    CloseMusic();
    SetMediaDeviceHooks(nullptr);
    SetFrameHooks(nullptr);
    FreeRealFightUnitIcons();
    FreeMapGraphics();
    SetProgramFolder(nullptr);
    FreeGameData();
  }
  int FindWeapon(int weaponClass) {
    for (int i = 0; i < kWeaponCount; i++)
      if (GetWeapon(i)->weaponClass == weaponClass && GetWeapon(i)->name[0]) return i;
    return -1;
  }
  int Place(int nation, int weapon, int x, int y) {
    const int index = (nation - 1) * kPartySlotsPerNation;
    PartyRecord* p = GetParty(index);
    SetFieldText(p->name, sizeof p->name, "戦車隊");
    p->weapon = (u8)weapon;
    p->strength = 10;
    p->x = (u8)x;
    p->y = (u8)y;
    return index;
  }
  BattleRecord Battle(int hitsOnDefender, int hitsOnAttacker) {
    const int tank = FindWeapon(6);
    EXPECT_GE(tank, 0);
    BattleRecord r = {};
    r.attacker = (u8)Place(1, tank, 10, 10);
    r.defender = (u8)Place(2, tank, 11, 10);
    r.attackerTerrain = GetHexCell(10, 10)->terrain;
    r.targetTerrain = GetHexCell(11, 10)->terrain;
    r.distance = 1;
    r.attackerFires = 1;
    r.attack.hits = (u16)hitsOnDefender;
    r.attack.position = (u16)(10 | 10 << 8);
    r.defence.hits = (u16)hitsOnAttacker;
    r.defence.position = (u16)(11 | 10 << 8);
    return r;
  }
  std::string dist_;
};

TEST_F(PresentationWin32Test, WithoutSoundHardwareTunesAndEffectsStaySilentAndNeverWait) {
  HWND window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  InitMusic(window);
  GetEnvironmentSettings()->musicSw = 1;
  GetEnvironmentSettings()->soundEffectSw = 1;
  const DWORD start = GetTickCount();
  MusicPlayTrack(0);
  MusicPlayTheme();
  RepeatMusic();
  PlayResultSound(1);
  PlayButtonSound();
  PlayBombSound();
  EXPECT_EQ(PlayWaveFile("C:\\no such folder\\none.wav", 0), 0);
  StopSound();
  // Wine's sequencer opens without MIDI hardware and "plays" in silence: the theme replaced the
  // anthem on the one device this program holds.
  EXPECT_EQ(GetMusicState()->track, kThemeTrack);
  EXPECT_EQ(GetMusicState()->playing, 1);
  EXPECT_EQ(IsSequencerOpen(), 1);
  EXPECT_EQ(OpenSequencerCount(), 1);
  MusicStop();
  // A call that waited for its tune would take half a minute and more (the shortest tune lasts
  // 29 s); one that does not wait takes a moment, a few seconds on a loaded machine.
  EXPECT_LT(GetTickCount() - start, 20000u);
  EXPECT_EQ(OpenSequencerCount(), 0) << "the stop closes the device";
  EXPECT_EQ(IsSequencerOpen(), 0);
  EXPECT_EQ(GetMusicState()->playing, 0);
  EXPECT_EQ(GetMusicState()->track, kThemeTrack) << "the stop keeps the selected track";
  CloseMusic();
  DestroyWindow(window);
}

TEST_F(PresentationWin32Test, ResultsPageThroughToTheEnd) {
  UINT_PTR timer = SetTimer(nullptr, 0, 100, PressNext);
  EXPECT_EQ(GameEffect(nullptr), 0);
  KillTimer(nullptr, timer);
  const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(g_driver.pages, expected);
  EXPECT_EQ(IsGameEffectShowing(), 0);
  EXPECT_EQ(GetGameEffectWindow(), nullptr);
}

// Whoever let the computer play reads the results when they come back: the dialog is still open
// well past the moment an auto-play close would have come (5 s), and Esc closes it.
DWORD g_resultsOpenedAt = 0;
int g_resultsOpenWhenKeyed = 0;
VOID CALLBACK PressEscapeLate(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = GetGameEffectWindow();
  if (!dialog) return;
  if (!g_resultsOpenedAt) g_resultsOpenedAt = GetTickCount();
  if (GetTickCount() - g_resultsOpenedAt > 5600 + kWaitLimitMs) EndDialog(dialog, 99);  // the key did nothing: do not hang
  if (GetTickCount() - g_resultsOpenedAt < 5600 || g_resultsOpenWhenKeyed) return;
  g_resultsOpenWhenKeyed = 1;
  HWND focus = GetFocus();
  PostMessageA(focus && IsChild(dialog, focus) ? focus : dialog, WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(PresentationWin32Test, ResultsWaitForTheirKeyInAutoPlay) {
  ToggleAutoPlay();
  ASSERT_EQ(GetAutoPlayFlag(), 1);
  g_resultsOpenedAt = 0;
  g_resultsOpenWhenKeyed = 0;
  UINT_PTR timer = SetTimer(nullptr, 0, 100, PressEscapeLate);
  EXPECT_EQ(GameEffect(nullptr), 0);
  KillTimer(nullptr, timer);
  EXPECT_EQ(g_resultsOpenWhenKeyed, 1) << "the results closed before the key";
  EXPECT_EQ(GetGameEffectWindow(), nullptr);
}

TEST_F(PresentationWin32Test, BattleAnimationRunsItsCourseAndClosesItself) {
  const BattleRecord record = Battle(3, 2);
  UINT_PTR timer = SetTimer(nullptr, 0, 50, WatchFight);
  const DWORD start = GetTickCount();
  EXPECT_EQ(ShowRealFight(nullptr, &record), 0);
  const DWORD elapsed = GetTickCount() - start;
  KillTimer(nullptr, timer);
  EXPECT_TRUE(g_driver.statesSeen & (1 << kRealFightDrawn));
  EXPECT_TRUE(g_driver.statesSeen & (1 << kRealFightFired));
  EXPECT_TRUE(g_driver.statesSeen & (1 << kRealFightFinished));
  EXPECT_EQ(GetRealFightClosingState(), kRealFightFinished) << "it closed by itself once the hits had played";
  // Its waits: the scene, the firing, and the hits stand their times (and a loaded machine's).
  EXPECT_GE(elapsed, (DWORD)(kRealFightFirstMs + 2 * kRealFightWaitMs) - 200);
  EXPECT_LT(elapsed, LoadedUpperBound(kRealFightFirstMs + 2 * kRealFightWaitMs));
  EXPECT_EQ(GetRealFightWindow(), nullptr);
}

TEST_F(PresentationWin32Test, AClickDuringTheFiringWaitClosesTheAnimation) {
  const BattleRecord record = Battle(3, 2);
  g_driver.clickAtState = kRealFightFired;
  UINT_PTR timer = SetTimer(nullptr, 0, 50, WatchFight);
  EXPECT_EQ(ShowRealFight(nullptr, &record), 0);
  KillTimer(nullptr, timer);
  // The click closed it while it stood in the wait after the firing sound: the wait's timer
  // never moved it on to the hits.
  EXPECT_TRUE(g_driver.statesSeen & (1 << kRealFightFired));
  EXPECT_EQ(GetRealFightClosingState(), kRealFightFired);
  EXPECT_FALSE(g_driver.statesSeen & (1 << kRealFightFinished));
}

TEST_F(PresentationWin32Test, BattleAnimationIsNotShownOverAnInactiveFrame) {
  const BattleRecord record = Battle(1, 1);
  GetFrameHooks()->isMainFrameActive = []() { return 0; };
  EXPECT_EQ(ShowRealFight(nullptr, &record), 0);
  GetFrameHooks()->isMainFrameActive = Active;
  GetFrameHooks()->isAppActive = []() { return 0; };
  EXPECT_EQ(ShowRealFight(nullptr, &record), 1);
  EXPECT_EQ(GetRealFightWindow(), nullptr);
}

}  // namespace
