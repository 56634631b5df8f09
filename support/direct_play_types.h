// direct_play_types.h -- the results, flags, identifiers and records of the DirectPlay-shaped
// session service that the support library's session class and the network play speak.
//
// The values are DirectPlay 4's documented ones, so results read the same in logs and to the
// callers that compare them. The records are this program's own fixed layouts (no pointers),
// because the service behind them is the program's own transport (network/transport.h).
#pragma once

#include <cstddef>
#include <cstdint>

typedef int32_t DpResult;  // COM-style: 0 success, negative failure

// ---- Results ----
constexpr DpResult kDpOk = 0;
constexpr DpResult kEFail = (DpResult)0x80004005u;
constexpr DpResult kENotImpl = (DpResult)0x80004001u;
constexpr DpResult kENoInterface = (DpResult)0x80004002u;
constexpr DpResult kEOutOfMemory = (DpResult)0x8007000Eu;
constexpr DpResult kEInvalidArg = (DpResult)0x80070057u;
// DirectPlay's own codes: 0x88770000 + n.
constexpr DpResult DpErrorCode(uint32_t n) { return (DpResult)(0x88770000u + n); }
constexpr DpResult kDpErrAlreadyInitialized = DpErrorCode(5);
constexpr DpResult kDpErrAccessDenied = DpErrorCode(10);
constexpr DpResult kDpErrBufferTooSmall = DpErrorCode(30);     // 0x8877001E
constexpr DpResult kDpErrCantCreatePlayer = DpErrorCode(60);
constexpr DpResult kDpErrCantCreateSession = DpErrorCode(70);
constexpr DpResult kDpErrInvalidPlayer = DpErrorCode(150);
constexpr DpResult kDpErrNoConnection = DpErrorCode(170);
constexpr DpResult kDpErrNoMessages = DpErrorCode(190);
constexpr DpResult kDpErrNoSessions = DpErrorCode(210);
constexpr DpResult kDpErrSendTooBig = DpErrorCode(230);
constexpr DpResult kDpErrTimeout = DpErrorCode(240);
constexpr DpResult kDpErrUnavailable = DpErrorCode(250);
constexpr DpResult kDpErrUserCancel = DpErrorCode(280);        // 0x88770118
constexpr DpResult kDpErrSessionLost = DpErrorCode(310);
constexpr DpResult kDpErrUninitialized = DpErrorCode(320);
constexpr DpResult kDpErrNoNewPlayers = DpErrorCode(330);
constexpr DpResult kDpErrConnecting = DpErrorCode(350);        // 0x8877015E
constexpr DpResult kDpErrConnectionLost = DpErrorCode(360);
constexpr DpResult kDpErrNotLobbied = DpErrorCode(1070);       // 0x8877042E
// Results of the program's own TCP/IP transport, for which DirectPlay has no code of its own.
constexpr DpResult kDpErrPortInUse = DpErrorCode(2001);      // hosting: another program holds the port
constexpr DpResult kDpErrUnknownHost = DpErrorCode(2002);    // the host's name is known to no name server

// ---- Player ids ----
constexpr uint32_t kDpIdSystem = 0;        // sender of system messages
constexpr uint32_t kDpIdAllPlayers = 0;    // destination: every player but the sender
constexpr uint32_t kDpIdServerPlayer = 1;  // the host's player

// ---- Flags ----
constexpr uint32_t kDpSendGuaranteed = 0x1;
constexpr uint32_t kDpSendAsync = 0x200;
constexpr uint32_t kDpReceiveAll = 0x1;
constexpr uint32_t kDpOpenJoin = 0x1;
constexpr uint32_t kDpOpenCreate = 0x2;
constexpr uint32_t kDpOpenReturnStatus = 0x80;  // a join answers kDpErrConnecting while it is under way
constexpr uint32_t kDpSessionNewPlayersDisabled = 0x1;
constexpr uint32_t kDpSessionMigrateHost = 0x4;
constexpr uint32_t kDpSessionJoinDisabled = 0x20;
constexpr uint32_t kDpSessionKeepAlive = 0x40;
constexpr uint32_t kDpSessionDirectPlayProtocol = 0x2000;
constexpr uint32_t kDpPlayerServer = 0x100;
constexpr uint32_t kDpEnumSessionsAll = 0x2;
constexpr uint32_t kDpEnumSessionsAsync = 0x10;
constexpr uint32_t kDpEnumSessionsStopAsync = 0x20;
constexpr uint32_t kDpEnumSessionsTimedOut = 0x1;  // callback flag: the last call of an enumeration
constexpr uint32_t kDpSetLocal = 0x1;
constexpr uint32_t kDpConnectReturnStatus = 0x80;
constexpr uint32_t kDpLobbyCreateSession = 0x2;
constexpr uint32_t kDpLobbyJoinSession = 0x1;

// ---- System message types ----
constexpr uint32_t kDpSysCreatePlayer = 0x3;
constexpr uint32_t kDpSysDestroyPlayer = 0x5;
constexpr uint32_t kDpSysSessionLost = 0x31;
constexpr uint32_t kDpSysChat = 0x109;

#pragma pack(push, 1)
struct DpGuid {
  uint32_t data1;
  uint16_t data2, data3;
  uint8_t data4[8];
};
static_assert(sizeof(DpGuid) == 16, "DpGuid is 16 bytes");

// A session's description (what the host opens with, what a search finds, what the host
// reads and writes back to open or close the session).
struct DpSessionDesc {
  uint32_t size;            // sizeof(DpSessionDesc)
  uint32_t flags;           // kDpSession*
  DpGuid instance;          // the session's own id, made by the host
  DpGuid application;       // sessions of other programs are not found
  uint32_t maxPlayers;      // 0 no limit
  uint32_t currentPlayers;
  char sessionName[256];    // zero-terminated
};
static_assert(sizeof(DpSessionDesc) == 304, "DpSessionDesc layout");

// System message images, read from a received buffer by offset (every field 32-bit LE).
// Create player: type, player type (1), id, current players, player flags, short name[20].
// Destroy player: type, player type (1), id, player flags, local data size, local data[16].
// Session lost: type.
enum {
  kDpSysCreatePlayerSize = 40,
  kDpSysDestroyPlayerSize = 36,
  kDpSysSessionLostSize = 4,
  kDpShortNameSize = 20,
  kDpLocalDataMax = 16,
};

// The connection data of one service provider (an item of the provider list): the provider's
// id and, for the TCP/IP provider, a host address to search at besides the local broadcast.
struct DpConnection {
  uint32_t magic;           // kDpConnectionMagic
  DpGuid provider;
  char address[64];         // "" none, else a host name or dotted address
};
static_assert(sizeof(DpConnection) == 84, "DpConnection layout");
#pragma pack(pop)

enum : uint32_t { kDpConnectionMagic = 0x4E435654u };  // "TVCN"

// The providers: TCP/IP and IPX with DirectPlay's ids; the in-process loopback is ours.
extern const DpGuid kDpProviderTcpIp;
extern const DpGuid kDpProviderIpx;
extern const DpGuid kDpProviderLoopback;

// 1 when two ids are equal.
int IsSameDpGuid(const DpGuid& a, const DpGuid& b);
// Fills a DpSessionDesc with zeros and its size.
void ClearDpSessionDesc(DpSessionDesc* desc);

// Little-endian field access for the fixed layouts (no alignment needed).
inline uint32_t GetLe32(const void* p, size_t offset) {
  const uint8_t* b = (const uint8_t*)p + offset;
  return (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
}
inline uint16_t GetLe16(const void* p, size_t offset) {
  const uint8_t* b = (const uint8_t*)p + offset;
  return (uint16_t)(b[0] | (b[1] << 8));
}
inline void PutLe32(void* p, size_t offset, uint32_t v) {
  uint8_t* b = (uint8_t*)p + offset;
  b[0] = (uint8_t)v;
  b[1] = (uint8_t)(v >> 8);
  b[2] = (uint8_t)(v >> 16);
  b[3] = (uint8_t)(v >> 24);
}
inline void PutLe16(void* p, size_t offset, uint16_t v) {
  uint8_t* b = (uint8_t*)p + offset;
  b[0] = (uint8_t)v;
  b[1] = (uint8_t)(v >> 8);
}
