// file_transfer.cpp -- the map transfer: sending in blocks, the checked reception, the
// acknowledgements and the host's wait.
#include "network/file_transfer.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "dialogs/file_pickers.h"
#include "dialogs/new_game.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/map_data.h"
#include "graphics/program_folder.h"
#include "network/game_session.h"
#include "network/net_setup.h"
#include "network/receive_dispatch.h"
#include "network/rle_codec.h"

namespace {

// Carries a map or saved game from the host to the guests. The sender encodes the image, announces
// it in a header and sends blocks of equal length. BeginFileReceive allocates the guest's buffer,
// StoreFileBlock fills it in index order, and the completion event makes OnFileTransferEvent
// decode and store the image. The outcome returns through session->receptionStored and decides
// whether the guest acknowledges. The host counts the acknowledgements; when they are complete, a
// flag shared with PollMapSendDone is set, and its next call sends what opens the game settings.
FileTransferHooks g_hooks = {};
int g_allReceived = 0;
int g_recordedKind = kTransferRecordMap;
int g_sendTicks = 0;
// Keeps the path alive for the pointer GetReceivedFilePath returns; the next call to it rebuilds
// the string, so an older pointer must not be kept.
std::string g_receivedPath;

const char kTextFileNotReceived[] = "ホストからマップを受け取れませんでした。ネットワークゲームを終了します。";

int RenderPictures(WindowRef window, const char* path, int anyKind) {
  if (g_hooks.renderMapPictures) return g_hooks.renderMapPictures(window, path, anyKind);
  return MapData::RenderMapPictures(window, path, anyKind);
}

void DropBlock(const char* why, const uint8_t* m, uint32_t size) {
  NetDropLog(why, (int)GetLe32(m, 0), 0, size);
}

// Sends the header and blocks of one file; the sending-file flag is set while blocks go out.
DpResult SendBlocks(GameSession* session, uint32_t to, const FileTransferHeader& header, const uint8_t* data) {
  uint8_t image[kNetFileHeaderSize];
  WriteFileTransferHeader(header, image);
  // The header goes out with the flag clear; it rises once the header was sent and falls again on
  // each way out below.
  session->sendingFile = 0;
  DpResult result = session->SendGameMessage(to, image, sizeof(image));
  if (result != kDpOk) return result;
  session->sendingFile = 1;
  const uint32_t length = (uint32_t)header.blockLength;
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kNetFileBlockHeaderSize + length]);
  if (!block) {
    session->sendingFile = 0;
    return kEOutOfMemory;
  }
  if (g_hooks.showSendProgress) g_hooks.showSendProgress(header.blockCount);
  for (int32_t index = 0; index < header.blockCount && result == kDpOk; ++index) {
    FileBlockHeader head = {OVCMSG_FILETRANSFER_DATA, 0, index, (s32)length};
    WriteFileBlockHeader(head, block.get());
    // For 41,870 bytes in blocks of 10,240, block 4 starts at 40,960 and holds 910 bytes; the
    // other 9,330 are zeroed. The last block thus has full length as well, which StoreFileBlock
    // demands.
    const uint32_t offset = (uint32_t)index * length;
    const uint32_t left = (uint32_t)header.totalSize - offset;
    const uint32_t part = left < length ? left : length;
    memcpy(block.get() + kNetFileBlockHeaderSize, data + offset, part);
    memset(block.get() + kNetFileBlockHeaderSize + part, 0, length - part);
    result = session->SendGameMessage(to, block.get(), kNetFileBlockHeaderSize + length);
    NetPause(kFileBlockPauseMs);
    if (g_hooks.stepSendProgress) g_hooks.stepSendProgress();
  }
  session->sendingFile = 0;
  if (g_hooks.hideSendProgress) g_hooks.hideSendProgress();
  return result;
}

// An image as it is sent: RLE-encoded into `out` (room for `size` bytes) when that makes it
// shorter, else a plain copy of all `size` bytes (the encoder leaves the copy in `out`). A
// successful encoding is always shorter than the image, so a transfer of exactly the image's
// size is the plain copy. Returns the bytes to send.
size_t EncodedOrPlain(uint8_t* out, const uint8_t* image, size_t size) {
  const size_t encoded = EncodeRle(out, image, kRleBytes, size);
  return encoded ? encoded : size;
}

// Decodes the reception into `buffer` of capacity + 1 bytes: 1 when exactly `size` came out
// (one byte more of room shows a stream that would have run past the image). A reception of
// exactly `size` bytes is the plain copy (EncodedOrPlain).
int DecodeReception(const FileTransferState* state, uint8_t* buffer, size_t size) {
  const size_t length = (size_t)state->header.totalSize;
  // The buffer is whole blocks long, so it is usually larger than the file: 41,870 bytes arrive in
  // 51,200. Just the announced size is decoded and the zero padding ignored.
  if (length > state->buffer.size()) return 0;
  const int mode = length == size ? kRleCopy : kRleBytes;
  return DecodeRle(buffer, state->buffer.data(), mode, length, size + 1) == size;
}

}  // namespace

// The table is copied, so the caller's may go away afterwards; null removes the hooks.
void SetFileTransferHooks(const FileTransferHooks* hooks) { g_hooks = hooks ? *hooks : FileTransferHooks{}; }

void SetFileReceivedByAll() { g_allReceived = 1; }
void ClearFileReceivedByAll() { g_allReceived = 0; }
int IsFileReceivedByAll() { return g_allReceived; }
void RecordTransferKind(int kind) { g_recordedKind = kind; }
int GetRecordedTransferKind() { return g_recordedKind; }

const char* GetReceivedFilePath() {
  // Nothing is put between folder and name, so the folder has to end in a separator.
  g_receivedPath = std::string(GetProgramFolder()) + "temp.ozm";
  return g_receivedPath.c_str();
}

// ---------------------------------------------------------------- sending

DpResult SendFile(GameSession* session, uint32_t to, const char* name, const uint8_t* data, uint32_t size, int kind,
                  int, int blockLength, int blockAck) {
  if (!session || !session->Player()) return kEFail;
  // A new file starts a new count: marks left from an earlier one would let
  // CountFileAcknowledgement finish before the guests have this file.
  if (session->IsSessionHost()) {
    for (int s = 0; s < kNetSlotCount; ++s) {
      session->ackCount[s] = 0;
      session->lastAck[s] = 0;
    }
  }
  if (blockLength == kNetFileBlockLengthCode) blockLength = kNetFileBlockLength;
  if (blockLength <= 0 || (size && !data)) return kEFail;
  FileTransferHeader header = {};
  header.id = OVCMSG_FILETRANSFER_HEADER;
  header.senderSlot = session->ownSlot < 0 ? 0 : session->ownSlot;
  header.kind = (u16)kind;
  header.totalSize = (s32)size;
  header.blockLength = blockLength;
  // Rounds up: (41,870 + 10,239) / 10,240 gives 5 blocks. A size of 0 gives 0 blocks, and the
  // header goes alone.
  header.blockCount = (s32)((size + (uint32_t)blockLength - 1) / (uint32_t)blockLength);
  header.blockAck = blockAck ? 1 : 0;
  if (name) strncpy(header.name, name, sizeof(header.name) - 1);
  return SendBlocks(session, to, header, data);
}

int SendMapToGuests(GameSession* session) {
  const char* path = GetLastFilePath();
  std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[kMapImageSize]);
  std::unique_ptr<uint8_t[]> encoded(new (std::nothrow) uint8_t[kMapImageSize]);
  if (!session || !image || !encoded) return 0;
  if (!LoadMapFileIntoTables(path, image.get())) return 0;
  // Changes the tables after the image was filled, so the guests get the map as loaded; each makes
  // the same preparation itself in ReceiveMapFromHost.
  ResetMapForNewGame();
  const size_t size = EncodedOrPlain(encoded.get(), image.get(), kMapImageSize);
  if (SendFile(session, kDpIdAllPlayers, nullptr, encoded.get(), (uint32_t)size, kFileTransferMap, 0,
               kNetFileBlockLengthCode, 0) != kDpOk)
    return 0;
  RenderPictures(session->eventWindow, path, 0);
  return 1;
}

int SendSavedGameToGuests(GameSession* session) {
  const char* path = GetLastFilePath();
  std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[kGameImageSize]);
  std::unique_ptr<uint8_t[]> encoded(new (std::nothrow) uint8_t[kGameImageSize]);
  if (!session || !image || !encoded) return 0;
  if (!LoadGameFileIntoTables(path, image.get())) return 0;
  const size_t size = EncodedOrPlain(encoded.get(), image.get(), kGameImageSize);
  if (SendFile(session, kDpIdAllPlayers, nullptr, encoded.get(), (uint32_t)size, kFileTransferSavedGame, 0,
               kNetFileBlockLengthCode, 0) != kDpOk)
    return 0;
  RenderPictures(session->eventWindow, path, 0);
  return 1;
}

// ---------------------------------------------------------------- receiving

void FreeFileReception(GameSession* session) {
  if (!session) return;
  delete session->reception;
  // Null tells OnFileTransferEvent and StoreFileBlock that no transfer runs, and makes a second
  // call harmless.
  session->reception = nullptr;
}

DpResult BeginFileReceive(GameSession* session, const uint8_t* message, uint32_t size) {
  if (size != kNetFileHeaderSize) return kEFail;
  FreeFileReception(session);
  std::unique_ptr<FileTransferState> state(new (std::nothrow) FileTransferState);
  if (!state) return kEOutOfMemory;
  ReadFileTransferHeader(message, &state->header);
  memset(&state->lastBlock, 0, sizeof(state->lastBlock));
  state->writePosition = 0;
  state->blocksStored = 0;
  // The header was checked (at most 64 KiB in blocks of 10,240 bytes), so this is bounded.
  state->buffer.assign((size_t)state->header.blockCount * (size_t)state->header.blockLength, 0);
  session->blockAckFlag = state->header.blockAck;
  // The session takes ownership before the event goes out, since the handler looks up the
  // reception there.
  session->reception = state.release();
  session->RaiseNetEvent(OVCMSG_APP_FILETRANSFER, kFileEventHeader, session->reception);
  return kDpOk;
}

DpResult StoreFileBlock(GameSession* session, const uint8_t* message, uint32_t size) {
  FileTransferState* state = session->reception;
  if (!state) {
    DropBlock("a block without a transfer", message, size);
    return kEFail;
  }
  FileBlockHeader head;
  ReadFileBlockHeader(message, &head);
  const FileTransferHeader& h = state->header;
  if (head.length != h.blockLength || size != kNetFileBlockHeaderSize + (uint32_t)head.length) {
    DropBlock("a block of another length than announced", message, size);
    return kEFail;
  }
  // With two blocks stored just index 2 is accepted: a repeated 1 and an early 3 are both refused,
  // so blocksStored is also the number of gap-free blocks.
  if (head.index != state->blocksStored || head.index >= h.blockCount) {
    DropBlock("a block out of order or beyond the announced size", message, size);
    return kEFail;
  }
  const size_t offset = (size_t)head.index * (size_t)h.blockLength;
  if (offset + (size_t)head.length > state->buffer.size()) {
    DropBlock("a block beyond the buffer", message, size);
    return kEFail;
  }
  memcpy(state->buffer.data() + offset, message + kNetFileBlockHeaderSize, (size_t)head.length);
  state->lastBlock = head;
  state->writePosition = (uint32_t)(offset + (size_t)head.length);
  ++state->blocksStored;
  session->RaiseNetEventValue(OVCMSG_APP_FILETRANSFER, kFileEventBlock, head.index);
  // Counts down: a file of 5 blocks reports 5, 4, 3, 2, 1, before the separate final
  // acknowledgement.
  if (h.blockAck) session->SendReceiveOk(h.blockCount - head.index, h.kind);
  if (head.index == h.blockCount - 1) {
    // Copied because the completion handler frees the state, and `h` refers into it. Neither `h`
    // nor `state` may be used after that event; `head` is a local copy.
    const int kind = h.kind;
    // The main thread takes the file while this thread waits; a map or saved game is
    // acknowledged only when it was stored (the reception is freed by then).
    session->receptionStored = 0;
    session->RaiseNetEvent(OVCMSG_APP_FILETRANSFER, kFileEventComplete, state);
    const int stored = session->receptionStored;
    session->receptionStored = 0;
    if (kind != kFileTransferMap && kind != kFileTransferSavedGame) {
      session->SendReceiveOk(kNetAllReceived, kind);
    } else if (stored) {
      session->SendReceiveOk(kNetAllReceived, kind);
    } else {
      NetDropLog("a file that could not be taken: not acknowledged", OVCMSG_FILETRANSFER_DATA, 0, size);
    }
  }
  return kDpOk;
}

void CountFileAcknowledgement(GameSession* session, const uint8_t* message, uint32_t size) {
  if (!session->IsSessionHost() || size != kNetReceiveOkSize) return;
  const int slot = (int)GetLe32(message, 4);
  const int32_t value = (int32_t)GetLe32(message, 8);
  const int kind = (int)GetLe32(message, 12);
  if (slot < 1 || slot >= kNetSlotCount) return;
  if (value != -1) {
    session->lastAck[slot] = value;
    session->RaiseNetEvent(OVCMSG_RECEIVE_OK, slot, session->lastAck);
  }
  if (value != kNetAllReceived) return;  // only a complete file counts the guest as done
  // Counts the other guests that are done and still connected; one that left no longer matters.
  // With three guests, the third acknowledgement finds done = 2, and 4 connected slots less the
  // host equal 2 + 1, so the event is raised. A repeat from the same slot is left out of the sum
  // and cannot stand in for another guest.
  int done = 0;
  for (int s = 1; s < kNetSlotCount; ++s)
    if (s != slot && session->ackCount[s] && session->slotState[s] == kNetSlotConnected) ++done;
  session->ackCount[slot] = done + 1;
  if (session->CountConnectedSlots() - 1 == done + 1)
    session->RaiseNetEventValue(OVCMSG_RECEIVE_OK, kNetAllReceived, kind);
}

// ---------------------------------------------------------------- main thread

int OnFileTransferEvent(int value, intptr_t payload) {
  GameSession* session = GetGameSession();
  if (!session || !session->reception) return 0;
  FileTransferState* state = session->reception;
  const int kind = state->header.kind;
  if (value == kFileEventBlock && kind >= 1 && kind <= 4) {
    // For a block event the payload is the block's index: the first opens the progress display,
    // later ones step it.
    if (payload == 0) {
      if (g_hooks.showReceiveProgress) g_hooks.showReceiveProgress(state->header.blockCount);
    } else if (g_hooks.stepReceiveProgress) {
      g_hooks.stepReceiveProgress();
    }
  } else if (value == kFileEventComplete) {
    int stored = 0;
    if (kind == kFileTransferMap) stored = ReceiveMapFromHost(session);
    if (kind == kFileTransferSavedGame) stored = ReceiveSavedGameFromHost(session);
    // Written before the reception is freed and the handler returns, because StoreFileBlock reads
    // it as soon as the event ends.
    session->receptionStored = stored;
    if (g_hooks.hideReceiveProgress) g_hooks.hideReceiveProgress();
    FreeFileReception(session);
    if ((kind == kFileTransferMap || kind == kFileTransferSavedGame) && !stored) {
      // Nothing of it was taken: the person is told and the setup ends (the session is left
      // by the setup dialog once this event has returned).
      ShowMessageBox(session->eventWindow, kTextFileNotReceived, "Orvanta", kMbOk | kMbIconWarning);
      AbortNetworkSetup();
    }
  }
  return 0;
}

int OnFileAcknowledgementEvent(int value, intptr_t payload) {
  if (value == kNetAllReceived && (payload == kFileTransferMap || payload == kFileTransferSavedGame))
    SetFileReceivedByAll();
  return 0;
}

int ReceiveMapFromHost(GameSession* session) {
  RecordTransferKind(kTransferRecordMap);
  // The extra byte is the room DecodeReception gives the decoder beyond the image; without it an
  // overlong stream would write past the buffer.
  std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[kMapImageSize + 1]);
  if (!image) return 0;
  if (!session || !session->reception || !DecodeReception(session->reception, image.get(), kMapImageSize) ||
      !StoreMapImageIntoTables(image.get()))
    return 0;
  const char* path = GetReceivedFilePath();
  SetLastFilePath(path);
  // The file is written before the pictures are rendered from its path, and before the new-game
  // preparation alters the tables it is written from.
  WriteTablesAsMapFile(path);
  RenderPictures(session->eventWindow, path, 1);
  ResetMapForNewGame();
  return 1;
}

// Like the map, but the tables stay as they were stored: a saved game resumes, so no new-game
// preparation follows.
int ReceiveSavedGameFromHost(GameSession* session) {
  RecordTransferKind(kTransferRecordSavedGame);
  std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[kGameImageSize + 1]);
  if (!image) return 0;
  if (!session || !session->reception || !DecodeReception(session->reception, image.get(), kGameImageSize) ||
      !StoreGameImageIntoTables(image.get()))
    return 0;
  const char* path = GetReceivedFilePath();
  SetLastFilePath(path);
  WriteGameFile(path);
  RenderPictures(session->eventWindow, path, 1);
  return 1;
}

// ---------------------------------------------------------------- the host's wait

void ResetMapSendWait() { g_sendTicks = 0; }

int SendChosenMap(GameSession* session) {
  if (!session || !session->IsSessionHost()) return 0xFFFF;
  // Cleared before sending: acknowledgements can be counted while this call still runs, and
  // clearing afterwards could wipe out a completed transfer.
  ClearFileReceivedByAll();
  if (!SendMapToGuests(session)) {
    session->SendDisconnect();  // DisconnectFromSession
    return 0xFFFF;
  }
  ResetMapSendWait();
  return 0;
}

int PollMapSendDone(GameSession* session) {
  if (!session || !session->IsSessionHost()) return kMapSendWaiting;
  // Tested before the time limit, so a transfer that completes at the last moment still succeeds.
  // The flag stays set: the caller must stop polling after kMapSendPressOk, or the messages go out
  // again.
  if (IsFileReceivedByAll()) {
    // The host's production types go first: every guest offers and applies them in the
    // conditions that follow, whatever its own "product.zrp" holds.
    session->SendProductionTypes(GetProductionTypeTable());
    session->SendNextGameSetting();
    RecordTransferKind(kTransferRecordMap);
    return kMapSendPressOk;
  }
  // The count is tested before it rises: 301 calls answer waiting, with the count going from 0 to
  // 301, and the next one cancels.
  if (g_sendTicks > kMapSendTimeoutTicks) return kMapSendPressCancel;
  ++g_sendTicks;
  return kMapSendWaiting;
}
