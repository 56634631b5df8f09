// game_state.cpp -- the main frame's game-state values and the game-over hand-over.
#include "display/game_state.h"

#include <cstring>

#include "game/display_hooks.h"
#include "game/frame_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "graphics/string_table.h"
#include "support/sjis_text.h"
#include "support/machine_state.h"

namespace {
// Holds the small state values of the open game, composes its title and passes a game over on to
// the main loop. The title is built from the trimmed map title, a separator, and either the
// new-game text or the file name. A game over can come from the local guest flag or from the
// declared one; CheckGameOverFlag turns either into a request, which TakeGameOverRequest later
// hands out.
int g_fileState = kGameFileNone;
int g_playFlag = 0;
char g_gameTitle[kGameTitleSize] = "";
int g_guestGameOver = 0;    // set by the host's game-over message
int g_gameOverRequest = 0;  // the main loop is to run the game-over sequence
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kFileStatePerMachine = RegisterMachineState(&g_fileState, sizeof g_fileState);
const int kPlayFlagPerMachine = RegisterMachineState(&g_playFlag, sizeof g_playFlag);
const int kGuestGameOverPerMachine = RegisterMachineState(&g_guestGameOver, sizeof g_guestGameOver);
const int kGameOverRequestPerMachine = RegisterMachineState(&g_gameOverRequest, sizeof g_gameOverRequest);
}  // namespace

int GetGameFileState() { return g_fileState; }
void SetGameFileState(int state) { g_fileState = state; }
int IsNewUnsavedGame() { return g_fileState == kGameFileNewGame; }

int GetGamePlayFlag() { return g_playFlag; }
int SetGamePlayFlag(int flag) {
  int old = g_playFlag;
  g_playFlag = flag;
  return old;
}
void ResetGameFlags() { g_playFlag = 0; }
int IsGameOpen() { return GetGameInProgress() != 0 && g_playFlag == 1; }

char* GetGameTitle() { return g_gameTitle; }

void GetMapTitle(char* out) {
  const GameHeader* header = GetGameHeader();
  // The header's title may fill its whole field without a terminating zero, so it is copied into a
  // buffer one byte longer and terminated there.
  char title[sizeof header->title + 1];
  memcpy(title, header->title, sizeof header->title);
  title[sizeof header->title] = 0;
  // Walk the characters, remembering where the last one that is not a blank ends.
  size_t end = 0;
  for (size_t i = 0; title[i];) {
    unsigned char c = (unsigned char)title[i];
    // A lead byte directly before the terminator counts as a single byte, so the walk cannot step
    // over the end.
    size_t step = IsSjisLeadByte(c) && title[i + 1] ? 2 : 1;
    // The bytes 0x81 0x40 are the full-width space in Shift-JIS. Blanks inside the title survive:
    // "A B " ends at 3 and gives "A B".
    bool blank = c == ' ' || (step == 2 && c == 0x81 && (unsigned char)title[i + 1] == 0x40);
    i += step;
    if (!blank) end = i;
  }
  memcpy(out, title, end);
  out[end] = 0;
}

int ComposeGameTitleText(const char* mapTitle, int fileState, const char* newGameText, const char* filePath,
                         char* out, int size) {
  if (!out || size <= 0) return 0;
  const char* tail = newGameText ? newGameText : "";
  if (fileState != kGameFileNewGame) {
    tail = filePath ? filePath : "";
    for (const char* p = tail; *p; p++) {
      // The second byte of a Shift-JIS character can equal the code of '\', so both bytes are
      // passed over; otherwise a name could be cut in the middle of a character.
      if (IsSjisLeadByte((unsigned char)*p) && p[1]) {
        p++;
        continue;
      }
      // The last separator wins: "C:\save\a.dat" moves the tail to "save\a.dat" and then to
      // "a.dat".
      if (*p == '\\' || *p == '/') tail = p + 1;
    }
  }
  int fitted = SjisCopy(out, (size_t)size, mapTitle ? mapTitle : "");
  size_t used = strlen(out);
  // Each piece is added only if the one before fitted whole, so nothing follows a cut piece, and
  // the room left shrinks by what is already written.
  if (fitted) fitted = SjisCopy(out + used, (size_t)size - used, " - ");
  used = strlen(out);
  if (fitted) fitted = SjisCopy(out + used, (size_t)size - used, tail);
  return fitted;
}

void ComposeGameTitle(int fileState, char* out, int /*savedAs*/) {
  char mapTitle[40];
  GetMapTitle(mapTitle);
  char path[kGameFilePathSize] = "";
  // For a new game the path stays empty and is not used, because the tail is then the new-game
  // text.
  if (fileState != kGameFileNewGame) CopyChosenFilePath(0, path, sizeof path);
  char newGame[80];
  LoadStringInto(3, newGame, sizeof newGame);
  ComposeGameTitleText(mapTitle, fileState, newGame, path, out, kGameTitleSize);
}

void SetGameOverFlag() {
  g_guestGameOver = 1;
  RedrawMapView();
}

int IsGameOverFlagSet() { return g_guestGameOver || IsGameOverDeclared(); }

int CheckGameOverFlag() {
  if (!IsGameOverFlagSet()) return 0;
  RedrawMapView();
  RequestGameOverSequence();
  return 1;
}

void ClearGameOverFlag() {
  g_guestGameOver = 0;
  // Both sources have to be cleared, or IsGameOverFlagSet would go on reporting the closed game as
  // over.
  ClearGameOverDeclared();
}

void RequestGameOverSequence() { g_gameOverRequest = 1; }

int TakeGameOverRequest() {
  int request = g_gameOverRequest;
  // Reading clears the request, so several requests made before the main loop looks lead to a
  // single run of the sequence.
  g_gameOverRequest = 0;
  return request;
}
