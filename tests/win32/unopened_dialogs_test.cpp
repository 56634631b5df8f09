// The presentation pieces that no command reaches, under Wine: the opening with its logo movie
// (its picture moves; a click skips the movie, a key ends it at once, during the movie too), the
// older opening with event movie 21 (its picture moves too), the movie player without a movie, the battle
// animation's test dialog, the retirement table, the class-up notice, "陣営情報", the map's site
// table, the allocation dialog, the program's own save dialog and the campaign rank resource. Each dialog is driven by a timer as a person would drive
// it and photographed into the screenshot folder; a movie's dialog is started again when its movie
// ended by itself before it could be photographed or clicked.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/allocation_dialog.h"
#include "dialogs/allocation_dialog_win32.h"
#include "dialogs/battle_animation.h"
#include "dialogs/battle_animation_win32.h"
#include "dialogs/class_up_win32.h"
#include "dialogs/file_save_dialog.h"
#include "dialogs/file_save_dialog_win32.h"
#include "dialogs/game_results_win32.h"
#include "dialogs/opening_dialog_win32.h"
#include "dialogs/opening_sequence.h"
#include "dialogs/opening_sequence_win32.h"
#include "dialogs/production_dialog_win32.h"
#include "dialogs/real_fight_test.h"
#include "dialogs/real_fight_test_win32.h"
#include "dialogs/retirement_win32.h"
#include "dialogs/site_info_dialogs.h"
#include "dialogs/site_info_dialogs_win32.h"
#include "dialogs/unit_icons.h"
#include "display/map_graphics.h"
#include "game/campaign_ranks.h"
#include "game/frame_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/selection.h"
#include "game/turn_driver.h"
#include "game/settings.h"
#include "graphics/event_movies.h"
#include "graphics/message_boxes.h"
#include "graphics/music.h"
#include "graphics/program_folder.h"
#include "network/play_mode.h"
#include "support/movie_player_win32.h"
#include "tests/win32/dialog_script.h"
#include "tests/win32/win_test_support.h"

namespace {

int Active() { return 1; }

// What the timer-driven person saw.
struct Seen {
  int ticks = 0;
  int step = 0;           // the driver's own progress
  int movieOpen = 0;      // the movie was open while the dialog ran
  int moviePlaying = 0;
  int stateReached = -1;  // the opening's state when the key went
  int actedAt = 0;        // the tick at which the click or the key that ends the dialog went
  int shownFrame = -2;    // the movie's frame when the dialog was first seen shown (-2 not yet)
  int firstShotFrame = -1;  // the movie's frame at its first shot
  int retakes = 0;        // pairs of shots taken again because the screen did not show the movie
  std::string shotProblems;  // what CheckMovieShots found wrong with the last pair taken again
  int clickedAt = 0;      // the tick at which the click on the movie went
  int inconclusive = 0;   // this start tells nothing of the movie (kMovieGoneBeforeShots, ...)
  int endFrame = -1;      // the movie's frame when it was seen ended by itself
  DWORD since = 0;        // the hang guard's start
  int statesSeen = 0;     // the animation's states
  std::vector<int> order; // the retirement list's parties after a sort
  std::string text;       // a control's text
  int picture = 0;
  const char* shot = "class-up.bmp";  // where the class-up driver keeps its screenshot
  u8 weapon[2] = {0, 0};  // the test slots while the animation runs
  u8 strength[2] = {0, 0};
};
Seen g_seen;

// Paints the window and its controls now.
void PaintNow(HWND window) { RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); }

// Two shots of a window showing a movie in `movie` (window coordinates), taken a moment apart:
// the movie's pixels are there (almost none black), nothing is drawn around it, and the
// picture moved between the two. A message for every rule broken; "" when all hold.
std::string CheckMovieShots(const std::string& firstPath, const std::string& laterPath, RECT movie) {
  const Shot first = ReadShot(firstPath), later = ReadShot(laterPath);
  if (first.pixels.empty() || later.pixels.empty()) return "a movie shot is unreadable";
  if (first.width != later.width || first.height != later.height) return "the shots differ in size";
  if (movie.left < 0 || movie.top < 0 || movie.right > first.width || movie.bottom > first.height ||
      movie.right <= movie.left || movie.bottom <= movie.top)
    return "the movie lies outside the window";
  std::string problems;
  for (const Shot* shot : {&first, &later}) {
    int black = 0, around = 0, inside = 0;
    for (int y = 0; y < shot->height; y++)
      for (int x = 0; x < shot->width; x++) {
        const bool in = x >= movie.left && x < movie.right && y >= movie.top && y < movie.bottom;
        inside += in;
        if (in)
          black += shot->At(x, y) == 0;
        else
          around += shot->At(x, y) != 0;
      }
    if (black * 10 > inside) problems += " the movie is black in " + std::to_string(black) + " pixels;";
    if (around) problems += " " + std::to_string(around) + " pixels drawn around the movie;";
  }
  int changed = 0;
  for (int y = movie.top; y < movie.bottom; y++)
    for (int x = movie.left; x < movie.right; x++) changed += first.At(x, y) != later.At(x, y);
  if (changed < 100) problems += " the movie did not move (" + std::to_string(changed) + " pixels changed)";
  return problems;
}

// The class-up picture's deep blue field; little else in the notice is that colour.
int CountDeepBlue(const char* path) {
  return CountPixels(path, [](int r, int g, int b) { return b > 100 && r < 60 && g < 80; });
}
// What each shot shows more of than this when its picture is there: the class-up picture's deep
// blue field, the opening's title, the site table's text on its face.
constexpr int kClassUpPictureBlue = 240 * 120 / 5;
constexpr int kTitleNonBlack = 640 * 480 / 10;
constexpr int kSiteTableNonBlack = 1000;

// ---- drivers ----

// Two shots of a playing movie, as the movie's own frame counter says it has drawn over the
// shown dialog: the first once it has drawn a frame since the driver saw the dialog shown (a
// modal dialog shows once its queue runs empty, which may be after its movie began, and paints
// itself then), the later one four frames (a third of a second) on. Returns 1 once both are
// taken.
int ShootMovie(HWND dialog, const char* first, const char* later) {
  if (!IsWindowVisible(dialog)) return 0;
  const int frame = GetMovieFrame();
  if (g_seen.shownFrame == -2) {
    g_seen.shownFrame = frame;
    return 0;
  }
  if (g_seen.firstShotFrame < 0) {
    if (frame <= g_seen.shownFrame) return 0;
    g_seen.movieOpen = IsMovieOpen();
    g_seen.moviePlaying = IsMoviePlaying();
    SaveWindowShot(dialog, ShotPath(first));
    g_seen.firstShotFrame = frame;
    return 0;
  }
  if (frame < g_seen.firstShotFrame + 4) return 0;
  SaveWindowShot(dialog, ShotPath(later));
  return 1;
}

// Why a start of a movie's dialog tells nothing of the movie. A movie plays for seconds only (the
// logo movie five, movie 21 three); on a loaded machine its dialog may show, or the screen show
// its frames, only after it has ended by itself. Such a start is a race the machine lost, never a
// fault: the test starts the dialog again (kMovieStarts in all). Only the program's own word
// makes a start inconclusive (the opening's record of how its movie ended; for movie 21 the device
// stopped on the movie's last frame): a movie that never draws, or a click that does nothing,
// fails.
enum {
  kMovieDecided = 0,
  kMovieGoneBeforeShots = 1,  // it ended by itself before a pair of shots showed it
  kMovieGoneBeforeClick = 2,  // it ended by itself after the pair, before the click was taken
};
constexpr int kMovieStarts = 5;

// Retakes the pair of shots on the movie's next frames: the screen of a loaded machine may show
// the frames a moment after the counter names them.
void RetakeMovieShots(const std::string& problems) {
  g_seen.shotProblems = problems;
  g_seen.shownFrame = GetMovieFrame();
  g_seen.firstShotFrame = -1;
  ++g_seen.retakes;
}

// The pair of shots of a playing movie (ShootMovie), judged: 1 once a pair shows the movie, or
// once half the wait limit has gone (the test then judges the last pair); a pair the screen did
// not show is taken again on the movie's next frames while it plays.
int ShootMovieUntilShown(HWND dialog, const char* first, const char* later) {
  if (!ShootMovie(dialog, first, later)) return 0;
  const std::string problems = CheckMovieShots(ShotPath(first), ShotPath(later), GetMovieRect());
  if (problems.empty() || PastWaitLimit(&g_seen.since, kWaitLimitMs / 2)) return 1;
  RetakeMovieShots(problems);
  return 0;
}

// What the last start's shots of its movie came to, for a failure's message.
std::string MovieShotsTaken() {
  if (!g_seen.retakes)
    return g_seen.firstShotFrame < 0 ? "before a shot was taken" : "after the first shot of the pair";
  return "after " + std::to_string(g_seen.retakes) + (g_seen.retakes == 1 ? " pair" : " pairs") +
         " of shots the screen did not show, the last:" + g_seen.shotProblems;
}

// After the last start of a movie's dialog: records the starts and retakes it took; when even
// that start told nothing, fails with `why` (unless the test failed already), closes the test's
// music and frame, and returns true, the test ending there.
bool GaveUpOnTheMovie(int start, const std::string& why, HWND frame) {
  ::testing::Test::RecordProperty("starts", start);
  ::testing::Test::RecordProperty("retakes", g_seen.retakes);
  if (!g_seen.inconclusive) return false;
  if (!::testing::Test::HasFailure()) ADD_FAILURE() << "in each of " << start << " starts " << why << ", " << MovieShotsTaken();
  CloseMusic();
  DestroyWindow(frame);
  return true;
}

// The opening: photograph the movie (again while it plays, until a pair shows it), click it away,
// wait for the title to stand, photograph, press a key. When the movie ends by itself before a
// pair showed it, the start tells nothing: a key ends the opening, as a person would.
VOID CALLBACK DriveOpening(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = GetOpeningSequenceWindow();
  if (!dialog) return;
  ++g_seen.ticks;
  if (PastWaitLimit(&g_seen.since)) EndDialog(dialog, 99);  // never hang
  const OpeningState* state = GetOpeningSequenceState();
  if (g_seen.step == 0) {
    // Both shots are taken while the movie is open (its frame counter reads -1 once closed).
    if (ShootMovieUntilShown(dialog, "opening-movie-first.bmp", "opening-movie.bmp")) {
      g_seen.clickedAt = g_seen.ticks;
      PostMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
      g_seen.step = 1;
      return;
    }
    if (GetOpeningMovieEnd() == kMovieEndItself) {
      g_seen.inconclusive = kMovieGoneBeforeShots;
      g_seen.actedAt = g_seen.ticks;
      PostMessageA(dialog, WM_KEYDOWN, VK_SPACE, 0);
      g_seen.step = 3;
    }
    return;
  }
  if (g_seen.step == 1 && state->state >= 3) {
    SaveWindowShot(dialog, ShotPath("opening-title.bmp"));
    // On a loaded machine the screen may show the title a moment late: while it stands (state
    // 3), it is photographed again on the next ticks until it shows, within the wait limit.
    if (state->state == 3 && CountNonBlack(ShotPath("opening-title.bmp").c_str()) <= kTitleNonBlack &&
        !PastWaitLimit(&g_seen.since, kWaitLimitMs / 2))
      return;
    g_seen.stateReached = state->state;
    g_seen.actedAt = g_seen.ticks;
    PostMessageA(dialog, WM_KEYDOWN, VK_SPACE, 0);
    g_seen.step = 2;
  }
}

// The frames of the AVI movie at `path` as its main header ("avih") counts them; 0 when it cannot
// be read.
int CountAviFrames(const char* path) {
  FILE* in = fopen(path, "rb");
  if (!in) return 0;
  unsigned char head[512];
  const size_t n = fread(head, 1, sizeof head, in);
  fclose(in);
  if (n < 12 || memcmp(head, "RIFF", 4) != 0 || memcmp(head + 8, "AVI ", 4) != 0) return 0;
  // The main header's total frames lie 16 bytes into its data, after the chunk's tag and size.
  for (size_t at = 12; at + 8 + 20 <= n; at++)
    if (memcmp(head + at, "avih", 4) == 0) {
      const unsigned char* frames = head + at + 8 + 16;
      return (int)((uint32_t)frames[0] | (uint32_t)frames[1] << 8 | (uint32_t)frames[2] << 16 |
                   (uint32_t)frames[3] << 24);
    }
  return 0;
}
int g_oldMovieFrames = 0;  // movie 21's frames, from its file

// The older opening: movie 21 plays once (36 frames at 12 fps, three seconds) and its last frame
// stays until the click; the dialog ignores the movie's end. The pair of shots is taken again on
// later frames while the movie plays, until a pair shows it; then the click. The movie has ended
// by itself when the device no longer plays it and its counter stands on its last frame: a start
// whose pair the screen had not shown by then tells nothing, and the last frame is clicked away
// as a person would. A movie that stopped anywhere else, or closed, is a fault: the driver waits
// for its guard, and the test fails.
VOID CALLBACK DriveOldOpening(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = GetOpeningDialogWindow();
  if (!dialog) return;
  ++g_seen.ticks;
  if (PastWaitLimit(&g_seen.since)) EndDialog(dialog, 99);  // never hang
  if (g_seen.step != 0) return;
  if (ShootMovieUntilShown(dialog, "old-opening-first.bmp", "old-opening.bmp")) {
    g_seen.actedAt = g_seen.ticks;
    PostMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    g_seen.step = 1;
    return;
  }
  const int frame = GetMovieFrame();
  if (IsWindowVisible(dialog) && IsMovieOpen() && HasMovieStopped() && g_oldMovieFrames > 0 &&
      frame >= g_oldMovieFrames - 1) {
    g_seen.inconclusive = kMovieGoneBeforeShots;
    g_seen.endFrame = frame;
    g_seen.actedAt = g_seen.ticks;
    PostMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    g_seen.step = 2;
  }
}

// The test dialog: type a battle, play it, watch the slots while it runs, click it away, close.
VOID CALLBACK DriveFightTest(HWND, UINT, UINT_PTR, DWORD) {
  if (PastWaitLimit(&g_seen.since)) {  // never hang
    if (HWND fight = GetRealFightWindow()) EndDialog(fight, 99);
    if (HWND test = GetRealFightTestWindow()) EndDialog(test, 99);
    return;
  }
  if (HWND fight = GetRealFightWindow()) {
    const int state = GetRealFightState();
    g_seen.statesSeen |= 1 << (state & 15);
    g_seen.weapon[0] = GetParty(kRealFightTestAttackerSlot)->weapon;
    g_seen.weapon[1] = GetParty(kRealFightTestDefenderSlot)->weapon;
    g_seen.strength[0] = GetParty(kRealFightTestAttackerSlot)->strength;
    g_seen.strength[1] = GetParty(kRealFightTestDefenderSlot)->strength;
    if (state == kRealFightFired && !(g_seen.step & 4)) {
      SaveWindowShot(fight, ShotPath("real-fight-test-battle.bmp"));
      g_seen.step |= 4;
      PostMessageA(fight, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    }
    return;
  }
  HWND test = GetRealFightTestWindow();
  if (!test) return;
  if (!(g_seen.step & 1)) {
    SetDlgItemInt(test, kIdcTestAttackerWeapon, 3, FALSE);
    SetDlgItemInt(test, kIdcTestAttackerPlanes, 8, FALSE);
    SetDlgItemInt(test, kIdcTestAttackerLosses, 2, FALSE);
    SetDlgItemInt(test, kIdcTestDefenderWeapon, 4, FALSE);
    SetDlgItemInt(test, kIdcTestDefenderPlanes, 6, FALSE);
    SetDlgItemInt(test, kIdcTestDefenderLosses, 5, FALSE);
    char text[80] = "";
    GetDlgItemTextA(test, kIdcTestWeaponNames, text, sizeof text);
    g_seen.text = text;
    PaintNow(test);
    SaveWindowShot(test, ShotPath("real-fight-test.bmp"));
    g_seen.step |= 1;
    PostMessageA(test, WM_COMMAND, IDOK, 0);
  } else if ((g_seen.step & 4) && !(g_seen.step & 8)) {
    g_seen.step |= 8;
    PostMessageA(test, WM_COMMAND, IDCANCEL, 0);
  }
}

// The drivers below act once their dialog is shown: a modal dialog shows only once its queue
// runs empty, which on a loaded machine may be some ticks after it was made.
VOID CALLBACK DriveRetirement(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = GetRetirementWindow();
  if (!dialog) return;
  if (PastWaitLimit(&g_seen.since)) EndDialog(dialog, -1);  // never hang
  if (!IsWindowVisible(dialog)) return;
  ++g_seen.ticks;
  HWND list = GetDlgItem(dialog, kIdcRetireList);
  if (g_seen.step == 0) {
    // "機数": most planes first.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kIdcRetireFirstColumn + 4, BN_CLICKED), 0);
    g_seen.step = 1;
  } else if (g_seen.step == 1) {
    const int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++) g_seen.order.push_back((int)SendMessageA(list, LB_GETITEMDATA, (WPARAM)i, 0));
    SendMessageA(list, LB_SETSEL, TRUE, 0);
    SendMessageA(list, LB_SETSEL, TRUE, 2);
    PaintNow(dialog);
    SaveWindowShot(dialog, ShotPath("retirement.bmp"));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    g_seen.step = 2;
  }
}

// The class-up notice: read its line, then photograph it and press OK. A notice with its picture
// is photographed again on the next ticks until the picture shows, within the wait limit: on a
// loaded machine the screen may show the paint a moment late.
VOID CALLBACK DriveClassUp(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = GetClassUpWindow();
  if (!dialog) return;
  if (PastWaitLimit(&g_seen.since)) EndDialog(dialog, -1);  // never hang
  if (!IsWindowVisible(dialog) || g_seen.step) return;
  ++g_seen.ticks;
  if (g_seen.ticks < 2) return;
  if (g_seen.ticks == 2) {
    char text[80] = "";
    GetDlgItemTextA(dialog, kIdcClassUpLine, text, sizeof text);
    g_seen.text = text;
    g_seen.picture = ClassUpHasPicture();
  }
  PaintNow(dialog);
  SaveWindowShot(dialog, ShotPath(g_seen.shot));
  if (g_seen.picture && CountDeepBlue(ShotPath(g_seen.shot).c_str()) <= kClassUpPictureBlue &&
      !PastWaitLimit(&g_seen.since, kWaitLimitMs / 2))
    return;
  g_seen.step = 1;
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

VOID CALLBACK DriveSiteTable(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = GetMapSiteCountWindow();
  if (!dialog) return;
  if (PastWaitLimit(&g_seen.since)) EndDialog(dialog, -1);  // never hang
  if (!IsWindowVisible(dialog)) return;
  if (g_seen.step) return;
  ++g_seen.ticks;
  if (g_seen.ticks < 2) return;
  // Photographed again on the next ticks until the table shows (a loaded machine's screen may
  // show the paint a moment late), within the wait limit.
  PaintNow(dialog);
  SaveWindowShot(dialog, ShotPath("map-site-count.bmp"));
  if (CountNonBlack(ShotPath("map-site-count.bmp").c_str()) <= kSiteTableNonBlack &&
      !PastWaitLimit(&g_seen.since, kWaitLimitMs / 2))
    return;
  g_seen.step = 1;
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

// ---- the fixture: the bundled data and map, BLUE a person, RED the computer ----

class UnopenedDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadBundledData(), 1);
    ASSERT_EQ(ReadSettings(), 1) << "the dist folder's settings name it as the base folder";
    LoadSmallUnitIcons();
    LoadRealFightUnitIcons();
    ASSERT_EQ(LoadBundledMap("small.ozm"), 1);
    GetGameHeader()->turn = 5;
    GetGameHeader()->nationInCharge = 1;
    for (int n = 1; n <= 2; n++) GetNation(n)->controller = n == 1 ? kControllerHuman : kControllerComputer;
    SetLocalGame(1);
    GetFrameHooks()->isMainFrameActive = Active;
    GetFrameHooks()->isAppActive = Active;
    InstallPresentationHooks();
    ClearRecordedMessageBoxes();
    g_seen = Seen();
  }
  void TearDown() override {
    CloseMusic();
    SetFrameHooks(nullptr);
    FreeRealFightUnitIcons();
    FreeSmallUnitIcons();
    FreeMapGraphics();
    SetProgramFolder(nullptr);
    FreeGameData();
  }
  // Puts a unit of `weapon` with `strength` planes into party slot `index` at (x, y).
  void Place(int index, int weapon, int strength, int x, int y) {
    PartyRecord* p = GetParty(index);
    WipePartyRecord(index);
    char name[17];
    snprintf(name, sizeof name, "第%d部隊", index + 1);
    SetFieldText(p->name, sizeof p->name, name);
    p->weapon = (u8)weapon;
    p->strength = (u8)strength;
    p->x = (u8)x;
    p->y = (u8)y;
    p->morale = 20;
    p->experience = (u8)(strength * 10);
    GetHexCell(x, y)->party = (u8)index;
  }
};

// ---- the opening ----

TEST_F(UnopenedDialogsTest, OpeningPlaysItsMovieAClickSkipsToThePicturesAndAKeyEndsIt) {
  HWND frame = CreateWindowA("STATIC", "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  InitMusic(frame);
  GetEnvironmentSettings()->scrollWidth = 34;  // as the main frame sets it for the opening
  // The opening is started again while its movie ends by itself before it was photographed or
  // clicked (the driver's kMovieGone... reasons); the first start that tells is judged.
  int start = 1;
  for (;; start++) {
    g_seen = Seen();
    for (const char* name : {"opening-movie-first.bmp", "opening-movie.bmp", "opening-title.bmp"})
      DeleteFileA(ShotPath(name).c_str());  // a shot not taken is never an earlier start's
    UINT_PTR timer = SetTimer(nullptr, 0, 50, DriveOpening);
    EXPECT_EQ(ShowOpeningSequence(frame), 1);
    KillTimer(nullptr, timer);
    // The click went after the pair, and the program says the movie had ended by itself before
    // it: the click then fell on the pictures and ended the opening at once.
    if (g_seen.step == 1 && GetOpeningMovieEnd() == kMovieEndItself && GetOpeningMovieClicks() == 0 &&
        g_seen.ticks - g_seen.clickedAt <= 1)
      g_seen.inconclusive = kMovieGoneBeforeClick;
    if (!g_seen.inconclusive) break;
    // A start that tells nothing of the movie still ends as the opening ends: the key at once,
    // or the click on the pictures; no box.
    EXPECT_LE(g_seen.ticks - (g_seen.inconclusive == kMovieGoneBeforeShots ? g_seen.actedAt : g_seen.clickedAt), 1)
        << "start " << start << ": the opening went on after the key or the click that ended it";
    EXPECT_EQ(GetOpeningSequenceWindow(), nullptr);
    EXPECT_EQ(IsMovieOpen(), 0);
    EXPECT_TRUE(GetRecordedMessageBoxes().empty());
    if (HasFailure() || start == kMovieStarts) break;
  }
  if (GaveUpOnTheMovie(start, "the logo movie ended by itself before it could be photographed or clicked; in the last before it was " +
                                  std::string(g_seen.inconclusive == kMovieGoneBeforeShots ? "photographed" : "clicked"),
                       frame))
    return;
  EXPECT_EQ(g_seen.movieOpen, 1) << "the logo movie opened under the video device";
  EXPECT_EQ(g_seen.moviePlaying, 1);
  EXPECT_EQ(g_seen.step, 2) << "the title came after the click";
  EXPECT_GE(g_seen.stateReached, 3);
  // The program's own record: the click closed the movie (it had not ended by itself first).
  EXPECT_EQ(GetOpeningMovieEnd(), kMovieEndClick);
  EXPECT_EQ(GetOpeningMovieClicks(), 1);
  // The key goes before the driver's next tick (a posted message comes before a timer's): the
  // opening that ends at once sees no tick after it; one that let the key pass would stand on
  // its last picture until the driver's guard.
  EXPECT_LE(g_seen.ticks - g_seen.actedAt, 1) << "a key ends the opening at once";
  EXPECT_EQ(GetOpeningSequenceWindow(), nullptr);
  EXPECT_EQ(IsMovieOpen(), 0);
  EXPECT_EQ(GetOpeningPictures()->back, nullptr) << "the pictures are freed";
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
  EXPECT_GT(CountNonBlack(ShotPath("opening-title.bmp").c_str()), kTitleNonBlack) << "the title screen is not black";
  // The logo movie, 320 x 240 in the middle of the black opening, played: its picture moved.
  const RECT movie = GetMovieRect();
  EXPECT_EQ(movie.right - movie.left, 320);
  EXPECT_EQ(movie.bottom - movie.top, 240);
  EXPECT_EQ(CheckMovieShots(ShotPath("opening-movie-first.bmp"), ShotPath("opening-movie.bmp"), movie), "")
      << "after " << g_seen.retakes << " pairs of shots taken again, in start " << start;
  CloseMusic();
  DestroyWindow(frame);
}

// The movie's end notice is lost (a hook swallows it): the opening still leaves the movie by
// itself, soon after the movie's own length, and goes on to its pictures without a key or a
// click, as it does when the notice comes.
HHOOK g_swallowHook = nullptr;
LRESULT CALLBACK SwallowMovieEnd(int code, WPARAM wParam, LPARAM lParam) {
  MSG* msg = reinterpret_cast<MSG*>(lParam);
  if (code >= 0 && msg->message == MM_MCINOTIFY && msg->hwnd && msg->hwnd == GetOpeningSequenceWindow())
    msg->message = WM_NULL;
  return CallNextHookEx(g_swallowHook, code, wParam, lParam);
}
struct LeftAlone {
  DWORD start = 0, movieGone = 0, pastLogo = 0, lastLook = 0;
  int movieSeen = 0;
};
LeftAlone g_alone;
VOID CALLBACK WatchOpeningAlone(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = GetOpeningSequenceWindow();
  if (!dialog) return;
  const DWORD now = GetTickCount();
  if (!g_alone.start) g_alone.start = now;
  g_alone.lastLook = now;
  if (IsMovieOpen()) g_alone.movieSeen = 1;
  else if (g_alone.movieSeen && !g_alone.movieGone) g_alone.movieGone = now;
  if (!g_alone.pastLogo && !IsMovieOpen() && GetOpeningSequenceState()->state >= 3) {
    g_alone.pastLogo = now;
    PostMessageA(dialog, WM_KEYDOWN, VK_SPACE, 0);
  }
  if (now - g_alone.start > kWaitLimitMs) EndDialog(dialog, 99);  // never hang
}
TEST_F(UnopenedDialogsTest, OpeningLeavesItsMovieWhenItsEndNoticeIsLost) {
  HWND frame = CreateWindowA("STATIC", "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  InitMusic(frame);
  GetEnvironmentSettings()->scrollWidth = 34;
  g_alone = LeftAlone();
  g_swallowHook = SetWindowsHookExA(WH_GETMESSAGE, SwallowMovieEnd, nullptr, GetCurrentThreadId());
  ASSERT_NE(g_swallowHook, nullptr);
  UINT_PTR timer = SetTimer(nullptr, 0, 50, WatchOpeningAlone);
  EXPECT_EQ(ShowOpeningSequence(frame), 1);
  const DWORD ended = GetTickCount();
  KillTimer(nullptr, timer);
  UnhookWindowsHookEx(g_swallowHook);
  EXPECT_EQ(g_alone.movieSeen, 1);
  // What ended the opening tells a key or a closed window that came from elsewhere from a movie
  // that never ended.
  ASSERT_NE(g_alone.movieGone, 0u) << "the opening stood on its movie: the movie's end " << GetOpeningMovieEnd()
                                   << ", its clicks " << GetOpeningMovieClicks() << ", the last look "
                                   << g_alone.lastLook - g_alone.start << " ms and the opening's end "
                                   << ended - g_alone.start << " ms after the first, the state "
                                   << GetOpeningSequenceState()->state;
  EXPECT_EQ(GetOpeningMovieEnd(), kMovieEndItself) << "the watch ended the movie";
  EXPECT_EQ(GetOpeningMovieClicks(), 0);
  // The times are the opening's own, loose for a loaded machine (win_test_support.h).
  EXPECT_LT(g_alone.movieGone - g_alone.start, LoadedUpperBound(5000 + 2000)) << "a five-second movie, two seconds' grace";
  ASSERT_NE(g_alone.pastLogo, 0u) << "the pictures did not pass the first logo";
  EXPECT_LT(g_alone.pastLogo - g_alone.movieGone, LoadedUpperBound(3500)) << "the first logo's three and a half seconds";
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
  CloseMusic();
  DestroyWindow(frame);
}

// A key while the movie plays ends the whole opening at once, the movie with it.
VOID CALLBACK PressKeyDuringMovie(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = GetOpeningSequenceWindow();
  if (!dialog) return;
  ++g_seen.ticks;
  if (PastWaitLimit(&g_seen.since)) EndDialog(dialog, 99);  // never hang
  if (g_seen.step == 0 && IsWindowVisible(dialog) && IsMovieOpen() && GetMovieFrame() > 0) {
    g_seen.movieOpen = 1;
    g_seen.actedAt = g_seen.ticks;
    PostMessageA(dialog, WM_KEYDOWN, VK_SPACE, 0);
    g_seen.step = 1;
  }
}
TEST_F(UnopenedDialogsTest, AKeyDuringTheMovieEndsTheOpening) {
  HWND frame = CreateWindowA("STATIC", "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  InitMusic(frame);
  GetEnvironmentSettings()->scrollWidth = 34;
  UINT_PTR timer = SetTimer(nullptr, 0, 50, PressKeyDuringMovie);
  EXPECT_EQ(ShowOpeningSequence(frame), 1);
  KillTimer(nullptr, timer);
  EXPECT_EQ(g_seen.step, 1) << "the movie never drew a frame";
  // A posted key comes before the driver's next tick: an opening that let it pass would go on.
  EXPECT_LE(g_seen.ticks - g_seen.actedAt, 1) << "a key ends the opening at once";
  EXPECT_EQ(GetOpeningMovieEnd(), kMovieEndKey);
  EXPECT_EQ(GetOpeningMovieClicks(), 0);
  EXPECT_EQ(GetOpeningSequenceWindow(), nullptr);
  EXPECT_EQ(IsMovieOpen(), 0);
  EXPECT_EQ(GetOpeningPictures()->back, nullptr);
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
  CloseMusic();
  DestroyWindow(frame);
}

// A damaged first picture: the opening is skipped as without its folder, and no box shows (the
// main frame does not exist yet to own one).
VOID CALLBACK EndAnyOpening(HWND, UINT, UINT_PTR, DWORD) {
  if (HWND dialog = GetOpeningSequenceWindow()) {
    g_seen.step = 1;
    EndDialog(dialog, 99);
  }
}
TEST_F(UnopenedDialogsTest, ADamagedFirstPictureSkipsTheOpeningWithoutABox) {
  char temp[MAX_PATH];
  ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);
  const std::string folder = std::string(temp) + "tav-damaged-opening\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  CreateDirectoryA((folder + "oz2open").c_str(), nullptr);
  ASSERT_TRUE(CopyFileA((CurrentFolder() + "\\terares.bmp").c_str(), (folder + "terares.bmp").c_str(), FALSE));
  FILE* out = fopen((folder + "oz2open\\logo_00.bmp").c_str(), "wb");
  ASSERT_NE(out, nullptr);
  fputs("BM a picture cut short", out);
  fclose(out);
  ASSERT_EQ(SetProgramFolder(folder.c_str()), 1);
  HWND frame = CreateWindowA("STATIC", "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  UINT_PTR timer = SetTimer(nullptr, 0, 50, EndAnyOpening);
  EXPECT_EQ(ShowOpeningSequence(frame), 1);
  KillTimer(nullptr, timer);
  // Shown, the opening would have stood until the timer's first tick ended it.
  EXPECT_EQ(g_seen.step, 0) << "the opening showed";
  EXPECT_TRUE(GetRecordedMessageBoxes().empty()) << GetRecordedMessageBoxes().size() << " boxes, the first \""
                                                 << (GetRecordedMessageBoxes().empty() ? "" : GetRecordedMessageBoxes()[0].text) << "\"";
  EXPECT_EQ(GetOpeningPictures()->back, nullptr);
  DestroyWindow(frame);
  DeleteFileA((folder + "oz2open\\logo_00.bmp").c_str());
  DeleteFileA((folder + "terares.bmp").c_str());
  RemoveDirectoryA((folder + "oz2open").c_str());
  RemoveDirectoryA(folder.c_str());
}

TEST_F(UnopenedDialogsTest, OlderOpeningPlaysEventMovie21UntilAClick) {
  HWND frame = CreateWindowA("STATIC", "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  InitMusic(frame);
  char path[MAX_PATH];
  ASSERT_NE(GetEventMoviePath(kEventMovieOpening, path, sizeof path), nullptr);
  g_oldMovieFrames = CountAviFrames(path);
  ASSERT_GT(g_oldMovieFrames, 4) << path << " is no movie of more than the pair's four frames";
  // The dialog is started again while the movie ends by itself before a pair of shots showed it;
  // the first start that tells is judged.
  int start = 1;
  for (;; start++) {
    g_seen = Seen();
    for (const char* name : {"old-opening-first.bmp", "old-opening.bmp"}) DeleteFileA(ShotPath(name).c_str());
    UINT_PTR timer = SetTimer(nullptr, 0, 100, DriveOldOpening);
    EXPECT_EQ(ShowOpeningDialog(frame), 1);
    KillTimer(nullptr, timer);
    if (!g_seen.inconclusive) break;
    // A start that tells nothing of the movie still shows the dialog standing on the movie's last
    // frame, open, until the click, which ends it at once.
    EXPECT_LE(g_seen.ticks - g_seen.actedAt, 1) << "start " << start << ": the click on the last frame did not end the dialog";
    EXPECT_EQ(IsMovieOpen(), 0);
    EXPECT_TRUE(GetRecordedMessageBoxes().empty());
    if (HasFailure() || start == kMovieStarts) break;
  }
  if (GaveUpOnTheMovie(start, "movie 21 ended by itself before it could be photographed; in the last on frame " +
                                  std::to_string(g_seen.endFrame) + " of " + std::to_string(g_oldMovieFrames),
                       frame))
    return;
  EXPECT_EQ(g_seen.movieOpen, 1);
  EXPECT_EQ(g_seen.moviePlaying, 1);
  EXPECT_EQ(g_seen.step, 1) << "the movie drew its frames";
  EXPECT_LE(g_seen.ticks - g_seen.actedAt, 1) << "the click ended it";
  EXPECT_EQ(IsMovieOpen(), 0);
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
  EXPECT_GT(CountNonBlack(ShotPath("old-opening.bmp").c_str()), 320 * 240 / 4) << "the movie shows";
  EXPECT_EQ(CheckMovieShots(ShotPath("old-opening-first.bmp"), ShotPath("old-opening.bmp"), GetMovieRect()), "")
      << "after " << g_seen.retakes << " pairs of shots taken again, in start " << start;
  CloseMusic();
  DestroyWindow(frame);
}

// Play and step without a movie reach no device and never report a playing movie.
TEST_F(UnopenedDialogsTest, MoviePlayerWithoutAMovieDoesNothing) {
  CloseMovie(nullptr);
  ToggleMoviePlay(nullptr, 1);
  EXPECT_EQ(IsMoviePlaying(), 0);
  ToggleMoviePlay(nullptr, 2);
  EXPECT_EQ(IsMoviePlaying(), 0);
  StepMovieFrame(nullptr, 5);
  EXPECT_EQ(IsMoviePlaying(), 0);
  EXPECT_EQ(IsMovieOpen(), 0);
}

// ---- the battle animation's test ----

TEST_F(UnopenedDialogsTest, FightTestPlaysTheTypedBattleAndGivesTheSlotsBack) {
  Place(kRealFightTestAttackerSlot, 10, 7, 10, 10);
  Place(kRealFightTestDefenderSlot, 11, 9, 12, 10);
  const PartyRecord before[2] = {*GetParty(kRealFightTestAttackerSlot), *GetParty(kRealFightTestDefenderSlot)};
  UINT_PTR timer = SetTimer(nullptr, 0, 50, DriveFightTest);
  ShowRealFightTestDialog(nullptr);
  KillTimer(nullptr, timer);
  EXPECT_TRUE(g_seen.statesSeen & (1 << kRealFightDrawn)) << "the animation ran";
  EXPECT_EQ(g_seen.weapon[0], 3);
  EXPECT_EQ(g_seen.weapon[1], 4);
  EXPECT_EQ(g_seen.strength[0], 8);
  EXPECT_EQ(g_seen.strength[1], 6);
  char names[2][17];
  CopyFieldText(names[0], GetWeapon(3)->name, 16);
  CopyFieldText(names[1], GetWeapon(4)->name, 16);
  EXPECT_NE(g_seen.text.find(names[0]), std::string::npos) << g_seen.text;
  EXPECT_NE(g_seen.text.find(names[1]), std::string::npos) << g_seen.text;
  EXPECT_EQ(memcmp(GetParty(kRealFightTestAttackerSlot), &before[0], sizeof(PartyRecord)), 0);
  EXPECT_EQ(memcmp(GetParty(kRealFightTestDefenderSlot), &before[1], sizeof(PartyRecord)), 0);
  EXPECT_EQ(GetRealFightTestWindow(), nullptr);
}

// ---- the retirement table ----

TEST_F(UnopenedDialogsTest, RetirementSortsByPlanesAndRetiresTheChosenUnits) {
  Place(0, 10, 4, 10, 10);
  Place(1, 11, 9, 11, 10);
  Place(2, 12, 6, 12, 10);
  Place(40, 10, 5, 20, 20);  // RED's: not listed
  const s32 funds = GetNation(1)->funds;
  UINT_PTR timer = SetTimer(nullptr, 0, 50, DriveRetirement);
  EXPECT_EQ(ShowRetirementDialog(nullptr, 1), 2);
  KillTimer(nullptr, timer);
  EXPECT_EQ(g_seen.order, std::vector<int>({1, 2, 0})) << "most planes first";
  // The first and third rows: parties 1 and 0.
  EXPECT_EQ(GetParty(1)->weapon, kNoIndex);
  EXPECT_EQ(GetParty(0)->weapon, kNoIndex);
  EXPECT_EQ(GetParty(2)->weapon, 12);
  EXPECT_EQ(GetHexCell(10, 10)->party, kNoIndex);
  EXPECT_EQ(GetHexCell(11, 10)->party, kNoIndex);
  EXPECT_EQ(GetHexCell(12, 10)->party, 2);
  EXPECT_EQ(GetParty(40)->weapon, 10);
  EXPECT_EQ((long)GetNation(1)->funds, (long)funds) << "nothing is paid back";
}

// ---- the class-up notice ----

TEST_F(UnopenedDialogsTest, ClassUpShowsItsPictureAndTheUnit) {
  Place(5, 10, 10, 10, 10);
  UINT_PTR timer = SetTimer(nullptr, 0, 50, DriveClassUp);
  EXPECT_EQ(ShowClassUpDialog(nullptr, 5), 0);
  KillTimer(nullptr, timer);
  EXPECT_EQ(g_seen.picture, 1);
  EXPECT_EQ(g_seen.text.find("第6部隊"), 0u) << g_seen.text;
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
  EXPECT_GT(CountDeepBlue(ShotPath("class-up.bmp").c_str()), kClassUpPictureBlue) << "the picture shows";
}

TEST_F(UnopenedDialogsTest, ClassUpWithoutItsPictureWarnsAndStillShows) {
  Place(5, 10, 10, 10, 10);
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  SetProgramFolder(dir);  // no "bmp\classup.bmp" there
  g_seen.shot = "class-up-no-picture.bmp";
  UINT_PTR timer = SetTimer(nullptr, 0, 50, DriveClassUp);
  ShowClassUpDialog(nullptr, 5);
  KillTimer(nullptr, timer);
  EXPECT_EQ(g_seen.picture, 0);
  EXPECT_EQ(g_seen.ticks >= 2, true) << "the notice showed";
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text.find("CLASSUPBMP"), 0u);
  // Only the caption's few blue pixels: the frame stays black.
  EXPECT_LT(CountDeepBlue(ShotPath("class-up-no-picture.bmp").c_str()), 1000) << "an empty black frame";
}

// ---- 陣営情報 and the site table ----

TEST_F(UnopenedDialogsTest, StateInfoOpensOnceAndShowsTheNation) {
  HWND dialog = StateInfo(nullptr, 1);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(StateInfo(nullptr, 2), nullptr) << "a second opening is refused";
  Pump();
  PaintNow(dialog);
  Pump();
  char caption[64];
  GetWindowTextA(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "陣営情報");
  // The window manager's word on the window's size comes a moment after the window shows; on a
  // loaded machine it once gave another size for a while: the size is the dialog's own once the
  // word has come.
  RECT client = {};
  PumpUntil([&] {
    GetClientRect(dialog, &client);
    return client.right == kStateInfoClientWidth && client.bottom == kStateInfoClientHeight;
  });
  EXPECT_EQ(client.right, kStateInfoClientWidth);
  EXPECT_EQ(client.bottom, kStateInfoClientHeight);
  SaveWindowShot(dialog, ShotPath("state-info.bmp"));
  // The capital's picture stands at (23, 84): not the dialog's grey.
  HDC dc = GetDC(dialog);
  int coloured = 0;
  for (int x = 23; x < 55; x++) {
    const COLORREF c = GetPixel(dc, x, 100);
    coloured += c != GetSysColor(COLOR_BTNFACE);
  }
  ReleaseDC(dialog, dc);
  EXPECT_GT(coloured, 10);
  SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(GetStateInfoWindow(), nullptr);
  HWND again = StateInfo(nullptr, 2);
  EXPECT_NE(again, nullptr) << "once closed it opens again";
  if (again) DestroyWindow(again);
}

TEST_F(UnopenedDialogsTest, SiteTableShowsTheMapsSites) {
  MapSiteCounts counts;
  CountMapSitesByKind(&counts);
  ASSERT_GT(counts.count[kMapSiteCountTotalRow][kMapSiteCountTotalColumn], 0) << "the map has sites";
  UINT_PTR timer = SetTimer(nullptr, 0, 50, DriveSiteTable);
  ShowMapSiteCountDialog(nullptr);
  KillTimer(nullptr, timer);
  EXPECT_GE(g_seen.ticks, 2);
  EXPECT_EQ(GetMapSiteCountWindow(), nullptr);
  EXPECT_GT(CountNonBlack(ShotPath("map-site-count.bmp").c_str()), kSiteTableNonBlack);
}

// ---- the allocation dialog ----

// BLUE's army base with one unit stored and three units waiting for allocation: two are
// chosen, one is taken back, OK places the other.
TEST_F(UnopenedDialogsTest, AllocationPlacesTheChosenWaitingUnitsInTheSite) {
  int site = -1;
  for (int i = 0; i < kSiteCount && site < 0; i++)
    if (GetSite(i)->kind == kSiteArmyBase && GetSite(i)->owner == 1) site = i;
  ASSERT_GE(site, 0);
  SiteRecord* base = GetSite(site);
  base->capacity = 4;
  memset(base->stored, kNoIndex, sizeof base->stored);
  Place(0, 10, 10, 0, 0);
  GetHexCell(0, 0)->party = kNoIndex;
  GetParty(0)->x = base->x;
  GetParty(0)->y = base->y;
  GetParty(0)->flags = kPartyStored;
  base->stored[0] = 0;
  for (int slot = 1; slot <= 3; slot++) {
    PartyRecord* p = GetParty(slot);
    WipePartyRecord(slot);
    char name[17];
    snprintf(name, sizeof name, "予備%d", slot);
    SetFieldText(p->name, sizeof p->name, name);
    p->weapon = (u8)(10 + slot);
    p->strength = 10;
    p->experience = (u8)(slot * 11);
    p->x = p->y = kNoIndex;
    p->flags = kPartyFlag2;
  }
  GetGameHeader()->phase = kPhaseProduction;
  GetGameHeader()->started = 1;
  SetGameRunState(2);
  SelectHex(base->x, base->y, 0);
  ASSERT_EQ(GetSelectedSiteIndex(), site);
  const s32 funds = GetNation(1)->funds;
  std::string title, note, figure, count, firstLine;
  int offered = -1, offeredAfter = -1, stockAfter = -1, addEnabled = -1;
  auto command = [](HWND dialog, int id, int code) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)GetDlgItem(dialog, id));
  };
  auto text = [](HWND dialog, int id) {
    char buffer[80] = "";
    GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
    return std::string(buffer);
  };
  const int result = dialogscript::Play(
      {[&](HWND dialog) {
         char caption[64] = "";
         GetWindowTextA(dialog, caption, sizeof caption);
         title = caption;
         note = text(dialog, kIdcAllocateNote);
         figure = text(dialog, kIdcAllocateFigure);
         offered = (int)SendDlgItemMessageA(dialog, kIdcProducible, LB_GETCOUNT, 0, 0);
         char line[64] = "";
         SendDlgItemMessageA(dialog, kIdcProducible, LB_GETTEXT, 0, (LPARAM)line);
         firstLine = line;
         // "予備1" and "予備3" go into the stock; "予備1" is taken back.
         SendDlgItemMessageA(dialog, kIdcProducible, LB_SETCURSEL, 0, 0);
         command(dialog, kIdcProducible, LBN_SELCHANGE);
         addEnabled = IsWindowEnabled(GetDlgItem(dialog, kIdcAdd)) ? 1 : 0;
         command(dialog, kIdcAdd, BN_CLICKED);
         SendDlgItemMessageA(dialog, kIdcProducible, LB_SETCURSEL, 1, 0);
         command(dialog, kIdcProducible, LBN_DBLCLK);
       },
       [&](HWND dialog) {
         PaintNow(dialog);
         count = text(dialog, kIdcUnitCount);
         SaveWindowShot(dialog, ShotPath("allocation.bmp"));
       },
       [&](HWND dialog) {
         SendDlgItemMessageA(dialog, kIdcStock, LB_SETCURSEL, 1, 0);
         command(dialog, kIdcStock, LBN_DBLCLK);  // "予備1" back on offer
         offeredAfter = (int)SendDlgItemMessageA(dialog, kIdcProducible, LB_GETCOUNT, 0, 0);
         stockAfter = (int)SendDlgItemMessageA(dialog, kIdcStock, LB_GETCOUNT, 0, 0);
       },
       [&](HWND dialog) { command(dialog, kIdcOk, BN_CLICKED); }},
      [] { return SetAllocate(nullptr); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialogscript::State().ran, 4);
  EXPECT_EQ(title, "配　置");
  EXPECT_EQ(note, "配置待ち部隊");
  EXPECT_EQ(figure, "350");
  EXPECT_EQ(offered, 3);
  EXPECT_EQ(firstLine, std::string("予備1") + std::string(11, ' ') + "\tLv. 11\t");
  EXPECT_EQ(addEnabled, 1);
  EXPECT_EQ(count, " 3") << "the stored unit and the two chosen";
  EXPECT_EQ(offeredAfter, 2);
  EXPECT_EQ(stockAfter, 2);
  EXPECT_EQ(GetAllocateWindow(), nullptr);
  // "予備3" stands in the site after the stored unit; the other two still wait.
  EXPECT_EQ(base->stored[0], 0);
  EXPECT_EQ(base->stored[1], 3);
  EXPECT_EQ(base->stored[2], kNoIndex);
  EXPECT_EQ(GetParty(3)->x, base->x);
  EXPECT_EQ(GetParty(3)->y, base->y);
  EXPECT_EQ(GetParty(3)->flags & kPartyFlag2, 0);
  EXPECT_EQ(GetParty(1)->flags & kPartyFlag2, kPartyFlag2);
  EXPECT_EQ(GetParty(2)->flags & kPartyFlag2, kPartyFlag2);
  EXPECT_EQ((long)GetNation(1)->funds, (long)funds) << "nothing is paid";
  EXPECT_EQ(IsProductionDialogRunning(), 0);
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
  SetGameRunState(0);
}

// ---- the program's own save dialog ----

std::string DialogText(HWND dialog, int id) {
  char text[MAX_PATH] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

std::vector<std::string> ListTexts(HWND dialog, int id) {
  std::vector<std::string> texts;
  const int count = (int)SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0);
  for (int i = 0; i < count; i++) {
    char text[MAX_PATH] = "";
    SendDlgItemMessageA(dialog, id, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
    texts.push_back(text);
  }
  return texts;
}

void Notify(HWND dialog, int id, int code) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)GetDlgItem(dialog, id));
}

// Selects the list item of that text and sends the notice a click (or double click) gives.
void PickItem(HWND dialog, int id, const char* text, int code) {
  const int item = (int)SendDlgItemMessageA(dialog, id, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text);
  SendDlgItemMessageA(dialog, id, LB_SETCURSEL, (WPARAM)item, 0);
  Notify(dialog, id, code);
}

class FileSaveDialogTest : public UnopenedDialogsTest {
 protected:
  void SetUp() override {
    UnopenedDialogsTest::SetUp();
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    folder_ = std::string(temp) + "tav_save_dialog\\";
    CreateDirectoryA(folder_.c_str(), nullptr);
    CreateDirectoryA((folder_ + "保存").c_str(), nullptr);
    for (const char* name : {"old.ozg", "b.ozg", "notes.txt", "保存\\deep.ozg"}) Touch(folder_ + name);
    SetFileSaveDialogPath("");
  }
  void TearDown() override {
    for (const char* name : {"old.ozg", "b.ozg", "notes.txt", "保存\\deep.ozg"}) DeleteFileA((folder_ + name).c_str());
    RemoveDirectoryA((folder_ + "保存").c_str());
    RemoveDirectoryA(folder_.c_str());
    UnopenedDialogsTest::TearDown();
  }
  static void Touch(const std::string& path) {
    if (FILE* f = fopen(path.c_str(), "wb")) fclose(f);
  }
  std::string folder_;
};

TEST_F(FileSaveDialogTest, ListsTheFolderEntersAFolderRefusesAQuestionMarkAndSavesTheTrimmedName) {
  std::string path, pathInside, nameFromList, folderAtRefusal;
  std::vector<std::string> files, folders, filesInside;
  int drives = 0, driveSelected = -1, openAfterRefusal = 0;
  const int result = dialogscript::Play(
      {[&](HWND dialog) {
         path = DialogText(dialog, kIdcSavePathText);
         files = ListTexts(dialog, kIdcSaveFileList);
         folders = ListTexts(dialog, kIdcSaveFolderList);
         drives = (int)SendDlgItemMessageA(dialog, kIdcSaveDriveCombo, CB_GETCOUNT, 0, 0);
         driveSelected = (int)SendDlgItemMessageA(dialog, kIdcSaveDriveCombo, CB_GETCURSEL, 0, 0);
         PaintNow(dialog);
         SaveWindowShot(dialog, ShotPath("file-save-dialog.bmp"));
       },
       [&](HWND dialog) {
         PickItem(dialog, kIdcSaveFolderList, "[保存]", LBN_DBLCLK);
         pathInside = DialogText(dialog, kIdcSavePathText);
         filesInside = ListTexts(dialog, kIdcSaveFileList);
         PickItem(dialog, kIdcSaveFileList, "deep.ozg", LBN_SELCHANGE);
         nameFromList = DialogText(dialog, kIdcSaveFileName);
       },
       [&](HWND dialog) {
         SetDlgItemTextA(dialog, kIdcSaveFileName, "　新しい？");
         PostMessageA(dialog, WM_COMMAND, IDOK, 0);
       },
       [&](HWND dialog) {
         openAfterRefusal = GetFileSaveDialogWindow() == dialog;
         folderAtRefusal = GetFileSaveDialogFolder();
         SetDlgItemTextA(dialog, kIdcSaveFileName, " 　次の保存.ozg　 ");
         PaintNow(dialog);
         SaveWindowShot(dialog, ShotPath("file-save-dialog-inside.bmp"));
       },
       [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); }},
      [&] { return FileSaveDialogBox(nullptr, folder_.c_str()); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialogscript::State().ran, 5);
  EXPECT_EQ(path, folder_);
  EXPECT_EQ(files, std::vector<std::string>({"b.ozg", "old.ozg"})) << "saved games only";
  EXPECT_EQ(folders, std::vector<std::string>({"[..]", "[保存]"}));
  EXPECT_GE(drives, 1);
  EXPECT_GE(driveSelected, 0) << "the folder's drive is chosen";
  EXPECT_EQ(pathInside, folder_ + "保存\\");
  EXPECT_EQ(filesInside, std::vector<std::string>({"deep.ozg"}));
  EXPECT_EQ(nameFromList, "deep.ozg");
  EXPECT_EQ(openAfterRefusal, 1) << "a name with ？ keeps the dialog open";
  EXPECT_EQ(folderAtRefusal, folder_ + "保存\\");
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_NE(GetRecordedMessageBoxes()[0].text.find("?"), std::string::npos);
  EXPECT_EQ(std::string(GetFileSaveDialogPath()), folder_ + "保存\\次の保存.ozg");
  EXPECT_EQ(GetFileSaveDialogWindow(), nullptr);
}

TEST_F(FileSaveDialogTest, ADriveAndTheParentMoveTheFolderAndCancelKeepsTheBuffer) {
  SetFileSaveDialogPath("C:\\before.ozg");
  std::string atDrive, atParent;
  const int result = dialogscript::Play(
      {[&](HWND dialog) {
         PickItem(dialog, kIdcSaveFolderList, "[..]", LBN_DBLCLK);
         atParent = DialogText(dialog, kIdcSavePathText);
         HWND combo = GetDlgItem(dialog, kIdcSaveDriveCombo);
         const int item = (int)SendMessageA(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "[-z-]");
         SendMessageA(combo, CB_SETCURSEL, (WPARAM)item, 0);
         Notify(dialog, kIdcSaveDriveCombo, CBN_SELCHANGE);
         atDrive = DialogText(dialog, kIdcSavePathText);
         SetDlgItemTextA(dialog, kIdcSaveFileName, "捨てる.ozg");
       },
       [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); }},
      [&] { return FileSaveDialogBox(nullptr, folder_.c_str()); });
  EXPECT_EQ(result, 0);
  char parent[MAX_PATH];
  ASSERT_EQ(EnterSaveFolder(folder_.c_str(), "[..]", parent, sizeof parent), 1);
  EXPECT_EQ(atParent, parent);
  EXPECT_EQ(atDrive, "Z:\\");
  EXPECT_STREQ(GetFileSaveDialogPath(), "C:\\before.ozg");
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
}

// ---- the campaign records ----

TEST(CampaignRankResource, ElevenRanksWithTheirValuesAndTwoSiblingRecords) {
  const CampaignRankRecord* table = LoadCampaignRankTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(LoadCampaignRankTable(), table) << "kept until freed";
  const char* names[kCampaignRankCount] = {"士官候補", "少尉", "中尉", "大尉", "少佐", "中佐",
                                           "大佐",     "少将", "中将", "大将", "元帥"};
  const int most[kCampaignRankCount] = {20, 20, 20, 25, 25, 30, 30, 35, 35, 40, 40};
  const int value1[kCampaignRankCount] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3};
  const int value2[kCampaignRankCount] = {0, 2, 4, 6, 8, 11, 14, 17, 21, 24, 29};
  int previousFlags = 0;
  for (int r = 0; r < kCampaignRankCount; r++) {
    SCOPED_TRACE(r);
    char name[17];
    CopyFieldText(name, table[r].name, 16);
    EXPECT_STREQ(name, names[r]);
    for (size_t i = strlen(names[r]); i < 16; i++) EXPECT_EQ(table[r].name[i], 0);
    EXPECT_EQ(table[r].mostParties, most[r]);
    EXPECT_EQ(table[r].value1, value1[r]);
    EXPECT_EQ(table[r].value2, value2[r]);
    EXPECT_EQ(table[r].zero, 0);
    int flags = 0;
    for (u8 f : table[r].flags) {
      EXPECT_LE(f, 1);
      flags += f;
    }
    EXPECT_GE(flags, previousFlags) << "a higher rank may produce no less";
    previousFlags = flags;
  }
  FreeCampaignRankTable();
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC a = FindResourceA(module, MAKEINTRESOURCEA(kCampaignRecord7001Id), MAKEINTRESOURCEA(kCampaignRecord7001Type));
  HRSRC c = FindResourceA(module, MAKEINTRESOURCEA(kCampaignRecord7003Id), MAKEINTRESOURCEA(kCampaignRecord7003Type));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(SizeofResource(module, a), (DWORD)kCampaignRecord7001Size);
  EXPECT_EQ(SizeofResource(module, c), (DWORD)kCampaignRecord7003Size);
}

}  // namespace
