// environment_settings.cpp -- the environment settings dialog's model: controls, bytes, enabling.
#include "dialogs/environment_settings.h"

#include <cstdio>
#include <cstring>

namespace {

// Ties each dialog control to one byte of EnvironmentSettings through a constant table, so ticks,
// clicks and page lookups share the same rows. A working copy is loaded from the live settings,
// changed one control at a time, and finally compared with and copied over the live ones. The two
// chime lists have no row, because their bytes need a range check, and are handled by id beside
// the table. The functions keep no state of their own: the caller owns both copies.
enum ControlKind { kCheck, kRadio };

// One switch control: its id, page, kind, the byte it edits and a radio's value.
struct EnvControl {
  int id;
  int page;
  ControlKind kind;
  // Radios of one group share an offset, so storing one radio's value is also what unticks the
  // others.
  size_t offset;
  // Read only for radios; the check box rows carry 1, but their stored byte comes from the tick
  // state.
  u8 value;
};

// The field must be a single byte, since the offset is later read and written as one u8.
#define ENV_BYTE(field) offsetof(EnvironmentSettings, field)

// Row order matters: GetEnvironmentPageButtons returns the ids of a page in this order.
const EnvControl kControls[] = {
    {kEnvRealFight, 0, kCheck, ENV_BYTE(realFightSw), 1},
    {kEnvRealFightFull, 0, kRadio, ENV_BYTE(realFightStatus), 0},
    {kEnvRealFightSimple, 0, kRadio, ENV_BYTE(realFightStatus), 1},
    {kEnvOtherNations, 0, kCheck, ENV_BYTE(othercountriesRealFightSw), 1},
    {kEnvCounts, 1, kCheck, ENV_BYTE(cntSw), 1},
    {kEnvBombs, 1, kCheck, ENV_BYTE(bombSw), 1},
    {kEnvPartyLabels, 1, kCheck, ENV_BYTE(partySw), 1},
    {kEnvBuildingLabels, 1, kCheck, ENV_BYTE(buildSw), 1},
    {kEnvVictoryLabels, 1, kCheck, ENV_BYTE(winSw), 1},
    {kEnvFontSmall, 1, kRadio, ENV_BYTE(fontStatus), 0},
    {kEnvFontLarge, 1, kRadio, ENV_BYTE(fontStatus), 1},
    {kEnvDocking, 2, kCheck, ENV_BYTE(windowSw), 1},
    {kEnvDockTop, 2, kRadio, ENV_BYTE(windowStatus), 0},
    {kEnvDockBottom, 2, kRadio, ENV_BYTE(windowStatus), 1},
    {kEnvDockFree, 2, kRadio, ENV_BYTE(windowStatus), 2},
    {kEnvPaletteTopLeft, 2, kRadio, ENV_BYTE(posStatus), 0},
    {kEnvPaletteTopLeft + 1, 2, kRadio, ENV_BYTE(posStatus), 1},
    {kEnvPaletteTopLeft + 2, 2, kRadio, ENV_BYTE(posStatus), 2},
    {kEnvPaletteBottomRight, 2, kRadio, ENV_BYTE(posStatus), 3},
    {kEnvMusic, 3, kCheck, ENV_BYTE(musicSw), 1},
    {kEnvEffects, 3, kCheck, ENV_BYTE(soundEffectSw), 1},
    {kEnvChime, 3, kCheck, ENV_BYTE(chimeSw), 1},
};

const EnvControl* FindControl(int id) {
  for (const EnvControl& c : kControls)
    if (c.id == id) return &c;
  return nullptr;
}

// The offset is not checked, so it must come from a kControls row.
u8* Byte(EnvironmentSettings* work, size_t offset) { return reinterpret_cast<u8*>(work) + offset; }
u8 ByteOf(const EnvironmentSettings* work, size_t offset) { return reinterpret_cast<const u8*>(work)[offset]; }

}  // namespace

void LoadEnvironmentDialogData(EnvironmentDialogData* data, const EnvironmentSettings* live) {
  memset(data, 0, sizeof *data);
  // Without live settings the copy stays all zero.
  if (live) data->work = *live;
}

int GetEnvironmentControlPage(int id) {
  if (const EnvControl* c = FindControl(id)) return c->page;
  if (id == kEnvChimeCount || id == kEnvChimeSelect) return 3;
  if (id == kEnvHexSample) return 2;
  return -1;
}

// Ids past `capacity` are dropped and not counted, so the result is the number written.
int GetEnvironmentPageButtons(int page, int* ids, int capacity) {
  int count = 0;
  for (const EnvControl& c : kControls)
    if (c.page == page && count < capacity) ids[count++] = c.id;
  return count;
}

int IsEnvironmentControlChecked(const EnvironmentSettings* work, int id) {
  const EnvControl* c = FindControl(id);
  if (!c || !work) return 0;
  u8 b = ByteOf(work, c->offset);
  // With windowStatus 2 only kEnvDockFree shows as ticked; a byte that matches no radio of its
  // group ticks none.
  return c->kind == kCheck ? (b != 0) : (b == c->value);
}

// The answer follows the working copy, so it must be asked again after a master switch is stored.
// Disabling a control does not change its byte.
int IsEnvironmentControlEnabled(const EnvironmentSettings* work, int id) {
  if (!work) return 0;
  switch (id) {
    case kEnvRealFightFull:
    case kEnvRealFightSimple:
    case kEnvOtherNations: return work->realFightSw ? 1 : 0;
    case kEnvFontSmall:
    case kEnvFontLarge: return (work->partySw || work->buildSw || work->winSw) ? 1 : 0;
    case kEnvDockTop:
    case kEnvDockBottom:
    case kEnvDockFree: return work->windowSw ? 1 : 0;
  }
  return 1;
}

int StoreEnvironmentControl(EnvironmentSettings* work, int id, int value) {
  if (!work) return 0;
  if (id == kEnvChimeCount || id == kEnvChimeSelect) {
    int entries = id == kEnvChimeCount ? kEnvChimeCountEntries : kEnvChimeEntries;
    if (value < 0 || value >= entries) return 1;  // no selection: the byte keeps its value
    // Entry 0 reads "1", so selection 3 stores a count of 4.
    if (id == kEnvChimeCount) work->chimeCnt = (u8)(value + 1);
    else work->chimeSelect = (u8)value;
    return 1;
  }
  // A radio writes its own value whatever `value` holds, so call this for the radio that was
  // picked, not for the one that lost its tick.
  const EnvControl* c = FindControl(id);
  if (!c) return 0;
  *Byte(work, c->offset) = c->kind == kCheck ? (value ? 1 : 0) : c->value;
  return 1;
}

int GetEnvironmentListSelection(const EnvironmentSettings* work, int id) {
  if (!work) return -1;
  // Undoes the shift made when storing: a count of 4 selects entry 3, while 0 or 11 selects
  // nothing.
  if (id == kEnvChimeCount) return work->chimeCnt >= 1 && work->chimeCnt <= kEnvChimeCountEntries ? work->chimeCnt - 1 : -1;
  if (id == kEnvChimeSelect) return work->chimeSelect < kEnvChimeEntries ? work->chimeSelect : -1;
  return -1;
}

char* FormatEnvironmentListEntry(int id, int index, char* out, int size) {
  if (!out || size <= 0) return out;
  out[0] = 0;
  if (id == kEnvChimeCount && index >= 0 && index < kEnvChimeCountEntries) snprintf(out, (size_t)size, "%d", index + 1);
  if (id == kEnvChimeSelect && index >= 0 && index < kEnvChimeEntries) snprintf(out, (size_t)size, "チャイム%02d", index + 1);
  return out;
}

int CommitEnvironmentSettings(const EnvironmentSettings* work, EnvironmentSettings* live) {
  if (!work || !live) return 0;
  // Compared before the copy, since afterwards both sides would match. The whole struct counts,
  // including bytes no control edits.
  int changed = memcmp(work, live, sizeof *live) != 0 ? 1 : 0;
  *live = *work;
  return changed;
}
