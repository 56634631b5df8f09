// file_transfer_test.cpp -- the map transfer between test machines: blocks and their zero
// padding, the guest's reception and checks, the acknowledgements, the received file's fixed
// name, and the host's wait.
#include "network/file_transfer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/file_pickers.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "graphics/program_folder.h"
#include "network/net_setup.h"
#include "network/receive_dispatch.h"
#include "network/rle_codec.h"
#include "support/disk_file.h"
#include "tests/core/net_test_support.h"
#include "tests/core/test_support.h"

namespace {

std::vector<std::pair<std::string, int>> g_rendered;
int RecordRender(WindowRef, const char* path, int anyKind) {
  g_rendered.push_back({path, anyKind});
  return 1;
}

class Transfer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    SetProgramFolder(folder.Root().c_str());
    g_rendered.clear();
    FileTransferHooks hooks = {};
    hooks.renderMapPictures = RecordRender;
    SetFileTransferHooks(&hooks);
    game.reset(new NetTestGame);
    host = game->Add("HOST");
    ASSERT_EQ(game->Host(host, "B"), 1);
    for (int g = 0; g < 2; ++g) {
      NetMachine* guest = game->Add("G");
      int ok = 0;
      ASSERT_EQ(game->Join(guest, &ok), 1);
      game->Drain();
    }
    ClearFileReceivedByAll();
  }
  void TearDown() override {
    game.reset();
    SetFileTransferHooks(nullptr);
    SetProgramFolder(nullptr);
    FreeGameData();
  }
  NetMachine* M(int i) { return game->machines[(size_t)i].get(); }
  // Sends a message as it is from machine `from` to player `to`.
  void Raw(int from, uint32_t to, const std::vector<uint8_t>& m) {
    ASSERT_EQ(M(from)->session.SendGameMessage(to, m.data(), (uint32_t)m.size()), kDpOk);
  }
  std::vector<uint8_t> Block(int index, uint8_t fill, uint32_t length = kNetFileBlockLength) {
    std::vector<uint8_t> m(kNetFileBlockHeaderSize + length, fill);
    FileBlockHeader h = {OVCMSG_FILETRANSFER_DATA, 0, index, (s32)length};
    WriteFileBlockHeader(h, m.data());
    return m;
  }
  std::vector<uint8_t> Header(int size, int kind = kFileTransferTurnReply) {
    std::vector<uint8_t> m(kNetFileHeaderSize);
    FileTransferHeader h = {OVCMSG_FILETRANSFER_HEADER, 0, 0, (u16)kind, size, kNetFileBlockLength,
                            (size + kNetFileBlockLength - 1) / kNetFileBlockLength, 0, {}};
    WriteFileTransferHeader(h, m.data());
    return m;
  }
  // Sends the small map's encoded image as SendMapToGuests would; the guests take it (their
  // events are handled).
  void SendSmallMap() {
    for (size_t i = 1; i < game->machines.size(); ++i) M((int)i)->dispatch = 1;
    const std::string map = DistFolder() + "/map/small.ozm";
    std::vector<uint8_t> image(kMapImageSize), encoded(kMapImageSize);
    ASSERT_EQ(LoadMapFileIntoTables(map.c_str(), image.data()), 1);
    const size_t size = EncodeRle(encoded.data(), image.data(), kRleBytes, kMapImageSize);
    ASSERT_GT(size, 0u);
    ASSERT_EQ(SendFile(&host->session, kDpIdAllPlayers, nullptr, encoded.data(), (uint32_t)size, kFileTransferMap,
                       0, kNetFileBlockLengthCode, 0),
              kDpOk);
  }
  TempFolder folder;
  std::unique_ptr<NetTestGame> game;
  NetMachine* host = nullptr;
};

// A valid map image that the codec cannot make shorter: the small map with its free site rows,
// plain hexes, hex pictures, place labels and comments made of pairs of equal bytes (each pair
// encodes to three bytes).
std::vector<uint8_t> IncompressibleMap() {
  std::vector<uint8_t> image(kMapImageSize);
  const std::string map = DistFolder() + "/map/small.ozm";
  EXPECT_EQ(LoadMapFileIntoTables(map.c_str(), image.data()), 1);
  auto pairs = [&](size_t from, size_t to, int phase) {
    for (size_t i = from; i < to; ++i) image[i] = (uint8_t)(1 + ((i - from) / 2 + (size_t)phase) % 4);
  };
  pairs(kMapOffsetComments, kMapOffsetHeader, 0);
  for (int i = 0; i < kSiteCount; ++i) {
    const size_t row = kMapOffsetSites + 64 * (size_t)i;
    if (image[row] == kSiteFree) pairs(row + 1, row + 64, 0);  // the kind stays: a free row
  }
  for (int i = 0; i < kHexCount; ++i) {
    uint8_t* hex = &image[kMapOffsetHexes + 6 * (size_t)i];
    if (hex[3] != kNoIndex) continue;  // a site's hex stays
    hex[0] = hex[1] = (uint8_t)(1 + i % 3);  // terrain, owner
    hex[2] = hex[3] = kNoIndex;              // no party, no site
    hex[4] = hex[5] = (uint8_t)(4 + i % 3);  // roads, sight
  }
  pairs(kMapOffsetGraphics, kMapOffsetPlaceLabels, 1);
  pairs(kMapOffsetPlaceLabels, kMapImageSize, 2);
  return image;
}

TEST_F(Transfer, TwentyFiveThousandBytesGoAsThreeBlocksTheLastPaddedWithZeros) {
  std::vector<uint8_t> data(25000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = (uint8_t)(i % 251 + 1);
  ASSERT_EQ(SendFile(&host->session, kDpIdAllPlayers, nullptr, data.data(), 25000, kFileTransferTurnReply, 0,
                     kNetFileBlockLengthCode, 0),
            kDpOk);
  EXPECT_EQ(host->session.sendingFile, 0);
  // Only the guest's receive thread side: the reception is kept (nothing handles event 15).
  DrainReceiveQueue(&M(1)->session);
  FileTransferState* state = M(1)->session.reception;
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->header.blockCount, 3);
  EXPECT_EQ(state->buffer.size(), 30720u);
  EXPECT_EQ(state->blocksStored, 3);
  EXPECT_EQ(memcmp(state->buffer.data(), data.data(), 25000), 0);
  EXPECT_EQ(std::vector<uint8_t>(state->buffer.begin() + 25000, state->buffer.end()), std::vector<uint8_t>(5720, 0));
  int blocks = 0, complete = 0;
  for (const RecordedEvent& e : M(1)->events) {
    if (e.id != OVCMSG_APP_FILETRANSFER) continue;
    blocks += e.value == kFileEventBlock;
    complete += e.value == kFileEventComplete;
  }
  EXPECT_EQ(blocks, 3);
  EXPECT_EQ(complete, 1);
}

TEST_F(Transfer, TheHostHearsEveryGuestHasTheFileWithTheLastFinalAcknowledgement) {
  for (int order : {0, 1}) {
    host->events.clear();
    SendSmallMap();
    DrainReceiveQueue(&M(1 + order)->session);
    DrainReceiveQueue(&host->session);
    EXPECT_EQ(host->Count(OVCMSG_RECEIVE_OK), 1);  // the first guest's acknowledgement
    DrainReceiveQueue(&M(2 - order)->session);
    DrainReceiveQueue(&host->session);
    ASSERT_EQ(host->Count(OVCMSG_RECEIVE_OK), 3);
    EXPECT_EQ(host->Last(OVCMSG_RECEIVE_OK)->value, kNetAllReceived);
    EXPECT_EQ(host->Last(OVCMSG_RECEIVE_OK)->payload, kFileTransferMap);
  }
}

TEST_F(Transfer, ARepeatedFinalAcknowledgementDoesNotCompleteTheFileForOthers) {
  SendSmallMap();
  DrainReceiveQueue(&M(1)->session);
  ASSERT_EQ(M(1)->session.SendReceiveOk(kNetAllReceived, kFileTransferMap), kDpOk);  // again
  DrainReceiveQueue(&host->session);
  for (const RecordedEvent& e : host->events)
    EXPECT_FALSE(e.id == OVCMSG_RECEIVE_OK && e.value == kNetAllReceived) << "complete with one guest missing";
  host->dispatch = 1;
  DrainReceiveQueue(&M(2)->session);
  DrainReceiveQueue(&host->session);
  EXPECT_EQ(IsFileReceivedByAll(), 1);
}

struct BadBlock {
  const char* name;
  int index;
  uint32_t length;
};

TEST_F(Transfer, BlocksThatBreakTheAnnouncementAreRefused) {
  // A block before any header.
  Raw(0, kDpIdAllPlayers, Block(0, 1));
  game->Drain();
  EXPECT_EQ(M(1)->session.reception, nullptr);
  EXPECT_EQ(GetNetDropCount(), 2);
  const BadBlock cases[] = {
      {"index 1 before index 0", 1, kNetFileBlockLength},
      {"an index beyond the count", 5, kNetFileBlockLength},
      {"a negative index", -1, kNetFileBlockLength},
      {"a shorter block", 0, 100},
  };
  Raw(0, kDpIdAllPlayers, Header(20000));
  game->Drain();
  for (const BadBlock& c : cases) {
    ResetNetDropCount();
    Raw(0, kDpIdAllPlayers, Block(c.index, 9, c.length));
    game->Drain();
    EXPECT_EQ(GetNetDropCount(), 2) << c.name;  // each guest refused it
    ASSERT_NE(M(1)->session.reception, nullptr);
    EXPECT_EQ(M(1)->session.reception->blocksStored, 0) << c.name;
  }
  Raw(0, kDpIdAllPlayers, Block(0, 7));
  Raw(0, kDpIdAllPlayers, Block(0, 8));  // the same block again
  game->Drain();
  EXPECT_EQ(M(1)->session.reception->blocksStored, 1);
  EXPECT_EQ(M(1)->session.reception->buffer[0], 7);
  EXPECT_EQ(M(1)->Count(OVCMSG_APP_FILETRANSFER), 2);  // the header and one block
}

TEST_F(Transfer, AFileFromAGuestIsNotTakenByTheHostNorByAnotherGuest) {
  Raw(1, kDpIdAllPlayers, Header(3));
  game->Drain();
  EXPECT_EQ(host->session.reception, nullptr);
  EXPECT_EQ(M(2)->session.reception, nullptr);
  // The host refuses it, and does not pass it on: the other guest never sees it.
  EXPECT_EQ(GetNetDropCount(), 1);
  EXPECT_EQ(M(2)->Count(OVCMSG_APP_FILETRANSFER), 0);
}

TEST_F(Transfer, TheChosenMapArrivesAsTempOzmWhateverNameTheHeaderCarries) {
  const std::string map = DistFolder() + "/map/duel.ozm";
  ASSERT_TRUE(DiskFileExists(map.c_str())) << map;
  ASSERT_EQ(SetLastFilePath(map.c_str()), 1);
  M(1)->dispatch = 1;
  // The header carries a name of the host's choice; the guest never uses it.
  std::vector<uint8_t> image(kMapImageSize), encoded(kMapImageSize);
  ASSERT_EQ(LoadMapFileIntoTables(map.c_str(), image.data()), 1);
  size_t size = EncodeRle(encoded.data(), image.data(), kRleBytes, kMapImageSize);
  ASSERT_GT(size, 0u);
  ASSERT_EQ(SendFile(&host->session, kDpIdAllPlayers, "..\\..\\evil.ozm", encoded.data(), (uint32_t)size,
                     kFileTransferMap, 0, kNetFileBlockLengthCode, 0),
            kDpOk);
  DrainReceiveQueue(&M(1)->session);
  const std::string temp = folder.Path("temp.ozm");
  EXPECT_EQ(GetDiskFileSize(temp.c_str()), kMapImageSize);
  std::string bytes = folder.Read("temp.ozm");
  EXPECT_EQ(CheckMapImage((const u8*)bytes.data(), bytes.size()), 1);
  EXPECT_EQ(std::string(GetLastFilePath()), std::string(GetReceivedFilePath()));
  EXPECT_FALSE(DiskFileExists((folder.Root() + "/../../evil.ozm").c_str()));
  ASSERT_EQ(g_rendered.size(), 1u);
  EXPECT_EQ(g_rendered[0].second, 1);
  EXPECT_EQ(M(1)->session.reception, nullptr);  // freed once handled
  EXPECT_EQ(GetRecordedTransferKind(), kTransferRecordMap);
}

// The received "temp.ozm" is the host's map file byte for byte except what the transfer leaves
// out by design, none of which play reads: the five comments (bytes 16-2575; the guest writes
// the file from its tables, which hold no comments, and nobody picks "temp.ozm" in a picker),
// and the host's preparation of a network map (a nation the map gives to a person here, 2,
// becomes the computer's, 3; each anthem its nation's index), which the conditions then set on
// every machine alike. Every other byte is the host's.
TEST_F(Transfer, TheReceivedMapIsTheHostsFileSaveItsCommentsAndTheNetworkPreparation) {
  M(1)->dispatch = 1;
  int commented = 0, prepared = 0;
  for (const char* name : {"small.ozm", "duel.ozm", "trio.ozm", "islands.ozm", "continent.ozm"}) {
    const std::string map = DistFolder() + "/map/" + name;
    std::vector<uint8_t> file(kMapImageSize);
    {
      FILE* f = fopen(map.c_str(), "rb");
      ASSERT_NE(f, nullptr) << map;
      ASSERT_EQ(fread(file.data(), 1, file.size(), f), file.size()) << map;
      fclose(f);
    }
    ASSERT_EQ(SetLastFilePath(map.c_str()), 1);
    ASSERT_EQ(SendMapToGuests(&host->session), 1) << name;
    std::vector<uint8_t> hostTables(LockMapStateBlock(), LockMapStateBlock() + kOffsetHexMarkTable);
    DrainReceiveQueue(&M(1)->session);
    const std::string got = folder.Read("temp.ozm");
    ASSERT_EQ(got.size(), (size_t)kMapImageSize) << name;
    for (size_t b = 0; b < file.size(); ++b) {
      const uint8_t want = file[b], have = (uint8_t)got[b];
      if (b >= kMapOffsetComments && b < kMapOffsetHeader) {
        EXPECT_EQ(have, 0) << name << " byte " << b << ": a comment byte";
        commented += want != 0;
        continue;
      }
      if (b >= kMapOffsetNations && b < kMapOffsetNations + sizeof(NationRecord) * kNationCount) {
        const size_t nation = (b - kMapOffsetNations) / sizeof(NationRecord);
        const size_t field = (b - kMapOffsetNations) % sizeof(NationRecord);
        if (field == offsetof(NationRecord, controller) && want == kControllerHuman) {
          EXPECT_EQ(have, kControllerComputer) << name << " nation " << nation + 1;
          ++prepared;
          continue;
        }
        if (field == offsetof(NationRecord, anthem)) {
          EXPECT_EQ(have, nation) << name << " nation " << nation + 1 << ": the anthem";
          prepared += want != have;
          continue;
        }
      }
      ASSERT_EQ(have, want) << name << " byte " << b;
    }
    // The guest's tables are the host's (both prepared the same image).
    std::vector<uint8_t> guestTables(LockMapStateBlock(), LockMapStateBlock() + kOffsetHexMarkTable);
    EXPECT_TRUE(hostTables == guestTables) << name;
  }
  EXPECT_GT(commented, 0) << "some bundled map has a comment";
  EXPECT_GT(prepared, 0) << "some bundled map gives a nation to a person";
}

TEST_F(Transfer, SendMapToGuestsLoadsEncodesSendsAndRenders) {
  const std::string map = DistFolder() + "/map/small.ozm";
  ASSERT_EQ(SetLastFilePath(map.c_str()), 1);
  ASSERT_EQ(SendMapToGuests(&host->session), 1);
  ASSERT_EQ(g_rendered.size(), 1u);
  EXPECT_EQ(g_rendered[0].first, map);
  EXPECT_EQ(g_rendered[0].second, 0);
  DrainReceiveQueue(&M(2)->session);
  ASSERT_NE(M(2)->session.reception, nullptr);
  EXPECT_EQ(M(2)->session.reception->header.kind, kFileTransferMap);
  std::vector<uint8_t> image(kMapImageSize + 1);
  EXPECT_EQ(DecodeRle(image.data(), M(2)->session.reception->buffer.data(), kRleBytes,
                      (size_t)M(2)->session.reception->header.totalSize, image.size()),
            (size_t)kMapImageSize);
}

TEST_F(Transfer, AReceivedMapOfTheWrongLengthChangesNothing) {
  M(1)->dispatch = 1;
  ResetNetSetupState();
  ClearRecordedMessageBoxes();
  const uint8_t garbage[] = {1, 1, 200, 2, 2, 200};  // 400 bytes, not a map
  ASSERT_EQ(SendFile(&host->session, kDpIdAllPlayers, nullptr, garbage, sizeof(garbage), kFileTransferMap, 0,
                     kNetFileBlockLengthCode, 0),
            kDpOk);
  RecordTransferKind(kTransferRecordSavedGame);
  DrainReceiveQueue(&M(1)->session);
  EXPECT_FALSE(DiskFileExists(folder.Path("temp.ozm").c_str()));
  EXPECT_TRUE(g_rendered.empty());
  EXPECT_EQ(GetRecordedTransferKind(), kTransferRecordMap);
  // Not acknowledged: the person is told, the setup ends, and the host never goes on with it.
  DrainReceiveQueue(&host->session);
  EXPECT_EQ(host->Count(OVCMSG_RECEIVE_OK), 0);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "Orvanta");
  EXPECT_EQ(GetNetSetupState()->abort, 1);
  EXPECT_EQ(M(1)->session.reception, nullptr);
  ResetNetSetupState();
}

TEST_F(Transfer, OnlyAStoredMapIsAcknowledged) {
  SendSmallMap();
  DrainReceiveQueue(&M(1)->session);
  DrainReceiveQueue(&host->session);
  ASSERT_EQ(host->Count(OVCMSG_RECEIVE_OK), 1);
  EXPECT_EQ(host->Last(OVCMSG_RECEIVE_OK)->value, 1);  // from slot 1
  EXPECT_EQ(GetDiskFileSize(folder.Path("temp.ozm").c_str()), kMapImageSize);
}

TEST_F(Transfer, AMapThatDoesNotCompressIsSentAsItIsAndReceived) {
  const std::vector<uint8_t> image = IncompressibleMap();
  std::vector<uint8_t> scratch(kMapImageSize);
  ASSERT_EQ(EncodeRle(scratch.data(), image.data(), kRleBytes, kMapImageSize), 0u) << "the map compresses";
  folder.Write("plain.ozm", std::string(image.begin(), image.end()));
  ASSERT_EQ(SetLastFilePath(folder.Path("plain.ozm").c_str()), 1);
  M(1)->dispatch = 1;
  M(2)->dispatch = 1;
  ASSERT_EQ(SendMapToGuests(&host->session), 1) << GetFileLoadError();
  std::vector<uint8_t> hostHexes((const uint8_t*)GetHexTable(), (const uint8_t*)GetHexTable() + 6 * kHexCount);
  memset(GetHexTable(), 0, 6 * kHexCount);
  DrainReceiveQueue(&M(1)->session);
  // The whole image went as five blocks and came out as it was.
  std::vector<uint8_t> guestHexes((const uint8_t*)GetHexTable(), (const uint8_t*)GetHexTable() + 6 * kHexCount);
  EXPECT_TRUE(guestHexes == hostHexes);
  EXPECT_EQ(GetDiskFileSize(folder.Path("temp.ozm").c_str()), kMapImageSize);
  DrainReceiveQueue(&M(2)->session);
  DrainReceiveQueue(&host->session);
  EXPECT_EQ(host->Count(OVCMSG_RECEIVE_OK), 3);  // both guests, then all received
  EXPECT_EQ(host->Last(OVCMSG_RECEIVE_OK)->value, kNetAllReceived);
}

TEST_F(Transfer, TheHostsWaitPressesOkWhenAllHaveTheMapAndCancelsAfter300Ticks) {
  EXPECT_EQ(SendChosenMap(&M(1)->session), 0xFFFF);  // a guest sends no map
  ResetMapSendWait();
  for (int tick = 0; tick <= 300; ++tick) ASSERT_EQ(PollMapSendDone(&host->session), kMapSendWaiting) << tick;
  EXPECT_EQ(PollMapSendDone(&host->session), kMapSendPressCancel);
  ResetMapSendWait();
  host->session.settings.turnSlot = 3;
  SetFileReceivedByAll();
  EXPECT_EQ(PollMapSendDone(&host->session), kMapSendPressOk);
  EXPECT_EQ(host->session.settings.turnSlot, 0);  // the block is cleared for the choosing
  game->Drain();
  EXPECT_EQ(M(1)->Count(OVCMSG_NEXTGAMESETTING), 1);
  EXPECT_EQ(M(2)->Count(OVCMSG_NEXTGAMESETTING), 1);
}

}  // namespace
