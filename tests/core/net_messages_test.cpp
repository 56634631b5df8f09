// net_messages_test.cpp -- the protocol table: every id with its size, the wire images of the
// records (round trips, byte positions), and the receiver's checks of lengths and values.
#include "network/net_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/direct_play_types.h"

namespace {

// Builds a valid message for each received id, then spoils one length or one field at a time and
// expects CheckNetMessage to change from acceptance to refusal. Message() supplies those valid
// bytes, so each refusal case leans on its values: changing one there can change what a later case
// proves. The remaining tests write records into wire buffers and look at fixed byte positions
// besides reading them back, because a round trip alone would pass if writer and reader shared the
// same wrong offset.
typedef std::vector<uint8_t> Bytes;

// A well-formed message of each id this program receives (values in range).
Bytes Message(int id, uint32_t size) {
  // Bytes that no case below sets stay zero, and for ids without a case that is already a valid
  // message. The size must cover the highest offset its case writes, since nothing here checks it.
  Bytes m(size, 0);
  PutNetMessageId(m.data(), id);
  switch (id) {
    case OVCMSG_SETSLOTID:
      PutLe32(m.data(), 4, 2);
      break;
    case OVCMSG_GAMESETTING_GAME:
    case OVCMSG_GAMESETTING_NEXT: {
      NetSettingsBlock block = {};
      // 0xFFFF passes as a turn slot, whereas 5 is refused in the range test.
      block.turnSlot = 0xFFFF;
      block.game.turnLimit = 30;
      block.game.unitLimit = 40;
      // The block takes 872 bytes. It starts at byte 4 of the GAME form (4 + 872 = 876) and at
      // byte 8 of the NEXT form, where it ends at 880 and the last four of the 884 bytes stay
      // zero.
      WriteNetSettingsBlock(block, m.data() + (id == OVCMSG_GAMESETTING_NEXT ? 8 : 4));
      break;
    }
    case OVCMSG_FILETRANSFER_HEADER: {
      // The block count must agree with the total: 25000 bytes in blocks of 10240 fill two (20480)
      // and need a third. The range test sets the count to 4 to break this.
      FileTransferHeader h = {OVCMSG_FILETRANSFER_HEADER, 0, 0, 1, 25000, kNetFileBlockLength, 3, 0, {}};
      WriteFileTransferHeader(h, m.data());
      break;
    }
    case OVCMSG_FILETRANSFER_DATA:
      PutLe32(m.data(), 12, kNetFileBlockLength);
      break;
    case OVCMSG_RECEIVE_OK:
      PutLe32(m.data(), 4, 1);
      PutLe32(m.data(), 12, 1);
      break;
    case OVCMSG_ANSWER_RESULT:
      PutLe32(m.data(), 4, 1);
      break;
    case OVCMSG_TURN_PHASE:
      PutLe32(m.data(), 12, PackTurnPhase(2, 4, 7));
      break;
    case OVCMSG_TURN_PHASE_REQUEST:
      PutLe32(m.data(), 12, PackTurnPhaseRequest(2, 4));
      break;
    case OVCMSG_UNIT_ORDER:
    case OVCMSG_UNIT_ORDER_REQUEST: {
      // Party and nation must agree. Parties run from 0 to 159 in equal shares for four nations,
      // so 41 lies in the second forty and belongs to nation 2. The 255 with nation 0 after the
      // mode stands for no target.
      NetUnitOrder o = {41, 2, 3, 4, 3, 4, 5, 6, 2, 0, 255, 0, 255, 255, 0, -5};
      WriteNetUnitOrder(o, m.data() + 16);
      break;
    }
    case OVCMSG_PRODUCTION:
    case OVCMSG_PRODUCTION_REQUEST:
      PutLe32(m.data(), 16, 12);
      PutLe32(m.data(), 20, 30);
      PutLe32(m.data(), 24, 3);
      break;
    case OVCMSG_LABEL_EDIT:
    case OVCMSG_LABEL_EDIT_REQUEST: {
      NetLabelEdit e = {1, 5, 17, "HQ", 0, 3, 255, 255, 0};
      WriteNetLabelEdit(e, m.data() + 16);
      break;
    }
    case OVCMSG_CHATDATA:
      // Only the eight characters are copied; the zero-filled buffer ends the text. The sender's
      // slot in the head is also left at zero, which the leading '0' has to match.
      memcpy(m.data() + 8, "0HOST>hi", 8);  // the line begins with its sender's slot digit
      break;
    case OVCMSG_REPLENISHMENT:
      PutLe32(m.data(), 16, 2);   // nation 2
      PutLe32(m.data(), 20, 41);  // its party 41
      PutLe32(m.data(), 24, 3);   // 3 planes
      break;
  }
  return m;
}

struct IdCase {
  int id;
  uint32_t size;
};
// Sizes count the whole message, id included. An id added here also needs valid values from
// Message(), because the size test expects the message to be accepted before it tries wrong
// lengths.
const IdCase kFixed[] = {
    {OVCMSG_SETSLOTID, 8},         {OVCMSG_REJECTPLAYER, 8},      {OVCMSG_NEXTMAPSELECT, 4},
    {OVCMSG_NEXTGAMESETTING, 4},   {OVCMSG_GAMESETTING_GAME, 876}, {OVCMSG_GAMESETTING_DONE, 120},
    {OVCMSG_GAMESETTING_NEXT, 884}, {OVCMSG_ARRANGE_END, 8},       {OVCMSG_GAME_START, 4},
    {OVCMSG_CHATDATA, 93},         {OVCMSG_FILETRANSFER_HEADER, 61}, {OVCMSG_FILETRANSFER_DATA, 16 + 10240},
    {OVCMSG_RECEIVE_OK, 16},       {OVCMSG_DISCCONECT, 8},        {OVCMSG_YOUR_TURN, 16},
    {OVCMSG_ITS_MINE, 16},         {OVCMSG_REQUEST_SEND_ORDER, 16}, {OVCMSG_EXECUTE_THINK_END, 8},
    {OVCMSG_ANSWER, 12},           {OVCMSG_ANSWER_RESULT, 24},    {OVCMSG_BUSY_STATE, 16},
    {OVCMSG_SIGNAL, 8},            {OVCMSG_GAME_OVER, 4},         {OVCMSG_VERSION, 24},
    {OVCMSG_PING, 16},             {OVCMSG_PING_REPLY, 16},       {OVCMSG_TURN_PHASE, 20},
    {OVCMSG_TURN_PHASE_REQUEST, 16}, {OVCMSG_UNIT_ORDER, 36},     {OVCMSG_UNIT_ORDER_REQUEST, 36},
    {OVCMSG_PRODUCTION, 28},       {OVCMSG_PRODUCTION_REQUEST, 28}, {OVCMSG_THINK_ORDER, 72},
    {OVCMSG_LABEL_EDIT, 56},       {OVCMSG_LABEL_EDIT_REQUEST, 56}, {OVCMSG_REPLENISHMENT, 28},
    {OVCMSG_PRODUCTION_TYPES, 4 + 1216},
};

TEST(NetMessages, EveryFixedMessageHasExactlyItsSize) {
  for (const IdCase& c : kFixed) {
    const NetMessageRule* rule = GetNetMessageRule(c.id);
    // An ASSERT, because the next lines dereference the rule; it ends the whole test, so later ids
    // are not tried.
    ASSERT_NE(rule, nullptr) << c.id;
    EXPECT_EQ(rule->id, c.id);
    const char* why = nullptr;
    EXPECT_TRUE(CheckNetMessage(Message(c.id, c.size).data(), c.size, &why)) << rule->name << ": " << why;
    for (uint32_t wrong : {c.size - 1, c.size + 1}) {
      // Built at full size and only then resized. Message() writes up to the last byte of some ids
      // (RECEIVE_OK fills bytes 12 to 15 of 16), so asking it for the short size would write past
      // the buffer. The fields also stay valid, leaving the length as the only change.
      Bytes m = Message(c.id, c.size);
      m.resize(wrong);
      EXPECT_FALSE(CheckNetMessage(m.data(), wrong, &why)) << rule->name << " of " << wrong << " bytes";
    }
  }
}

TEST(NetMessages, IdsThatAreNeverReceivedAreRefused) {
  // Besides unused numbers among the real ids, -1 and 1000 try the lookup beyond both ends of the
  // table.
  for (int id : {0, 6, 15, 20, 21, 26, 37, 47, -1, 1000}) {
    Bytes m = Message(id, 16);
    EXPECT_FALSE(CheckNetMessage(m.data(), 16, nullptr)) << id;
  }
  EXPECT_EQ(GetNetMessageRule(37), nullptr);
  // Three bytes is less than the shortest message in the table, which has four.
  EXPECT_FALSE(CheckNetMessage(Message(1, 8).data(), 3, nullptr));
  EXPECT_FALSE(CheckNetMessage(nullptr, 8, nullptr));
}

TEST(NetMessages, VariableMessagesKeepToTheirBounds) {
  // The slot table may arrive short (its tags then read "----"), never long.
  EXPECT_TRUE(CheckNetMessage(Message(OVCMSG_SETSLOTDATA, 156).data(), 156, nullptr));
  EXPECT_TRUE(CheckNetMessage(Message(OVCMSG_SETSLOTDATA, 120).data(), 120, nullptr));
  EXPECT_FALSE(CheckNetMessage(Message(OVCMSG_SETSLOTDATA, 157).data(), 157, nullptr));
  // Game data: the count must match what follows the head.
  Bytes server = Message(OVCMSG_GAME_FROM_SERVER, 12 + 5);
  // The count at byte 8 covers what follows the 12-byte head: 17 - 12 = 5. A count of 6 claims one
  // byte more than arrived.
  PutLe32(server.data(), 8, 5);
  EXPECT_TRUE(CheckNetMessage(server.data(), (uint32_t)server.size(), nullptr));
  PutLe32(server.data(), 8, 6);
  EXPECT_FALSE(CheckNetMessage(server.data(), (uint32_t)server.size(), nullptr));
  // In 32 bits 12 + 0xFFFFFFFF wraps round to 11, which is below 17, so a check that merely added
  // head and count could be fooled.
  PutLe32(server.data(), 8, 0xFFFFFFFF);
  EXPECT_FALSE(CheckNetMessage(server.data(), (uint32_t)server.size(), nullptr));
}

// The offset counts from the start of the message, head included, and the value replaces four
// bytes there in little-endian order.
struct ValueCase {
  const char* name;
  int id;
  uint32_t size;
  size_t offset;
  uint32_t value;
};

TEST(NetMessages, ValuesOutOfTheirRangeAreRefused) {
  // Some values are packed. In 0x62 the low digit is nation 2 in charge and the high digit the
  // fallen nation 6. In 0x00040001 the chat's slot is the upper half, 4. Replenished party 5 is in
  // range but belongs to nation 1, while the message names nation 2.
  const ValueCase cases[] = {
      {"slot id 0 (the host's)", OVCMSG_SETSLOTID, 8, 4, 0},
      {"slot id 4", OVCMSG_SETSLOTID, 8, 4, 4},
      {"a slot state of 2", OVCMSG_SETSLOTDATA, 156, 8, 2},
      {"a departed slot 7", OVCMSG_DISCCONECT, 8, 4, 7},
      {"a negative version slot", OVCMSG_VERSION, 24, 4, 0xFFFFFFFF},
      {"busy 2", OVCMSG_BUSY_STATE, 16, 12, 2},
      {"a transfer kind 9", OVCMSG_RECEIVE_OK, 16, 12, 9},
      {"a file of 1 MB", OVCMSG_FILETRANSFER_HEADER, 61, 12, 1 << 20},
      {"a block count that does not match", OVCMSG_FILETRANSFER_HEADER, 61, 20, 4},
      {"a block length of 100", OVCMSG_FILETRANSFER_HEADER, 61, 16, 100},
      {"a block of another length", OVCMSG_FILETRANSFER_DATA, 16 + 10240, 12, 100},
      {"a negative block index", OVCMSG_FILETRANSFER_DATA, 16 + 10240, 8, 0xFFFFFFFF},
      {"nation 5 in charge", OVCMSG_TURN_PHASE, 20, 12, PackTurnPhase(5, 4, 7)},
      {"a fallen nation 6", OVCMSG_TURN_PHASE, 20, 12, PackTurnPhase(0x62, 4, 7)},
      {"request code 5", OVCMSG_TURN_PHASE_REQUEST, 16, 12, PackTurnPhaseRequest(1, 5)},
      {"site 200", OVCMSG_PRODUCTION, 28, 16, 200},
      {"weapon 255", OVCMSG_PRODUCTION_REQUEST, 28, 20, 255},
      {"nation 0 producing", OVCMSG_PRODUCTION, 28, 24, 0},
      {"turn limit 0", OVCMSG_GAMESETTING_GAME, 876, 4 + 468, 0},
      {"turn slot 5", OVCMSG_GAMESETTING_GAME, 876, 4, 5},
      {"a chosen nation 9", OVCMSG_GAMESETTING_DONE, 120, 8, 9},
      {"chat from slot 4", OVCMSG_CHATDATA, 93, 4, 0x00040001},
      {"a chat line in another slot's name", OVCMSG_CHATDATA, 93, 8, '1'},
      {"a replenishment of 11 planes", OVCMSG_REPLENISHMENT, 28, 24, 11},
      {"a replenishment of no planes", OVCMSG_REPLENISHMENT, 28, 24, 0},
      {"a replenished party of another nation", OVCMSG_REPLENISHMENT, 28, 20, 5},
      {"a replenished party 160", OVCMSG_REPLENISHMENT, 28, 20, 160},
  };
  for (const ValueCase& c : cases) {
    Bytes m = Message(c.id, c.size);
    // The untouched message must pass first; otherwise the refusal below could come from some
    // other field and prove nothing.
    ASSERT_TRUE(CheckNetMessage(m.data(), c.size, nullptr)) << c.name << " (the unchanged message)";
    PutLe32(m.data(), c.offset, c.value);
    EXPECT_FALSE(CheckNetMessage(m.data(), c.size, nullptr)) << c.name;
  }
}

TEST(NetMessages, UnitOrdersLabelsAndThinkOrdersAreCheckedFieldByField) {
  struct OrderCase {
    const char* name;
    size_t field;
    uint8_t value;
  } orders[] = {{"party 160", 0, 160}, {"nation of another party", 1, 3}, {"origin x 48", 2, 48},
                {"destination y 200", 7, 200}, {"mode 7", 9, 7}, {"target party 170", 10, 170},
                {"target nation 5", 11, 5}};
  for (const OrderCase& c : orders) {
    Bytes m = Message(OVCMSG_UNIT_ORDER, 36);
    // Field numbers count from the start of the record, which follows a 16-byte head, so field 10
    // is byte 26 of the message.
    m[16 + c.field] = c.value;
    EXPECT_FALSE(CheckNetMessage(m.data(), 36, nullptr)) << c.name;
  }
  struct LabelCase {
    const char* name;
    size_t field;
    uint8_t value;
  } labels[] = {{"kind 2", 0, 2}, {"row 60", 1, 60}, {"site 200", 2, 200}, {"hex x 50", 37, 50}};
  for (const LabelCase& c : labels) {
    Bytes m = Message(OVCMSG_LABEL_EDIT, 56);
    m[16 + c.field] = c.value;
    EXPECT_FALSE(CheckNetMessage(m.data(), 56, nullptr)) << c.name;
  }
  Bytes think = Message(OVCMSG_THINK_ORDER, 72);
  PutLe16(think.data(), 16 + 42, 7);  // no such order type
  EXPECT_FALSE(CheckNetMessage(think.data(), 72, nullptr));
  // The type goes back to a valid one before the party is spoiled, so that the party alone causes
  // the next refusal. Party 200 then stays in place while type 6 makes the same bytes acceptable.
  PutLe16(think.data(), 16 + 42, 1);
  PutLe16(think.data(), 16, 200);  // no such party
  EXPECT_FALSE(CheckNetMessage(think.data(), 72, nullptr));
  PutLe16(think.data(), 16 + 42, 6);  // the end of the phase names no party
  EXPECT_TRUE(CheckNetMessage(think.data(), 72, nullptr));
  // Positions on the map (the end order may name none) and carriers of the party table or none.
  struct ThinkCase {
    const char* name;
    int type;
    size_t field;
    int value;
    bool valid;
  } thinks[] = {{"a move to x 48", 0, 30, 48, false},       {"a battle at target y 255", 1, 46, 255, false},
                {"a negative destination", 0, 32, -1, false}, {"the end at no position", 6, 30, 255, true},
                {"the end at x 300", 6, 30, 300, false},      {"a carrier 160", 5, 20, 160, false},
                {"no carrier", 5, 20, 255, true},             {"a load into party 200", 5, 48, 200, false},
                {"a load into party 159", 5, 48, 159, true}};
  for (const ThinkCase& c : thinks) {
    Bytes m = Message(OVCMSG_THINK_ORDER, 72);
    PutLe16(m.data(), 16 + 42, (uint16_t)c.type);
    // The field is 16 bits wide, so -1 is sent as 0xFFFF. For x 300 the low byte alone would be
    // 44, a column on the map, so the check has to look at both bytes.
    PutLe16(m.data(), 16 + c.field, (uint16_t)c.value);
    EXPECT_EQ(CheckNetMessage(m.data(), 72, nullptr), c.valid ? 1 : 0) << c.name;
  }
}

TEST(NetMessages, RecordsRoundTripFieldByField) {
  // Zeroed first, so that the bytes behind the short names written below are known when the whole
  // block is compared.
  NetSettingsBlock block = {};
  block.turnSlot = 2;
  for (int s = 0; s < 4; ++s) {
    NetPlayerSettings& p = block.players[s];
    p.slot = s;
    p.nation = s + 1;
    p.funds = 100000 * (s + 1);
    p.anthem = 3 - s;
    p.alliance = 1 << s;
    p.productionType = s;
    // Three rows of 20 weapons: k = 20 is the first of row 1, and slot 2 holds 20 + 2 = 22 there,
    // the byte looked up in the wire image below.
    for (int k = 0; k < 60; ++k) p.weapons[k / 20][k % 20] = (uint8_t)(k + s);
    snprintf(p.productionTypeName, sizeof(p.productionTypeName), "type%d", s);
    snprintf(p.nationName, sizeof(p.nationName), "nation%d", s);
    block.game.controller[s] = 5 + s;
    block.game.thinkLevel[s] = 2;
    snprintf(block.game.productionTypeName[s], 16, "g%d", s);
  }
  block.game.turnLimit = 99;
  block.game.unitLimit = 33;
  block.game.fog = 1;
  uint8_t wire[872];
  WriteNetSettingsBlock(block, wire);
  EXPECT_EQ(GetLe32(wire, 0), 2u);
  // Four bytes of turn slot come first, then four players of 116 bytes each, so the game part
  // starts at 4 + 4 * 116 = 468. Funds lie 8 bytes into a player and weapons 24.
  EXPECT_EQ(GetLe32(wire, 4 + 116 + 8), 200000u);      // slot 1's funds
  EXPECT_EQ(wire[4 + 116 * 2 + 24 + 20], 20 + 2);      // slot 2's first ground weapon
  EXPECT_EQ(GetLe32(wire, 468), 99u);                  // the turn limit
  EXPECT_EQ(GetLe32(wire, 468 + 20 + 4 * 3), 8u);      // nation 4's controller
  NetSettingsBlock back;
  ReadNetSettingsBlock(wire, &back);
  // This compares every byte of an object that started uninitialised, so the reader must fill all
  // of it, name tails included. A field it leaves unset would make this fail.
  EXPECT_EQ(memcmp(&back, &block, sizeof(block)), 0);

  NetUnitOrder order = {41, 2, 1, 2, 3, 4, 5, 6, 2, 1, 77, 3, 9, 10, 0x1234, -123456};
  uint8_t orderWire[20];
  WriteNetUnitOrder(order, orderWire);
  EXPECT_EQ(orderWire[9], 1);
  EXPECT_EQ(GetLe16(orderWire, 14), 0x1234);
  EXPECT_EQ((int32_t)GetLe32(orderWire, 16), -123456);
  NetUnitOrder orderBack;
  ReadNetUnitOrder(orderWire, &orderBack);
  EXPECT_EQ(memcmp(&orderBack, &order, sizeof(order)), 0);

  NetLabelEdit edit = {0, 3, 41, "", 0, 7, 255, 255, 9};
  memset(edit.comment, 'A', sizeof(edit.comment));  // no terminator: reading adds one
  uint8_t labelWire[40];
  WriteNetLabelEdit(edit, labelWire);
  NetLabelEdit labelBack;
  ReadNetLabelEdit(labelWire, &labelBack);
  // The reader puts its zero over the last of the 32 letters, so 31 come back and the record
  // differs from the one written; the fields are therefore compared singly.
  EXPECT_EQ(labelBack.comment[31], 0);
  EXPECT_EQ(std::string(labelBack.comment), std::string(31, 'A'));
  EXPECT_EQ(labelBack.terrain, 7);
  EXPECT_EQ(labelBack.extra, 9);

  FileTransferHeader header = {13, 0, 0, 1, 25000, 10240, 3, 0, {}};
  // The name is filled to its last byte without a terminator; the length of 32 at the end shows
  // that the reader ends it.
  memset(header.name, 'n', sizeof(header.name));
  uint8_t headerWire[61];
  WriteFileTransferHeader(header, headerWire);
  EXPECT_EQ(GetLe16(headerWire, 10), 1);
  EXPECT_EQ(GetLe32(headerWire, 20), 3u);
  FileTransferHeader headerBack;
  ReadFileTransferHeader(headerWire, &headerBack);
  EXPECT_EQ(headerBack.totalSize, 25000);
  EXPECT_EQ(strlen(headerBack.name), 32u);
}

TEST(NetMessages, PackedTurnAndPhase) {
  // The first argument fills the low byte, the second starts at bit 16 and the third at bit 24: 2,
  // 4 and 7 give 0x07040002. Bits 8 to 15 stay zero.
  EXPECT_EQ(PackTurnPhase(2, 4, 7), 0x07040002u);
  EXPECT_EQ(PackTurnPhase(0x31, 0, 12), 0x0C000031u);
  EXPECT_EQ(PackTurnPhaseRequest(3, 6), 0x00060003u);
}

}  // namespace
