// file_transfer.h -- sending the chosen map to the guests and receiving it: the RLE-encoded
// image cut into blocks of 10,240 bytes after a header message; the guest rebuilds the image,
// loads it into its tables and writes it as "temp.ozm" in the program folder; each guest
// acknowledges the complete file and the host goes on when all have.
//
// Design notes:
//  1. One reception at a time (GameSession::reception); a new header frees the previous one;
//     the completion is handled on the main thread (event 15, value 3), which frees it.
//  2. Checks on the guest: the header must come from the host and announce what this program
//     sends (kind 1, 3 or 4, blocks of 10,240 bytes, a block count that matches the size, at
//     most 64 KiB). Each block must carry the header's block length and the next index in
//     order; it is stored at index x block length, which the announced size bounds. A block
//     that breaks a rule is refused and logged; the transfer then never completes and the
//     host's wait cancels the setup.
//  3. The received file always goes to "temp.ozm" in the program folder: the name field of
//     the header is never used.
//  4. The host counts a guest as done on its final acknowledgement only (0xFFFF), once per
//     slot, so a repeated or per-block acknowledgement never completes the file for others.
//  5. A guest acknowledges a map or saved game only once it was stored: the completion event
//     runs on the main thread while the receive thread waits, and leaves its outcome in
//     GameSession::receptionStored. A file that could not be taken is reported to the person,
//     the setup is aborted and the host's wait cancels.
//  6. An image that the codec cannot make shorter is sent as it is (all of its bytes); the
//     receiver tells the two apart by the size, since an encoding is always shorter.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/message_boxes.h"  // WindowRef
#include "network/net_messages.h"
#include "support/direct_play_types.h"

class GameSession;

enum FileTransferKind { kFileTransferMap = 1, kFileTransferTurnReply = 3, kFileTransferSavedGame = 4 };
// Event 15 values.
enum { kFileEventHeader = 1, kFileEventBlock = 2, kFileEventComplete = 3 };
// What RecordTransferKind keeps.
enum { kTransferRecordMap = 0, kTransferRecordSavedGame = 1 };
enum { kMapSendTimeoutTicks = 300, kMapSendTimerMs = 1000, kMapSendTimerId = 6001, kFileBlockPauseMs = 10 };
// PollMapSendDone's answers.
enum { kMapSendWaiting = 0, kMapSendPressOk = 1, kMapSendPressCancel = 2 };

struct FileTransferState {
  FileTransferHeader header;     // as received
  FileBlockHeader lastBlock;     // the last block stored
  std::vector<uint8_t> buffer;   // blocks x block length
  uint32_t writePosition;
  int32_t blocksStored;
};

// The progress dialogs and the whole-map pictures, filled by the Win32 side (unfilled: no
// dialogs; the pictures are rendered by MapData::RenderMapPictures).
struct FileTransferHooks {
  void (*showReceiveProgress)(int blocks);
  void (*stepReceiveProgress)();
  void (*hideReceiveProgress)();
  void (*showSendProgress)(int blocks);
  void (*stepSendProgress)();
  void (*hideSendProgress)();
  int (*renderMapPictures)(WindowRef window, const char* path, int anyKind);
};
void SetFileTransferHooks(const FileTransferHooks* hooks);

// ---- sending (main thread) ----
// Sends `size` bytes as a header and blocks to `to`. blockLength 128 means 10,240. kEFail
// without a player, kEOutOfMemory, the player's last result when a send fails, else kDpOk.
DpResult SendFile(GameSession* session, uint32_t to, const char* name, const uint8_t* data, uint32_t size, int kind,
                  int zero, int blockLength, int blockAck);
// The chosen map (GetLastFilePath): into the tables, prepared for a new game, encoded (or, when
// it does not become shorter, sent as it is) and sent to all; then the whole-map pictures. 1,
// or 0 (buffer, file or send failure).
int SendMapToGuests(GameSession* session);
// The same with a saved game (kind 4), without the new-game preparation.
int SendSavedGameToGuests(GameSession* session);

// ---- receiving (receive thread) ----
DpResult BeginFileReceive(GameSession* session, const uint8_t* message, uint32_t size);
DpResult StoreFileBlock(GameSession* session, const uint8_t* message, uint32_t size);
// OVCMSG_RECEIVE_OK on the host (a guest ignores it): see the notes.
void CountFileAcknowledgement(GameSession* session, const uint8_t* message, uint32_t size);
void FreeFileReception(GameSession* session);

// ---- main thread ----
// Event 15: progress on the block values, the map or saved game on completion.
int OnFileTransferEvent(int value, intptr_t payload);
// Event 16: value 0xFFFF with kind 1 or 4 sets the all-received flag.
int OnFileAcknowledgementEvent(int value, intptr_t payload);
// The received map: decoded to exactly 41,870 bytes (a reception of that size is a plain
// copy), into the tables, written as temp.ozm, pictures rendered, prepared for a new game.
// 1 stored; 0 when nothing was taken (another length, a bad image, no buffer). Event 15
// reports a file that was not stored and ends the setup; only a stored one is acknowledged.
// temp.ozm is the host's file byte for byte except: the five comments (bytes 16-2575) are zero,
// as the file is written from the tables, which hold none (only a picker's preview shows them,
// and nobody picks temp.ozm); and what the host's load prepared in the image it sent (a
// nation's controller 2, a person here, is 3; every anthem is its nation's index), which the
// conditions then set alike on every machine. An editor's longer map arrives as its first
// 41,870 bytes, all that the game reads of it.
int ReceiveMapFromHost(GameSession* session);
int ReceiveSavedGameFromHost(GameSession* session);
// The path every received file goes to: the program folder's "temp.ozm".
const char* GetReceivedFilePath();

// ---- the host's wait in the sending dialog ----
// Host only (a guest gets 0xFFFF): clears the all-received flag and the ticks and sends the
// map. 0 when sent (the dialog starts timer 6001, 1,000 ms); 0xFFFF after a failed send, which
// also disconnects.
int SendChosenMap(GameSession* session);
// One tick of the timer: kMapSendPressOk when every guest has the map (the conditions message
// was sent), kMapSendPressCancel after 300 ticks, else kMapSendWaiting.
int PollMapSendDone(GameSession* session);
void ResetMapSendWait();

void SetFileReceivedByAll();
void ClearFileReceivedByAll();
int IsFileReceivedByAll();
void RecordTransferKind(int kind);
int GetRecordedTransferKind();
