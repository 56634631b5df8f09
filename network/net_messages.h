// net_messages.h -- the network message protocol: every message's id, name and size, the
// records the setup and the play exchange, their wire images and the checks a received
// message passes before anything of it is used.
//
// Design notes:
//  1. A message is a 32-bit message id followed by a payload of fixed layout; integers are
//     little-endian, 32-bit unless a field says otherwise; texts are Shift-JIS, zero-padded.
//  2. The records below are packed images with the wire layout (static_asserts hold their
//     sizes and key offsets), but a record is always written to and read from the wire field by
//     field (WriteNet* / ReadNet*), never copied whole, so byte order and padding never matter.
//     Reading terminates every text at its field size.
//  3. CheckNetMessage is the receiver's first gate: the id must be one this program receives,
//     the length exactly what the id's layout needs (or within the bounds of the variable
//     ones), and every index, count, flag and code of the payload in its range. Who may send a
//     message (the host, a guest of a given slot) is checked by the session, which knows the
//     players (network/receive_dispatch.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/game_records.h"

enum NetMessageId {
  OVCMSG_SETSLOTID = 1,
  OVCMSG_SETSLOTDATA = 2,
  OVCMSG_REJECTPLAYER = 3,
  OVCMSG_NEXTMAPSELECT = 4,
  OVCMSG_NEXTGAMESETTING = 5,
  OVCMSG_GAMESETTING_PLAYER = 6,
  OVCMSG_GAMESETTING_GAME = 7,
  OVCMSG_GAMESETTING_DONE = 8,
  OVCMSG_GAMESETTING_NEXT = 9,
  OVCMSG_ARRANGE_END = 10,
  OVCMSG_GAME_START = 11,
  OVCMSG_CHATDATA = 12,
  OVCMSG_FILETRANSFER_HEADER = 13,
  OVCMSG_FILETRANSFER_DATA = 14,
  OVCMSG_APP_FILETRANSFER = 15,
  OVCMSG_RECEIVE_OK = 16,
  OVCMSG_DISCCONECT = 17,
  OVCMSG_GAME_FROM_SERVER = 18,
  OVCMSG_GAME_FROM_CLIENT = 19,
  OVCMSG_SEND_REPLY = 20,
  OVCMSG_RECEIVE_REPLY = 21,
  OVCMSG_YOUR_TURN = 22,
  OVCMSG_ITS_MINE = 23,
  OVCMSG_REQUEST_SEND_ORDER = 24,
  OVCMSG_EXECUTE_THINK_END = 25,
  OVCMSG_SESSION_LOST = 26,
  OVCMSG_ANSWER = 27,
  OVCMSG_ANSWER_RESULT = 28,
  OVCMSG_BUSY_STATE = 29,
  OVCMSG_SIGNAL = 30,
  OVCMSG_GAME_OVER = 31,
  OVCMSG_VERSION = 32,
  OVCMSG_PING = 33,
  OVCMSG_PING_REPLY = 34,
  OVCMSG_TURN_PHASE = 35,
  OVCMSG_TURN_PHASE_REQUEST = 36,
  OVCMSG_UNIT_ORDER = 38,
  OVCMSG_UNIT_ORDER_REQUEST = 39,
  OVCMSG_PRODUCTION = 40,
  OVCMSG_PRODUCTION_REQUEST = 41,
  OVCMSG_THINK_ORDER = 42,
  OVCMSG_LABEL_EDIT = 43,
  OVCMSG_LABEL_EDIT_REQUEST = 44,
  // This program's own: the planes bought for a party in the replenishment phase, from the
  // machine of the party's owner (a guest to the host, the host to all).
  OVCMSG_REPLENISHMENT = 45,
  // This program's own: the host's production types (the 16 records of its "product.zrp"),
  // host to all once every guest has the map, before OVCMSG_NEXTGAMESETTING: the types every
  // machine offers and applies in the conditions, whatever its own file holds.
  OVCMSG_PRODUCTION_TYPES = 46,
  kNetMessageIdLimit = 47,  // ids run 1 to 46
};

// Message sizes, id included.
enum {
  kNetSlotIdSize = 8,
  kNetSlotDataSize = 156,
  kNetRejectSize = 8,
  kNetBareSize = 4,  // 4, 5, 11, 31: the id alone
  kNetSettingsGameSize = 876,
  kNetSettingsDoneSize = 120,
  kNetSettingsNextSize = 884,
  kNetArrangeEndSize = 8,
  kNetChatSize = 93,
  kNetFileHeaderSize = 61,
  kNetFileBlockHeaderSize = 16,
  kNetReceiveOkSize = 16,
  kNetDisconnectSize = 8,
  kNetFromServerHeadSize = 12,
  kNetFromClientHeadSize = 16,
  kNetSlotTripleSize = 16,  // 22, 23, 24, 33, 34: slot (or reserved) and two values
  kNetThinkEndSize = 8,
  kNetAnswerSize = 12,
  kNetAnswerResultSize = 24,
  kNetBusyStateSize = 16,
  kNetSignalSize = 8,
  kNetVersionSize = 24,
  kNetTurnPhaseSize = 20,
  kNetTurnPhaseRequestSize = 16,
  kNetUnitOrderSize = 36,
  kNetProductionSize = 28,
  kNetThinkOrderSize = 72,
  kNetLabelEditSize = 56,
  kNetReplenishmentSize = 28,  // id, reserved, reserved, 0, nation, party, planes
  kNetProductionTypesSize = 4 + 1216,  // id, 16 ProductionType of 76 bytes as "product.zrp" holds them
  kNetFileBlockLength = 10240,   // the data bytes of a file block
  kNetFileBlockLengthCode = 128, // what callers pass for it
  kNetGameDataMax = 10240,       // the n of messages 18 and 19
};

// What a receiver accepts of an id.
enum NetMessageUse {
  kNetUseNever = 0,  // never sent, or raised only locally: dropped on receipt
  kNetUseFixed,      // exactly `size` bytes
  kNetUseUpTo,       // 4 to `size` bytes (the slot table)
  kNetUseBlock,      // a file block: 16 + its block length
  kNetUseGameData,   // messages 18 and 19: their head + n
};

struct NetMessageRule {
  int id;
  const char* name;
  int use;   // NetMessageUse
  int size;  // the fixed size, the upper bound, or the head size
};
// The rule of an id; null outside 1-46 (and for 37, which does not exist).
const NetMessageRule* GetNetMessageRule(int id);

// Checks a received message (notes 3). 1 when it may be handled; 0 with a short reason (for
// the log) otherwise.
int CheckNetMessage(const void* data, uint32_t size, const char** reason);

// ---------------------------------------------------------------- records

#pragma pack(push, 1)
// One player's choice (116 bytes).
struct NetPlayerSettings {
  s32 slot;
  s32 nation;          // 1-4, 0 none chosen or the player left
  s32 funds;
  s32 anthem;          // 0-3
  s32 alliance;        // bit n - 1 for nation n
  s32 productionType;  // the position among the nation's offered types
  u8 weapons[3][20];   // air, ground, sea; 255 empty
  char productionTypeName[16];
  char nationName[16];
};
static_assert(sizeof(NetPlayerSettings) == 116, "NetPlayerSettings is 116 bytes");
static_assert(offsetof(NetPlayerSettings, weapons) == 24 && offsetof(NetPlayerSettings, nationName) == 100,
              "NetPlayerSettings offsets");

// The host's game conditions (404 bytes).
struct NetGameSettings {
  s32 turnLimit;         // 1-100
  s32 unitLimit;         // 1-40
  s32 victoryLabels;     // 0/1
  s32 victoryLabelKind;  // 0 unit labels, 1 site labels
  s32 fog;               // 0/1
  s32 controller[4];     // a nation that takes no part: 1
  s32 alliance[4];
  s32 anthem[4];
  s32 thinkLevel[4];
  s32 productionType[4];
  u8 weapons[4][60];     // per nation: air, ground, sea, 20 each
  char productionTypeName[4][16];
};
static_assert(sizeof(NetGameSettings) == 404, "NetGameSettings is 404 bytes");
static_assert(offsetof(NetGameSettings, controller) == 20 && offsetof(NetGameSettings, weapons) == 100 &&
                  offsetof(NetGameSettings, productionTypeName) == 340,
              "NetGameSettings offsets");

// The settings block of the setup (872 bytes; one per session).
struct NetSettingsBlock {
  s32 turnSlot;  // the slot whose turn it is to choose, 0xFFFF when all have chosen
  NetPlayerSettings players[4];
  NetGameSettings game;
};
static_assert(sizeof(NetSettingsBlock) == 872, "NetSettingsBlock is 872 bytes");
static_assert(offsetof(NetSettingsBlock, game) == 468, "NetSettingsBlock offsets");

// An order of the unit-order state machine (20 bytes).
struct NetUnitOrder {
  u8 party;
  u8 nation;
  u8 originX, originY;
  u8 pointedX, pointedY;
  u8 destX, destY;
  u8 state;
  u8 mode;
  u8 targetParty;
  u8 targetNation;
  u8 targetX, targetY;
  u16 surrender;
  s32 battleSeed;
};
static_assert(sizeof(NetUnitOrder) == 20, "NetUnitOrder is 20 bytes");
static_assert(offsetof(NetUnitOrder, surrender) == 14 && offsetof(NetUnitOrder, battleSeed) == 16,
              "NetUnitOrder offsets");

// A label change (40 bytes).
struct NetLabelEdit {
  u8 kind;          // 1 site or terrain label, 0 unit label
  u8 slot;          // the label row
  u8 index;         // site index or party index (255 none)
  char comment[32]; // first byte 0 when there is none
  u8 zero;
  u8 terrain;
  u8 hexX, hexY;    // 255, 255 when none
  u8 extra;         // passed through to the label rules
};
static_assert(sizeof(NetLabelEdit) == 40, "NetLabelEdit is 40 bytes");
static_assert(offsetof(NetLabelEdit, terrain) == 36 && offsetof(NetLabelEdit, extra) == 39, "NetLabelEdit offsets");

// The slot table the host broadcasts (the payload of OVCMSG_SETSLOTDATA, 152 bytes).
struct NetSlotData {
  s32 state[4];      // 0 free, 1 connected
  char name[4][18];
  char tag[4][16];   // "QK2-V" + version, or "接続中"
};
static_assert(sizeof(NetSlotData) == 152, "NetSlotData is 152 bytes");

// A chat line (the payload of OVCMSG_CHATDATA, 89 bytes).
struct NetChatMessage {
  u16 recipients;  // bit n - 1 for nation n
  u16 senderSlot;
  char text[85];   // at most 84 bytes and a terminator
};
static_assert(sizeof(NetChatMessage) == 89, "NetChatMessage is 89 bytes");

// The header of a file transfer: the whole OVCMSG_FILETRANSFER_HEADER message (61 bytes).
struct FileTransferHeader {
  s32 id;           // 13
  s32 senderSlot;
  u16 zero;
  u16 kind;         // 1 map, 3 turn reply, 4 saved game
  s32 totalSize;    // of the encoded data
  s32 blockLength;  // 10,240
  s32 blockCount;   // size / block length, rounded up
  s32 blockAck;     // per-block acknowledgement (0 in every transfer of this build)
  char name[33];    // empty in every transfer of this build; never used as a path
};
static_assert(sizeof(FileTransferHeader) == 61, "FileTransferHeader is 61 bytes");
static_assert(offsetof(FileTransferHeader, kind) == 10 && offsetof(FileTransferHeader, name) == 28,
              "FileTransferHeader offsets");

// The head of a file block message; block-length data bytes follow.
struct FileBlockHeader {
  s32 id;  // 14
  s32 zero;
  s32 index;   // from 0
  s32 length;  // the block length
};
static_assert(sizeof(FileBlockHeader) == 16, "FileBlockHeader is 16 bytes");
#pragma pack(pop)

// Field-by-field wire images (notes 2).
void WriteNetPlayerSettings(const NetPlayerSettings& in, uint8_t* out);
void ReadNetPlayerSettings(const uint8_t* in, NetPlayerSettings* out);
void WriteNetGameSettings(const NetGameSettings& in, uint8_t* out);
void ReadNetGameSettings(const uint8_t* in, NetGameSettings* out);
void WriteNetSettingsBlock(const NetSettingsBlock& in, uint8_t* out);
void ReadNetSettingsBlock(const uint8_t* in, NetSettingsBlock* out);
void WriteNetUnitOrder(const NetUnitOrder& in, uint8_t* out);
void ReadNetUnitOrder(const uint8_t* in, NetUnitOrder* out);
void WriteNetLabelEdit(const NetLabelEdit& in, uint8_t* out);
void ReadNetLabelEdit(const uint8_t* in, NetLabelEdit* out);
void WriteNetSlotData(const NetSlotData& in, uint8_t* out);
void ReadNetSlotData(const uint8_t* in, NetSlotData* out);
void WriteNetChatMessage(const NetChatMessage& in, uint8_t* out);
void ReadNetChatMessage(const uint8_t* in, NetChatMessage* out);
void WriteFileTransferHeader(const FileTransferHeader& in, uint8_t* out);
void ReadFileTransferHeader(const uint8_t* in, FileTransferHeader* out);
void WriteFileBlockHeader(const FileBlockHeader& in, uint8_t* out);
void ReadFileBlockHeader(const uint8_t* in, FileBlockHeader* out);

// Range checks of the records as received (1 in range).
int CheckNetPlayerSettings(const NetPlayerSettings& settings);
int CheckNetGameSettings(const NetGameSettings& settings);
int CheckNetUnitOrder(const NetUnitOrder& order);
int CheckNetLabelEdit(const NetLabelEdit& edit);

// The packed state of OVCMSG_TURN_PHASE: bits 0-7 the nation with its fall (bits 0-3 nation
// 1-4, bits 4-7 a fallen nation or 0), 16-23 the phase, 24-31 the turn.
uint32_t PackTurnPhase(int nationWithFall, int phase, int turn);
// The packed request of OVCMSG_TURN_PHASE_REQUEST: bits 0-7 the nation with its fall, 16-23
// the request code.
uint32_t PackTurnPhaseRequest(int nationWithFall, int code);

// Writes the message id into the first four bytes of a message buffer.
inline void PutNetMessageId(uint8_t* message, int id) {
  message[0] = (uint8_t)id;
  message[1] = (uint8_t)(id >> 8);
  message[2] = (uint8_t)(id >> 16);
  message[3] = (uint8_t)(id >> 24);
}
