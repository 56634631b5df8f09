// play_mode.cpp -- the play-mode flag in the PlayModeRecord.
#include "network/play_mode.h"

#include <cstring>

#include "game/game_tables.h"

// Reads and writes one flag in a shared record; while there is no record, reads answer local and
// writes are dropped.
int IsLocalGame() {
  const u8* record = GetPlayModeRecord();
  if (!record) return 1;
  u32 local = 0;
  memcpy(&local, record + 4, 4);
  return local != 0;
}

void SetLocalGame(int local) {
  u8* record = GetPlayModeRecord();
  if (!record) return;
  // Any nonzero argument is stored as 1, so 5 becomes 1.
  u32 value = local ? 1 : 0;
  memcpy(record + 4, &value, 4);
}
