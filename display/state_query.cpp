// state_query.cpp -- the read-only answers of the test scripts' state query.
#include "display/state_query.h"

#include <cstring>

#include "dialogs/notices.h"
#include "display/view_geometry.h"
#include "game/frame_hooks.h"
#include "game/game_tables.h"
#include "game/selection.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "network/net_play.h"

namespace {

// The bytes of one record of a table and their count; null when there is no such record.
const u8* TableRecord(int table, int record, int* size) {
  // The size is written together with the pointer, each pair joined by a comma so that both hang
  // on the range test. When the result is null, the caller's size keeps its old value.
  const void* base = nullptr;
  switch (table) {
    case kQueryHeader:
      if (record == 0) base = GetGameHeader(), *size = (int)sizeof(GameHeader);
      break;
    case kQueryParties:
      if (record < kPartyCount) base = GetParty(record), *size = (int)sizeof(PartyRecord);
      break;
    case kQueryNations:
      if (record >= 1 && record <= kNationCount) base = GetNation(record), *size = (int)sizeof(NationRecord);
      break;
    case kQuerySites:
      if (record < kSiteCount) base = GetSite(record), *size = (int)sizeof(SiteRecord);
      break;
    case kQueryCells:
      // The table itself is tested before the addition: a missing table plus a record number would
      // give a pointer that is not null and would pass for a real record.
      if (record < kHexCount && GetHexTable()) base = GetHexTable() + record, *size = (int)sizeof(HexCell);
      break;
    case kQueryLabels:
      if (record < kLabelCount && GetLabelTable()) base = GetLabelTable() + record, *size = (int)sizeof(LabelRecord);
      break;
    default: break;
  }
  return static_cast<const u8*>(base);
}

int32_t ViewField(int field) {
  const ViewGeometry* view = GetViewGeometry();
  switch (field) {
    case kViewOriginColumn: return view->originColumn;
    case kViewOriginRow: return view->originRow;
    case kViewHexWidth: return view->hexWidth;
    case kViewVisibleColumns: return view->visibleColumns;
    case kViewVisibleRows: return view->visibleRows;
    default: return -1;
  }
}

int32_t OrderField(int field) {
  const PartyOrderState* order = GetPartyOrderState();
  switch (field) {
    case kOrderFieldState: return order->state;
    case kOrderFieldMode: return order->mode;
    case kOrderFieldParty: return order->party;
    case kOrderFieldOriginX: return order->originX;
    case kOrderFieldOriginY: return order->originY;
    case kOrderFieldPointedX: return order->pointedX;
    case kOrderFieldPointedY: return order->pointedY;
    case kOrderFieldDestX: return order->destX;
    case kOrderFieldDestY: return order->destY;
    default: return -1;
  }
}

// kPlayFieldIdlePasses falls to the default here, because AnswerFrameStateQuery answers it before
// it calls AnswerStateQuery.
int32_t PlayField(int field) {
  switch (field) {
    // Dropping the top bit keeps the answer from being negative, so a full mask (0xFFFFFFFF,
    // answered as 0x7FFFFFFF) cannot be taken for the -1 that means no answer.
    case kPlayFieldLocalBusy: return (int32_t)(GetLocalBusyMask() & 0x7FFFFFFF);
    case kPlayFieldRemoteBusy: return (int32_t)(GetRemoteBusyMask() & 0x7FFFFFFF);  // slot 0 is never a guest
    case kPlayFieldStepPending: return IsPhaseStepPending();
    case kPlayFieldStepQueued: return IsPhaseStepQueued();
    case kPlayFieldWaiting: return IsWaitingForLocalPlayer();
    case kPlayFieldFrameActive: return IsMainFrameActive();
    case kPlayFieldMarketNotices: return GetMarketNoticesShown();
    default: return -1;
  }
}

}  // namespace

// The probe is answered before the header is looked at, so it works with no game loaded. The
// header test then stands before the readers of tables and view, and an item without a case here,
// kQueryOpening among them, gives -1.
int32_t AnswerStateQuery(int item, int32_t argument) {
  if (item == kQueryProbe) return argument == 0 ? kStateQueryProbeAnswer : -1;
  if (!GetGameHeader()) return -1;
  switch (item) {
    case kQueryTableByte: {
      int size = 0;
      // Undoes MakeTableByteQuery: 0x50023 is table 3, record 2, offset 5. The masks also keep the
      // record from being negative, which is why TableRecord tests mostly the upper bound.
      const u8* record = TableRecord(argument & 0xF, (argument >> 4) & 0xFFF, &size);
      const int offset = (argument >> 16) & 0xFF;
      // The byte is unsigned, so a stored 255 comes back as 255 and stays distinct from -1.
      return record && offset < size ? record[offset] : -1;
    }
    case kQueryView: return ViewField(argument);
    case kQuerySelection: {
      const SelectedHex* selected = GetSelectedHex();
      return argument == 0 ? selected->x : argument == 1 ? selected->y : argument == 2 ? selected->unit : -1;
    }
    case kQueryOrder: return OrderField(argument);
    case kQueryPlay: return PlayField(argument);
    case kQueryReached: {
      const int x = argument & 0xFF, y = (argument >> 8) & 0xFF;
      // The map test comes first, so IsHexReached is asked just about hexes on the map. 0x0A05
      // asks for x 5, y 10.
      return IsOnMap(x, y) ? (IsHexReached(x, y) ? 1 : 0) : -1;
    }
    default: return -1;
  }
}

int StateQuerySwitchedOn(const char* value) { return value && strcmp(value, "1") == 0; }

int TestNetPort(const char* switchValue, const char* port) {
  if (!StateQuerySwitchedOn(switchValue) || !port || !*port) return 0;
  long value = 0;
  for (const char* c = port; *c; c++) {
    if (*c < '0' || *c > '9') return 0;
    value = value * 10 + (*c - '0');
    // Tested after each digit, so the value is at most 65535 before the next multiplication and
    // cannot overflow however long the text is. "70000" is refused at its fifth digit, while
    // "00080" gives 80.
    if (value > 65535) return 0;
  }
  return (int)value;
}
