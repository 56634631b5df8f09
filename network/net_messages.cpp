// net_messages.cpp -- the message table, the checks of received messages and the wire images.
#include "network/net_messages.h"

#include <cstring>

#include "support/direct_play_types.h"
#include "think/party_order.h"

namespace {

// Decides which received messages are well formed and converts the records between structs and
// their byte images. CheckNetMessage looks up the rule of the id in kRules, tests the length
// against it and only then lets CheckPayload read fields at fixed offsets. CheckPayload decodes
// the larger records with the same Read functions the rest of the program can use, and passes them
// to the CheckNet functions for their ranges. Each Write function has a Read function with the
// same offsets, and the two must change together. Nothing here keeps state between calls; whether
// a message fits the moment or its sender is decided elsewhere.
const NetMessageRule kRules[] = {
    {0, nullptr, kNetUseNever, 0},
    {OVCMSG_SETSLOTID, "OVCMSG_SETSLOTID", kNetUseFixed, kNetSlotIdSize},
    {OVCMSG_SETSLOTDATA, "OVCMSG_SETSLOTDATA", kNetUseUpTo, kNetSlotDataSize},
    {OVCMSG_REJECTPLAYER, "OVCMSG_REJECTPLAYER", kNetUseFixed, kNetRejectSize},
    {OVCMSG_NEXTMAPSELECT, "OVCMSG_NEXTMAPSELECT", kNetUseFixed, kNetBareSize},
    {OVCMSG_NEXTGAMESETTING, "OVCMSG_NEXTGAMESETTING", kNetUseFixed, kNetBareSize},
    {OVCMSG_GAMESETTING_PLAYER, "OVCMSG_GAMESETTING_PLAYER", kNetUseNever, 0},
    {OVCMSG_GAMESETTING_GAME, "OVCMSG_GAMESETTING_GAME", kNetUseFixed, kNetSettingsGameSize},
    {OVCMSG_GAMESETTING_DONE, "OVCMSG_GAMESETTING_DONE", kNetUseFixed, kNetSettingsDoneSize},
    {OVCMSG_GAMESETTING_NEXT, "OVCMSG_GAMESETTING_NEXT", kNetUseFixed, kNetSettingsNextSize},
    {OVCMSG_ARRANGE_END, "OVCMSG_ARRANGE_END", kNetUseFixed, kNetArrangeEndSize},
    {OVCMSG_GAME_START, "OVCMSG_GAME_START", kNetUseFixed, kNetBareSize},
    {OVCMSG_CHATDATA, "OVCMSG_CHATDATA", kNetUseFixed, kNetChatSize},
    {OVCMSG_FILETRANSFER_HEADER, "OVCMSG_FILETRANSFER_HEADER", kNetUseFixed, kNetFileHeaderSize},
    {OVCMSG_FILETRANSFER_DATA, "OVCMSG_FILETRANSFER_DATA", kNetUseBlock, kNetFileBlockHeaderSize},
    {OVCMSG_APP_FILETRANSFER, "OVCMSG_APP_FILETRANSFER", kNetUseNever, 0},
    {OVCMSG_RECEIVE_OK, "OVCMSG_RECEIVE_OK", kNetUseFixed, kNetReceiveOkSize},
    {OVCMSG_DISCCONECT, "OVCMSG_DISCCONECT", kNetUseFixed, kNetDisconnectSize},
    {OVCMSG_GAME_FROM_SERVER, "OVCMSG_GAME_FROM_SERVER", kNetUseGameData, kNetFromServerHeadSize},
    {OVCMSG_GAME_FROM_CLIENT, "OVCMSG_GAME_FROM_CLIENT", kNetUseGameData, kNetFromClientHeadSize},
    {OVCMSG_SEND_REPLY, "OVCMSG_SEND_REPLY", kNetUseNever, 0},
    {OVCMSG_RECEIVE_REPLY, "OVCMSG_RECEIVE_REPLY", kNetUseNever, 0},
    {OVCMSG_YOUR_TURN, "OVCMSG_YOUR_TURN", kNetUseFixed, kNetSlotTripleSize},
    {OVCMSG_ITS_MINE, "OVCMSG_ITS_MINE", kNetUseFixed, kNetSlotTripleSize},
    {OVCMSG_REQUEST_SEND_ORDER, "OVCMSG_REQUEST_SEND_ORDER", kNetUseFixed, kNetSlotTripleSize},
    {OVCMSG_EXECUTE_THINK_END, "OVCMSG_EXECUTE_THINK_END", kNetUseFixed, kNetThinkEndSize},
    {OVCMSG_SESSION_LOST, "OVCMSG_SESSION_LOST", kNetUseNever, 0},
    {OVCMSG_ANSWER, "OVCMSG_ANSWER", kNetUseFixed, kNetAnswerSize},
    {OVCMSG_ANSWER_RESULT, "OVCMSG_ANSWER_RESULT", kNetUseFixed, kNetAnswerResultSize},
    {OVCMSG_BUSY_STATE, "OVCMSG_BUSY_STATE", kNetUseFixed, kNetBusyStateSize},
    {OVCMSG_SIGNAL, "OVCMSG_SIGNAL", kNetUseFixed, kNetSignalSize},
    {OVCMSG_GAME_OVER, "OVCMSG_GAME_OVER", kNetUseFixed, kNetBareSize},
    {OVCMSG_VERSION, "OVCMSG_VERSION", kNetUseFixed, kNetVersionSize},
    {OVCMSG_PING, "OVCMSG_PING", kNetUseFixed, kNetSlotTripleSize},
    {OVCMSG_PING_REPLY, "OVCMSG_PING_REPLY", kNetUseFixed, kNetSlotTripleSize},
    {OVCMSG_TURN_PHASE, "OVCMSG_TURN_PHASE", kNetUseFixed, kNetTurnPhaseSize},
    {OVCMSG_TURN_PHASE_REQUEST, "OVCMSG_TURN_PHASE_REQUEST", kNetUseFixed, kNetTurnPhaseRequestSize},
    {37, nullptr, kNetUseNever, 0},
    {OVCMSG_UNIT_ORDER, "OVCMSG_UNIT_ORDER", kNetUseFixed, kNetUnitOrderSize},
    {OVCMSG_UNIT_ORDER_REQUEST, "OVCMSG_UNIT_ORDER_REQUEST", kNetUseFixed, kNetUnitOrderSize},
    {OVCMSG_PRODUCTION, "OVCMSG_PRODUCTION", kNetUseFixed, kNetProductionSize},
    {OVCMSG_PRODUCTION_REQUEST, "OVCMSG_PRODUCTION_REQUEST", kNetUseFixed, kNetProductionSize},
    {OVCMSG_THINK_ORDER, "OVCMSG_THINK_ORDER", kNetUseFixed, kNetThinkOrderSize},
    {OVCMSG_LABEL_EDIT, "OVCMSG_LABEL_EDIT", kNetUseFixed, kNetLabelEditSize},
    {OVCMSG_LABEL_EDIT_REQUEST, "OVCMSG_LABEL_EDIT_REQUEST", kNetUseFixed, kNetLabelEditSize},
    {OVCMSG_REPLENISHMENT, "OVCMSG_REPLENISHMENT", kNetUseFixed, kNetReplenishmentSize},
    {OVCMSG_PRODUCTION_TYPES, "OVCMSG_PRODUCTION_TYPES", kNetUseFixed, kNetProductionTypesSize},
};
// The table is indexed by id, so entry n must describe id n. The assertion proves only the number
// of entries, not their order, which is why the unused ids 0 and 37 keep a placeholder.
static_assert(sizeof(kRules) / sizeof(kRules[0]) == kNetMessageIdLimit, "one rule per id");

s32 GetS32(const uint8_t* p, size_t offset) { return (s32)GetLe32(p, offset); }
void PutS32(uint8_t* p, size_t offset, s32 v) { PutLe32(p, offset, (uint32_t)v); }

// Copies a text field and terminates it at its last byte.
void CopyText(char* out, const uint8_t* in, size_t size) {
  // The field is copied whole and its last byte overwritten, so a 16-byte field yields at most 15
  // bytes of text and later string calls always find an end. The size must be at least 1.
  memcpy(out, in, size);
  out[size - 1] = 0;
}

int InRange(s32 v, s32 low, s32 high) { return v >= low && v <= high; }
// None is valid only as a pair: (255, 255) and (47, 0) pass, while (255, 10) fails because one
// half alone names no hex.
int IsHexOrNone(int x, int y) { return (x == 255 && y == 255) || (x < 48 && y < 48); }
int IsSlot(s32 v) { return InRange(v, 0, 3); }
int IsNation(s32 v) { return InRange(v, 1, 4); }

int CheckPackedTurnPhase(uint32_t packed) {
  // Undoes PackTurnPhase. 0x05020031 splits into nation 1, fall 3, phase 2 and turn 5 and passes;
  // bits 8 to 15 are left zero by the packing, so anything there is refused. Turn 101 is one past
  // the largest turn limit that CheckNetGameSettings allows.
  const int nation = packed & 0xF, fall = (packed >> 4) & 0xF, phase = (packed >> 16) & 0xFF,
            turn = (int)(packed >> 24);
  if (!IsNation(nation) || fall > 4 || (packed & 0xFF00) != 0) return 0;
  return phase <= 6 && turn <= 101;
}

int CheckPackedRequest(uint32_t packed) {
  // Same low byte as the turn phase, with a code in place of the phase: 0x00060021 is nation 1,
  // fall 2, code 6 and passes, while code 5 fails.
  const int nation = packed & 0xF, fall = (packed >> 4) & 0xF, code = (packed >> 16) & 0xFF;
  return IsNation(nation) && fall <= 4 && (code == 4 || code == 6);
}

// A computer-run order: a type 0-6; orders 0-5 for a party 0-159 with every position on the
// map; the end order's positions on the map or none (255); carriers 0-159 or none.
int CheckThinkOrderWire(const uint8_t* order) {
  // The fields are read as signed 16-bit values, so 0xFFFF becomes -1 and fails the lower bounds
  // instead of passing as a large number.
  const int type = (int16_t)GetLe16(order, 42), party = (int16_t)GetLe16(order, 0);
  if (type < 0 || type > kOrderTypeEnd) return 0;
  if (type != kOrderTypeEnd && !InRange(party, 0, kPartyCount - 1)) return 0;
  // Byte offsets within the order's image, which CheckPayload passes from offset 16 of the message
  // on.
  static const size_t kPositions[] = {30, 32, 44, 46}, kCarriers[] = {20, 48};
  for (size_t offset : kPositions) {
    const int v = (int16_t)GetLe16(order, offset);
    // The value for none is accepted only in the end order; for the other types each position must
    // lie on the map.
    if (!InRange(v, 0, kMapSize - 1) && !(type == kOrderTypeEnd && v == kNoIndex)) return 0;
  }
  for (size_t offset : kCarriers) {
    const int v = (int16_t)GetLe16(order, offset);
    if (!InRange(v, 0, kPartyCount - 1) && v != kNoIndex) return 0;
  }
  return 1;
}

// The payload checks of one id (the length already matches).
int CheckPayload(int id, const uint8_t* m, uint32_t size) {
  // m points at the whole message, so the id is at offset 0 and the first field at 4. Fixed
  // offsets can be read here because CheckNetMessage has already matched the length to the rule.
  switch (id) {
    case OVCMSG_SETSLOTID:
      // An assigned slot is 1 to 3, narrower than IsSlot, which also takes 0.
      return InRange(GetS32(m, 4), 1, 3);
    case OVCMSG_SETSLOTDATA:
      // This message may be shorter than its layout, so only state words that are fully present
      // are tested. With a size of 12 the words at 4 and 8 are checked and the loop stops before
      // the one at 12.
      for (uint32_t i = 0; i < 4 && 4 + 4 * (i + 1) <= size; ++i)
        if (!InRange(GetS32(m, 4 + 4 * i), 0, 1)) return 0;
      return 1;
    case OVCMSG_GAMESETTING_GAME:
    case OVCMSG_GAMESETTING_NEXT: {
      NetSettingsBlock block;
      // The NEXT form has one more 32-bit field between the id and the block, so its block begins
      // at 8 instead of 4.
      ReadNetSettingsBlock(m + (id == OVCMSG_GAMESETTING_NEXT ? 8 : 4), &block);
      // 0xFFFF is the turn value for when every guest has chosen, so it is allowed beside the real
      // slots.
      if (block.turnSlot != 0xFFFF && !IsSlot(block.turnSlot)) return 0;
      // All four records must pass, even those of slots without a player, so the sender has to
      // fill unused ones with values in range, including a slot of 0 to 3.
      for (const NetPlayerSettings& p : block.players)
        if (!CheckNetPlayerSettings(p)) return 0;
      return CheckNetGameSettings(block.game);
    }
    case OVCMSG_GAMESETTING_DONE: {
      NetPlayerSettings p;
      ReadNetPlayerSettings(m + 4, &p);
      // Only the ranges are tested here; whose turn it is and whether the nation is free is the
      // work of CheckSetupMessage.
      return CheckNetPlayerSettings(p);
    }
    case OVCMSG_ARRANGE_END:
    case OVCMSG_EXECUTE_THINK_END:
    case OVCMSG_DISCCONECT:
    case OVCMSG_YOUR_TURN:
    case OVCMSG_ITS_MINE:
    case OVCMSG_PING:
    case OVCMSG_PING_REPLY:
    case OVCMSG_ANSWER:
    case OVCMSG_VERSION:
      // These layouts share a slot in their first field, which is the only value tested for them.
      return IsSlot(GetS32(m, 4));
    // The text starts at byte 8. A message from slot 2 has 2 in the field at 6 and must have the
    // character '2' at byte 8, so the line shown cannot name another slot than the header.
    case OVCMSG_CHATDATA:
      // The line begins with its sender's slot digit, which is the slot the header names.
      return GetLe16(m, 4) <= 0xF && GetLe16(m, 6) <= 3 && m[8] == '0' + GetLe16(m, 6);
    case OVCMSG_FILETRANSFER_HEADER: {
      FileTransferHeader h;
      // This record includes the message id as its first field, so it is read from the start of
      // the message and not from offset 4.
      ReadFileTransferHeader(m, &h);
      if (!IsSlot(h.senderSlot) || (h.kind != 1 && h.kind != 3 && h.kind != 4)) return 0;
      if (h.blockLength != kNetFileBlockLength || !InRange(h.blockAck, 0, 1)) return 0;
      // Bounding the total size first keeps the sum in the next test far from overflow.
      if (!InRange(h.totalSize, 0, 0x10000)) return 0;
      // The count is the size divided by the block length, rounded up: one byte more than a full
      // block needs 2 blocks, and an empty file needs 0. A count that disagrees with the size is
      // refused, so the receiver can rely on either.
      return h.blockCount == (h.totalSize + h.blockLength - 1) / h.blockLength;
    }
    case OVCMSG_FILETRANSFER_DATA:
      // The length field always names a full block, so a last block with less data still travels
      // at full length. The upper bound of the index depends on the transfer's header and cannot
      // be tested here.
      return GetS32(m, 8) >= 0 && GetS32(m, 12) == kNetFileBlockLength;
    case OVCMSG_RECEIVE_OK:
      return IsSlot(GetS32(m, 4)) && InRange(GetS32(m, 12), 1, 4);
    case OVCMSG_GAME_FROM_SERVER:
    case OVCMSG_GAME_FROM_CLIENT: {
      const uint32_t head = id == OVCMSG_GAME_FROM_SERVER ? kNetFromServerHeadSize : kNetFromClientHeadSize;
      // The last word of either head is the number of data bytes that follow it.
      const s32 n = GetS32(m, head - 4);
      if (id == OVCMSG_GAME_FROM_CLIENT && !IsSlot(GetS32(m, 8))) return 0;
      // The range test comes first, so a negative count never reaches the unsigned comparison. The
      // subtraction cannot wrap because CheckNetMessage refused messages shorter than the head.
      // The count must match the remaining bytes exactly.
      return InRange(n, 0, kNetGameDataMax) && (uint32_t)n == size - head;
    }
    case OVCMSG_ANSWER_RESULT:
      return InRange(GetS32(m, 4), 1, 2);
    case OVCMSG_BUSY_STATE:
      return IsSlot(GetS32(m, 4)) && InRange(GetS32(m, 12), 0, 1);
    case OVCMSG_TURN_PHASE:
      return CheckPackedTurnPhase(GetLe32(m, 12));
    case OVCMSG_TURN_PHASE_REQUEST:
      return CheckPackedRequest(GetLe32(m, 12));
    case OVCMSG_UNIT_ORDER:
    case OVCMSG_UNIT_ORDER_REQUEST: {
      NetUnitOrder order;
      ReadNetUnitOrder(m + 16, &order);
      return CheckNetUnitOrder(order);
    }
    case OVCMSG_PRODUCTION:
    case OVCMSG_PRODUCTION_REQUEST:
      return InRange(GetS32(m, 16), 0, kSiteCount - 1) && InRange(GetS32(m, 20), 0, kWeaponCount - 1) &&
             IsNation(GetS32(m, 24));
    case OVCMSG_THINK_ORDER:
      return CheckThinkOrderWire(m + 16);
    case OVCMSG_LABEL_EDIT:
    case OVCMSG_LABEL_EDIT_REQUEST: {
      NetLabelEdit edit;
      ReadNetLabelEdit(m + 16, &edit);
      return CheckNetLabelEdit(edit);
    }
    case OVCMSG_REPLENISHMENT: {
      // Party numbers run nation after nation: the first kPartySlotsPerNation belong to nation 1,
      // the next run to nation 2. The party must therefore lie in the run of the nation the
      // message names.
      const s32 nation = GetS32(m, 16), party = GetS32(m, 20), planes = GetS32(m, 24);
      return IsNation(nation) && InRange(party, 0, kPartyCount - 1) && party / kPartySlotsPerNation + 1 == nation &&
             InRange(planes, 1, 10);
    }
    default:
      return 1;  // the id alone, or reserved fields only
  }
}

}  // namespace

const NetMessageRule* GetNetMessageRule(int id) {
  // Ids outside the table and unnamed placeholders give null. An id marked kNetUseNever still
  // gives its rule, so its name stays available; refusing it is left to CheckNetMessage.
  if (id <= 0 || id >= kNetMessageIdLimit || !kRules[id].name) return nullptr;
  return &kRules[id];
}

int CheckNetMessage(const void* data, uint32_t size, const char** reason) {
  const char* why = nullptr;
  const uint8_t* m = (const uint8_t*)data;
  const NetMessageRule* rule = nullptr;
  // The id needs four bytes, so the size is tested before anything is read. An id with its top bit
  // set turns negative and is refused by GetNetMessageRule.
  if (!data || size < 4) {
    why = "shorter than a message id";
  } else if (!(rule = GetNetMessageRule((int)GetS32(m, 0))) || rule->use == kNetUseNever) {
    why = "an id this program does not receive";
  } else {
    switch (rule->use) {
      case kNetUseFixed:
        if (size != (uint32_t)rule->size) why = "a length its layout does not have";
        break;
      case kNetUseUpTo:
        if (size > (uint32_t)rule->size) why = "longer than its layout";
        break;
      case kNetUseBlock:
        if (size != kNetFileBlockHeaderSize + kNetFileBlockLength) why = "a block of another length";
        break;
      case kNetUseGameData:
        if (size < (uint32_t)rule->size) why = "shorter than its head";
        break;
    }
    // Runs only when the length was accepted, since CheckPayload reads fixed offsets without
    // testing the size again.
    if (!why && !CheckPayload(rule->id, m, size)) why = "a value out of its range";
  }
  // Written on success too, as null, so a caller never sees the reason of an earlier message. The
  // texts are literals and must not be freed, and the caller may pass null when it needs no
  // reason.
  if (reason) *reason = why;
  return why == nullptr;
}

// ---------------------------------------------------------------- records

int CheckNetPlayerSettings(const NetPlayerSettings& p) {
  // Nation 0 is allowed because a player may hold none yet. The budget only has to be non-negative
  // here; the tighter limits on a guest's choice are in CheckSetupMessage.
  return IsSlot(p.slot) && InRange(p.nation, 0, 4) && p.funds >= 0 && InRange(p.anthem, 0, 3) &&
         InRange(p.alliance, 0, 15) && InRange(p.productionType, 0, 255);
}

int CheckNetGameSettings(const NetGameSettings& g) {
  if (!InRange(g.turnLimit, 1, 100) || !InRange(g.unitLimit, 1, 40) || !InRange(g.victoryLabels, 0, 1) ||
      !InRange(g.victoryLabelKind, 0, 1) || !InRange(g.fog, 0, 1))
    return 0;
  for (int n = 0; n < 4; ++n) {
    // Controllers of players are 5 plus the slot, so slot 3 gives the largest value, 8. An
    // alliance is four bits, hence 15 at most.
    if (!InRange(g.controller[n], 0, 8) || !InRange(g.alliance[n], 0, 15) || !InRange(g.anthem[n], 0, 3) ||
        !InRange(g.thinkLevel[n], 0, 3) || !InRange(g.productionType[n], 0, 255))
      return 0;
  }
  return 1;
}

int CheckNetUnitOrder(const NetUnitOrder& o) {
  // The party is bounded first, then its nation is derived from its number and must equal the one
  // sent. The fields are unsigned bytes, so upper bounds are enough.
  if (o.party >= kPartyCount || o.nation != o.party / kPartySlotsPerNation + 1) return 0;
  if (!IsHexOrNone(o.originX, o.originY) || !IsHexOrNone(o.pointedX, o.pointedY) ||
      !IsHexOrNone(o.destX, o.destY) || !IsHexOrNone(o.targetX, o.targetY))
    return 0;
  if (o.mode > 6 || o.state > 8) return 0;
  // 255 means no target party, and the target nation may be 0 for the same reason that nations
  // count from 1.
  if (o.targetParty != 255 && o.targetParty >= kPartyCount) return 0;
  return o.targetNation <= 4;
}

int CheckNetLabelEdit(const NetLabelEdit& e) {
  if (e.kind > 1 || e.slot >= kLabelCount || !IsHexOrNone(e.hexX, e.hexY)) return 0;
  // What the index counts depends on the kind: sites for kind 1, parties for kind 0. 255 passes
  // for both as no index.
  const int limit = e.kind == 1 ? kSiteCount : kPartyCount;
  return e.index == 255 || e.index < limit;
}

void WriteNetPlayerSettings(const NetPlayerSettings& in, uint8_t* out) {
  // The image is 116 bytes: six 32-bit words up to 24, 60 weapon bytes up to 84 and two 16-byte
  // texts. WriteNetSettingsBlock steps by this size, so a longer record would shift every field
  // after it.
  PutS32(out, 0, in.slot);
  PutS32(out, 4, in.nation);
  PutS32(out, 8, in.funds);
  PutS32(out, 12, in.anthem);
  PutS32(out, 16, in.alliance);
  PutS32(out, 20, in.productionType);
  memcpy(out + 24, in.weapons, 60);
  memcpy(out + 84, in.productionTypeName, 16);
  memcpy(out + 100, in.nationName, 16);
}

void ReadNetPlayerSettings(const uint8_t* in, NetPlayerSettings* out) {
  out->slot = GetS32(in, 0);
  out->nation = GetS32(in, 4);
  out->funds = GetS32(in, 8);
  out->anthem = GetS32(in, 12);
  out->alliance = GetS32(in, 16);
  out->productionType = GetS32(in, 20);
  memcpy(out->weapons, in + 24, 60);
  // Both texts are terminated on reading, whatever the sender put in their last byte.
  CopyText(out->productionTypeName, in + 84, 16);
  CopyText(out->nationName, in + 100, 16);
}

void WriteNetGameSettings(const NetGameSettings& in, uint8_t* out) {
  PutS32(out, 0, in.turnLimit);
  PutS32(out, 4, in.unitLimit);
  PutS32(out, 8, in.victoryLabels);
  PutS32(out, 12, in.victoryLabelKind);
  PutS32(out, 16, in.fog);
  // After five single words come five arrays of four words, each 16 bytes: alliance of index 2
  // lies at 36 + 8 = 44. The arrays end at 100, the weapon lists of 4 times 60 bytes at 340 and
  // the names at 404.
  for (int n = 0; n < 4; ++n) {
    PutS32(out, 20 + 4 * n, in.controller[n]);
    PutS32(out, 36 + 4 * n, in.alliance[n]);
    PutS32(out, 52 + 4 * n, in.anthem[n]);
    PutS32(out, 68 + 4 * n, in.thinkLevel[n]);
    PutS32(out, 84 + 4 * n, in.productionType[n]);
  }
  memcpy(out + 100, in.weapons, 240);
  // The four 16-byte names are copied as one run; the reader takes them one by one so that each
  // gets its own terminator.
  memcpy(out + 340, in.productionTypeName, 64);
}

void ReadNetGameSettings(const uint8_t* in, NetGameSettings* out) {
  out->turnLimit = GetS32(in, 0);
  out->unitLimit = GetS32(in, 4);
  out->victoryLabels = GetS32(in, 8);
  out->victoryLabelKind = GetS32(in, 12);
  out->fog = GetS32(in, 16);
  for (int n = 0; n < 4; ++n) {
    out->controller[n] = GetS32(in, 20 + 4 * n);
    out->alliance[n] = GetS32(in, 36 + 4 * n);
    out->anthem[n] = GetS32(in, 52 + 4 * n);
    out->thinkLevel[n] = GetS32(in, 68 + 4 * n);
    out->productionType[n] = GetS32(in, 84 + 4 * n);
    CopyText(out->productionTypeName[n], in + 340 + 16 * n, 16);
  }
  memcpy(out->weapons, in + 100, 240);
}

void WriteNetSettingsBlock(const NetSettingsBlock& in, uint8_t* out) {
  PutS32(out, 0, in.turnSlot);
  // Four player records of 116 bytes after the turn word end at 4 + 464 = 468, where the game
  // settings start. With their 404 bytes the block is 872 bytes long.
  for (int s = 0; s < 4; ++s) WriteNetPlayerSettings(in.players[s], out + 4 + 116 * s);
  WriteNetGameSettings(in.game, out + 468);
}

void ReadNetSettingsBlock(const uint8_t* in, NetSettingsBlock* out) {
  out->turnSlot = GetS32(in, 0);
  for (int s = 0; s < 4; ++s) ReadNetPlayerSettings(in + 4 + 116 * s, &out->players[s]);
  ReadNetGameSettings(in + 468, &out->game);
}

void WriteNetUnitOrder(const NetUnitOrder& in, uint8_t* out) {
  // Listing the bytes by hand fixes their order on the wire independently of the struct's member
  // order or padding. State comes before mode, and ReadNetUnitOrder must keep the same order. With
  // the 16-bit and 32-bit fields the image is 20 bytes.
  const uint8_t bytes[14] = {in.party,    in.nation,   in.originX, in.originY,     in.pointedX,
                             in.pointedY, in.destX,    in.destY,   in.state,       in.mode,
                             in.targetParty, in.targetNation, in.targetX, in.targetY};
  memcpy(out, bytes, sizeof(bytes));
  PutLe16(out, 14, in.surrender);
  PutS32(out, 16, in.battleSeed);
}

void ReadNetUnitOrder(const uint8_t* in, NetUnitOrder* out) {
  out->party = in[0];
  out->nation = in[1];
  out->originX = in[2];
  out->originY = in[3];
  out->pointedX = in[4];
  out->pointedY = in[5];
  out->destX = in[6];
  out->destY = in[7];
  out->state = in[8];
  out->mode = in[9];
  out->targetParty = in[10];
  out->targetNation = in[11];
  out->targetX = in[12];
  out->targetY = in[13];
  out->surrender = GetLe16(in, 14);
  out->battleSeed = GetS32(in, 16);
}

void WriteNetLabelEdit(const NetLabelEdit& in, uint8_t* out) {
  out[0] = in.kind;
  out[1] = in.slot;
  out[2] = in.index;
  memcpy(out + 3, in.comment, 32);
  // The 32 bytes of text fill 3 to 34, so byte 35 is a fixed zero before the terrain.
  out[35] = 0;
  out[36] = in.terrain;
  out[37] = in.hexX;
  out[38] = in.hexY;
  out[39] = in.extra;
}

void ReadNetLabelEdit(const uint8_t* in, NetLabelEdit* out) {
  out->kind = in[0];
  out->slot = in[1];
  out->index = in[2];
  CopyText(out->comment, in + 3, 32);
  // The byte at 35 is not read; the struct gets zero whatever arrived.
  out->zero = 0;
  out->terrain = in[36];
  out->hexX = in[37];
  out->hexY = in[38];
  out->extra = in[39];
}

void WriteNetSlotData(const NetSlotData& in, uint8_t* out) {
  // Four state words, four 18-byte names from 16 and four 16-byte tags from 88 make 152 bytes. The
  // states come first, which lets CheckPayload test them in a message that was cut short.
  for (int s = 0; s < 4; ++s) {
    PutS32(out, 4 * s, in.state[s]);
    memcpy(out + 16 + 18 * s, in.name[s], 18);
    memcpy(out + 88 + 16 * s, in.tag[s], 16);
  }
}

void ReadNetSlotData(const uint8_t* in, NetSlotData* out) {
  // Reads all 152 bytes, so the caller must supply a full record even when the received message
  // was shorter than its layout.
  for (int s = 0; s < 4; ++s) {
    out->state[s] = GetS32(in, 4 * s);
    CopyText(out->name[s], in + 16 + 18 * s, 18);
    CopyText(out->tag[s], in + 88 + 16 * s, 16);
  }
}

void WriteNetChatMessage(const NetChatMessage& in, uint8_t* out) {
  PutLe16(out, 0, in.recipients);
  PutLe16(out, 2, in.senderSlot);
  // The text field has a fixed 85 bytes and is copied whole, so the image is 89 bytes however
  // short the line is.
  memcpy(out + 4, in.text, 85);
}

void ReadNetChatMessage(const uint8_t* in, NetChatMessage* out) {
  out->recipients = GetLe16(in, 0);
  out->senderSlot = GetLe16(in, 2);
  CopyText(out->text, in + 4, 85);
}

void WriteFileTransferHeader(const FileTransferHeader& in, uint8_t* out) {
  // The id is part of this record, so the image is a complete message of 61 bytes and in.id must
  // hold the message id.
  PutS32(out, 0, in.id);
  PutS32(out, 4, in.senderSlot);
  PutLe16(out, 8, in.zero);
  PutLe16(out, 10, in.kind);
  PutS32(out, 12, in.totalSize);
  PutS32(out, 16, in.blockLength);
  PutS32(out, 20, in.blockCount);
  PutS32(out, 24, in.blockAck);
  memcpy(out + 28, in.name, 33);
}

void ReadFileTransferHeader(const uint8_t* in, FileTransferHeader* out) {
  out->id = GetS32(in, 0);
  out->senderSlot = GetS32(in, 4);
  out->zero = GetLe16(in, 8);
  out->kind = GetLe16(in, 10);
  out->totalSize = GetS32(in, 12);
  out->blockLength = GetS32(in, 16);
  out->blockCount = GetS32(in, 20);
  out->blockAck = GetS32(in, 24);
  CopyText(out->name, in + 28, 33);
}

void WriteFileBlockHeader(const FileBlockHeader& in, uint8_t* out) {
  // As with the file header, the id is the first field. The block's data follows these 16 bytes.
  PutS32(out, 0, in.id);
  PutS32(out, 4, in.zero);
  PutS32(out, 8, in.index);
  PutS32(out, 12, in.length);
}

void ReadFileBlockHeader(const uint8_t* in, FileBlockHeader* out) {
  out->id = GetS32(in, 0);
  out->zero = GetS32(in, 4);
  out->index = GetS32(in, 8);
  out->length = GetS32(in, 12);
}

uint32_t PackTurnPhase(int nationWithFall, int phase, int turn) {
  // Nation 2 with fall 1 is passed as 0x12; with phase 3 and turn 10 the result is 0x0A030012.
  // Each value is masked to a byte so that it cannot spill into its neighbour, and the turn is
  // made unsigned before the shift because values from 128 up would reach the sign bit.
  return (uint32_t)(nationWithFall & 0xFF) | ((uint32_t)(phase & 0xFF) << 16) | ((uint32_t)(turn & 0xFF) << 24);
}

uint32_t PackTurnPhaseRequest(int nationWithFall, int code) {
  // Nation 3 with fall 0 and code 4 gives 0x00040003. The top byte stays zero, since a request
  // carries no turn.
  return (uint32_t)(nationWithFall & 0xFF) | ((uint32_t)(code & 0xFF) << 16);
}
