// think_progress.cpp -- the thinking progress window's rules: reports, frames, bar and texts.
#include "think/think_progress.h"

#include <cstdio>

#include "game/control_predicates.h"
#include "game/game_records.h"
#include "game/game_tables.h"
#include "graphics/string_table.h"
#include "support/sjis_text.h"

namespace {

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

void ResetThinkProgress(ThinkProgressState* state) {
  state->frame = 0;
  state->progress = 0;
}

ThinkProgressAction ApplyThinkProgress(ThinkProgressState* state, int percent, int mapViewShown) {
  // Tested before clamping, which would turn the closing value -1 into 0.
  if (percent == -1 || !mapViewShown) {
    state->progress = 100;
    return kThinkProgressClose;
  }
  percent = Clamp(percent, 0, 100);
  // Compared after clamping, so 120 following 100 changes nothing. Successive steps of one command
  // report the same percentage and cause no repaint.
  if (percent == state->progress) return kThinkProgressNothing;
  state->progress = percent;
  return kThinkProgressRepaint;
}

void NextThinkFrame(ThinkProgressState* state) { state->frame = (state->frame + 1) % kThinkFrameCount; }

// Two units of width per percent: 50 puts the right edge 100 past kThinkBarLeft.
int GetThinkBarFillRight(int progress) { return kThinkBarLeft + 2 * Clamp(progress, 0, 100); }

char* FormatThinkProgressCaption(char* out, int size) {
  if (!out || size <= 0) return out;
  if (IsCurrentNationComputer()) {
    SjisCopy(out, (size_t)size, LoadStringShort(kStrComputerThinking));
    return out;
  }
  // Room for the 16-byte name field and a terminator. It stays empty when the nation has no
  // record, leaving just the fixed text.
  char name[17] = "";
  if (const NationRecord* nation = GetNation(GetGameHeader()->nationInCharge)) CopyFieldText(name, nation->name, 16);
  snprintf(out, (size_t)size, "%s陣営行動中", name);
  return out;
}

char* FormatThinkProgressPercent(int progress, char* out, int size) {
  // Padded to three places so the width stays constant: 7 gives two spaces, then 7%.
  if (out && size > 0) snprintf(out, (size_t)size, "%3d%c", Clamp(progress, 0, 100), '%');
  return out;
}
