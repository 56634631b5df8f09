// Map and saved-game files: round trips, the section table, the save comment, bad files
// rejected with the tables unchanged, safe saves and the new-game resets.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/economy.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "graphics/message_boxes.h"
#include "network/play_mode.h"
#include "support/disk_file.h"
#include "tests/core/test_support.h"

namespace {

// Stands in for the real clock so that the save comment is predictable. Month, day, hour, minute
// and second are single digits on purpose, to show how the comment pads them.
int FixedClock(LocalTimeFields* out) {
  *out = {2000, 3, 1, 9, 5, 3};
  return 1;
}
int BrokenClock(LocalTimeFields*) { return 0; }

// Takes the length explicitly, because the images and records hold zero bytes at which a plain C
// string would end.
std::string Bytes(const void* data, size_t size) { return std::string(static_cast<const char*>(data), size); }

// The state of every table a file carries, to compare before and after.
std::string TableSnapshot() {
  // The order matters to readers of the snapshot: the map state block comes first, from offset 0,
  // so the kOffset constants can index the string directly. Parties and statistics follow from
  // kMapStateBlockSize on.
  return Bytes(LockMapStateBlock(), kMapStateBlockSize) + Bytes(GetPartyTable(), sizeof(PartyRecord) * kPartyCount) +
         Bytes(GetTurnStatsTable(), sizeof(TurnStats) * kNationCount * kTurnStatsTurns);
}

// Gives each test freshly allocated tables holding the sample game and a folder of its own. The
// clock, the message box answer and the game kind are global settings, so TearDown returns them to
// their defaults whatever a test has set.
class GameFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    // A saved game carries the time of saving in its comment. With the real clock, two saves a
    // second apart would differ and the byte-for-byte comparisons would fail.
    SetSaveCommentClock(FixedClock);
    ClearRecordedMessageBoxes();
    SetHeadlessMessageBoxAnswer(0);
    FillSampleGame();
  }
  void TearDown() override {
    SetSaveCommentClock(nullptr);
    SetHeadlessMessageBoxAnswer(0);
    SetGameKind(0);
    FreeGameData();
  }

  // A small, consistent game in play: three sites, two parties, statistics, labels.
  static void FillSampleGame() {
    // The values written here have to satisfy the loaders' range checks, because the round-trip
    // tests load this very state back. A figure out of range would make the good files unloadable
    // and hide what the bad ones are meant to show.
    GameHeader* h = GetGameHeader();
    SetFieldText(h->title, sizeof h->title, "試験マップ");
    h->turnLimit = 50;
    h->turn = 7;
    h->nationInCharge = 2;
    h->searchFlag = 1;
    h->mapSize = 48;
    h->started = 1;
    h->phase = 4;
    h->sightNation = 2;
    h->unitLimit = 40;
    h->productionTypeChangeable = 1;
    for (int i = 0; i < kHexCount; i++) {
      HexCell& c = GetHexTable()[i];
      // Terrain runs from 1 to 9, below the 16 the loader refuses. The graphic byte differs from
      // hex to hex and wraps at 256, so a shifted or truncated table shows up in a comparison.
      c = {(u8)(1 + i % 9), 0, kNoIndex, kNoIndex, (u8)(i % 64), 0};
      GetHexGraphicTable()[i] = (u8)(i * 7);
    }
    for (int i = 0; i < kSiteCount; i++) {
      SiteRecord& s = GetSiteTable()[i];
      memset(&s, 0, sizeof s);
      s.kind = kSiteFree;
      s.x = s.y = kNoIndex;
      // Zero would not do for an empty slot, since 0 is the index of a real party.
      memset(s.stored, kNoIndex, sizeof s.stored);
    }
    // The sites come after the loop over the hexes, which would otherwise overwrite the terrain,
    // owner and site index that PlaceSite writes into the map.
    PlaceSite(0, kSiteCapital, 1, 3, 4);
    // Owner 5 is the neutral owner, one past the four nations, and the highest value the loader
    // accepts.
    PlaceSite(1, kSiteCity, 5, 10, 10);
    PlaceSite(2, kSiteAirBase, 2, 20, 30);
    const char* names[] = {"ＢＬＵＥ", "ＲＥＤ", "ＧＲＥＥＮ", "ＹＥＬＬＯＷ"};
    // The first nation is the person at this machine and the second the computer; 0 and 1 both
    // mean that the nation takes no part. The reset and sorting tests depend on having both
    // groups.
    const u8 controllers[] = {2, 3, 0, 1};
    for (int n = 0; n < kNationCount; n++) {
      NationRecord& r = GetNationTable()[n];
      memset(&r, 0, sizeof r);
      SetFieldText(r.name, sizeof r.name, names[n]);
      r.capital = kNoPosition;
      r.controller = controllers[n];
      r.thinkLevel = 1;
      r.allianceBits = (u8)(1 << n);
      r.anthem = (u8)n;
      r.partySlots = 40;
      r.funds = 10000 + n;
      r.marketRate = 100;
      memset(r.producible, kNoIndex, sizeof r.producible);
      r.producible[1][0] = (u8)(10 + n);
    }
    for (int i = 0; i < kPartyCount; i++) WipePartyRecord(i);
    PartyRecord* p = GetParty(0);
    SetFieldText(p->name, sizeof p->name, "第一戦車隊");
    p->weapon = 12;
    p->strength = 8;
    p->x = 3;
    p->y = 4;
    p->fuel = 90;
    // The link between carrier and cargo is recorded on both sides: party 0 counts and lists party
    // 41, while 41 names its carrier and has the aboard flag. Party 41 keeps the empty position
    // from the wipe and stands on no hex.
    p->cargoCount = 1;
    p->cargo[0] = 41;
    GetHexCell(3, 4)->party = 0;
    PartyRecord* q = GetParty(41);
    q->weapon = 30;
    q->strength = 10;
    q->carrier = 0;
    q->flags = kPartyAboard;
    // A different figure in each row, so that rows loaded in the wrong order would be noticed.
    for (int i = 0; i < kNationCount * kTurnStatsTurns; i++) GetTurnStatsTable()[i].income = i * 3;
    for (int i = 0; i < kGamePlaceLabelCount; i++) {
      PlaceLabel& l = GetPlaceLabelTable()[i];
      memset(&l, 0, sizeof l);
      l.type = 255;
      l.x = l.y = kNoIndex;
    }
    SetFieldText(GetPlaceLabelTable()[0].name, 32, "北の港");
    GetPlaceLabelTable()[0].x = 11;
    GetPlaceLabelTable()[0].y = 12;
    for (int i = 0; i < kLabelCount; i++) {
      LabelRecord& l = GetLabelTable()[i];
      memset(&l, 0, sizeof l);
      l.x = l.y = kNoIndex;
      l.target = kNoIndex;
      l.weaponClass = kNoIndex;
    }
    // The label names site 1 as its target and repeats that site's position, (10, 10).
    GetLabelTable()[4].target = 1;
    GetLabelTable()[4].x = 10;
    GetLabelTable()[4].y = 10;
  }

  // Writes the site record and its hex together so that the two agree: the hex points back to the
  // site, has the same owner, and takes the site's kind as its terrain. Whatever the hex held
  // before in those fields is replaced.
  static void PlaceSite(int index, u8 kind, u8 owner, u8 x, u8 y) {
    SiteRecord& s = GetSiteTable()[index];
    s.kind = kind;
    s.owner = owner;
    s.x = x;
    s.y = y;
    s.capacity = 4;
    HexCell* c = GetHexCell(x, y);
    c->terrain = kind;
    c->site = (u8)index;
    c->owner = owner;
  }

  TempFolder dir_;
};

TEST_F(GameFilesTest, MagicTableAndHeaderWriter) {
  const char* expected[] = {"ZRMAP20", "ZRGAME2", "ZRCAMP1", "ZRWPNIN", "ZRPRDCT", "ZRTMPMP"};
  // Each magic is seven characters and its terminating zero, so 8 bytes are compared. The zero
  // belongs to the file format. Indexes on either side of the table give null.
  for (int i = 0; i < kMagicCount; i++) EXPECT_EQ(Bytes(GetFileMagic(i), 8), Bytes(expected[i], 8));
  EXPECT_EQ(GetFileMagic(-1), nullptr);
  EXPECT_EQ(GetFileMagic(6), nullptr);

  std::string path = dir_.Path("h.bin");
  // The file is longer than a header and filled with x, which shows that the writer changes the
  // first 16 bytes in place and neither truncates the file nor touches what follows.
  dir_.Write("h.bin", std::string(40, 'x'));
  ASSERT_EQ(WriteHeadder(path.c_str(), kMagicCampaign, 5), 1);
  std::string bytes = dir_.Read("h.bin");
  ASSERT_EQ(bytes.size(), 40u);
  // The magic takes bytes 0 to 7, byte 8 is the number passed in, here 5, and byte 9 is 1.
  EXPECT_EQ(bytes.substr(0, 16), Bytes("ZRCAMP1\0\x05\x01\0\0\0\0\0\0", 16));
  EXPECT_EQ(bytes.substr(16), std::string(24, 'x'));

  EXPECT_EQ(WriteHeadder(dir_.Path("none.bin").c_str(), kMagicGame, 4), 0);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "WriteHeadder");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "ファイルに書き込みできません。");
}

TEST_F(GameFilesTest, SaveLoadSaveIsByteIdentical) {
  std::string first = dir_.Path("first.ozg"), second = dir_.Path("second.ozg");
  std::string before = TableSnapshot();
  ASSERT_EQ(SaveGameFile(first.c_str()), 1);
  std::string image = dir_.Read("first.ozg");
  ASSERT_EQ(image.size(), (size_t)kGameImageSize);
  EXPECT_EQ(image.substr(0, 16), Bytes("ZRGAME2\0\x04\x01\0\0\0\0\0\0", 16));  // byte 14: 0 in games
  EXPECT_EQ(image.substr(kGameOffsetHeader, sizeof(GameHeader)), Bytes(GetGameHeader(), sizeof(GameHeader)));
  EXPECT_EQ(image.substr(kGameOffsetLabels), Bytes(GetLabelTable(), sizeof(LabelRecord) * kLabelCount));

  // Both areas are filled with rubbish so that a load which skipped a table could not pass on the
  // values left in memory.
  memset(LockMapStateBlock(), 0x5A, kMapStateBlockSize);
  memset(GetPartyTable(), 0x5A, sizeof(PartyRecord) * kPartyCount);
  ASSERT_EQ(LoadGameFileIntoTables(first.c_str(), nullptr), 1);
  // Every table the file carries is back; the per-operation areas are not in the file.
  auto carried = [](const std::string& s) {
    // Cuts out the stretch from the hex mark table to the place label table and keeps the rest:
    // the block before it, the labels after it, then the parties and statistics behind the block.
    return s.substr(0, kOffsetHexMarkTable) + s.substr(kOffsetPlaceLabelTable, kMapStateBlockSize - kOffsetPlaceLabelTable) +
           s.substr(kMapStateBlockSize);
  };
  EXPECT_EQ(carried(TableSnapshot()), carried(before));
  ASSERT_EQ(SaveGameFile(second.c_str()), 1);
  // Identical bytes after a load and a second save show that nothing in the file is lost or
  // altered on its way through the tables.
  EXPECT_EQ(dir_.Read("second.ozg"), image);
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
}

TEST_F(GameFilesTest, SavingOverALongerFileReplacesEveryByte) {
  std::string path = dir_.Path("old.ozg");
  dir_.Write("old.ozg", std::string(70000, 'o'));
  ASSERT_EQ(SaveGameOrCampaign(path.c_str()), 1);
  EXPECT_EQ(GetDiskFileSize(path.c_str()), kGameImageSize);
  // Looks for 16 old bytes in a row instead of one, because a genuine image may well contain a
  // single byte equal to 'o'.
  EXPECT_EQ(dir_.Read("old.ozg").find('o' + std::string(15, 'o')), std::string::npos);
}

TEST_F(GameFilesTest, FailedSaveKeepsThePreviousFile) {
  std::string path = dir_.Path("keep.ozg");
  ASSERT_EQ(SaveGameFile(path.c_str()), 1);
  std::string previous = dir_.Read("keep.ozg");
  // The new state has to differ from the saved one; otherwise a save that did overwrite the file
  // would leave the same bytes and go unnoticed.
  GetGameHeader()->turn = 9;
  dir_.BlockStaging("keep.ozg");  // the temporary file cannot be made: the write fails
  ClearRecordedMessageBoxes();
  EXPECT_EQ(SaveGameFile(path.c_str()), 0);
  EXPECT_EQ(dir_.Read("keep.ozg"), previous);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, " ");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "ファイルに書き込みできません。");

  // A failed first save leaves no empty file behind.
  std::string fresh = dir_.Path("fresh.ozg");
  dir_.BlockStaging("fresh.ozg");
  EXPECT_EQ(SaveGameFile(fresh.c_str()), 0);
  EXPECT_EQ(DiskFileExists(fresh.c_str()), 0);
}

// A failed save deletes no file it did not make: a saved game the person may not read (write
// permission only, or another user's file in a folder the person may write) is there all the
// same, and it keeps every byte. The save runs as an ordinary user, whom the system refuses.
TEST_F(GameFilesTest, AFailedSaveKeepsAFileThePersonMayNotRead) {
  const bool root = geteuid() == 0;
  const struct {
    const char* name;
    mode_t mode;
    int otherUser;  // the file is root's, the person is another user (only when the tests run as root)
  } cases[] = {{"the person's own file, write-only", 0200, 0}, {"another user's file", 0600, 1}};
  // Open to everybody, so that the ordinary user can create the temporary file and the refusal
  // comes from the locked file, not from the folder.
  ASSERT_EQ(chmod(dir_.Root().c_str(), 0777), 0);
  const std::string path = dir_.Path("locked.ozg");
  for (const auto& c : cases) {
    if (c.otherUser && !root) continue;  // an ordinary user cannot give a file to another
    ASSERT_EQ(SaveGameFile(path.c_str()), 1) << c.name;
    // Read before the mode changes, because an ordinary user running the tests could not read a
    // write-only file afterwards. For the same reason the mode is put back before the comparison
    // below.
    const std::string previous = dir_.Read("locked.ozg");
    if (root && !c.otherUser) {
      // As root the save has just created root's file. It is handed to user 65534 so that the
      // owner's write-only permission is what the case tries out; in the other case it stays
      // root's.
      ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    GetGameHeader()->turn = 9;
    EXPECT_EQ(RunAsOrdinaryUser([&] { return SaveGameFile(path.c_str()); }), 0) << c.name;
    ASSERT_EQ(chmod(path.c_str(), 0644), 0) << c.name << ": the file is gone";
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print two whole binary images on a
    // failure.
    EXPECT_TRUE(dir_.Read("locked.ozg") == previous) << c.name;
    EXPECT_EQ(CountStagingEntries(path), 0) << c.name;
    GetGameHeader()->turn = 7;
    if (root) {
      // Back to root, so that the next case starts from a file with the owner its name describes.
      ASSERT_EQ(chown(path.c_str(), 0, 0), 0);
    }
  }
}

// A save onto a read-only file (the person's choice, made with "chmod a-w") is refused with the
// write-error box and leaves the file byte for byte, still read-only: a saved game, and either
// file of a campaign.
TEST_F(GameFilesTest, ASaveOntoAReadOnlyFileIsRefusedAndKeepsIt) {
  const struct {
    const char* name;
    int campaign;
    const char* readOnly;  // the file made read-only
  } cases[] = {{"a saved game", 0, "keep.ozg"}, {"a campaign's record", 1, "camp.zrc"}, {"a campaign's game", 1, "camp.zrf"}};
  const int kind = GetGameKind();
  for (const auto& c : cases) {
    SetGameKind(c.campaign ? kGameKindCampaign : kGameKindNewGame);
    // A campaign is saved under a base name, to which the save adds .zrc for the record and .zrf
    // for the game. A single saved game uses the path as given, so there the path and the locked
    // file are the same.
    const std::string path = dir_.Path(c.campaign ? "camp" : "keep.ozg"), locked = dir_.Path(c.readOnly);
    ASSERT_EQ(SaveGameOrCampaign(path.c_str()), 1) << c.name;
    const std::string previous = dir_.Read(c.readOnly);
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    // Makes the refused save differ from the stored one, so that an overwrite would show.
    GetGameHeader()->turn = (u8)(GetGameHeader()->turn + 1);
    ClearRecordedMessageBoxes();
    EXPECT_EQ(SaveGameOrCampaign(path.c_str()), 0) << c.name;
    EXPECT_TRUE(dir_.Read(c.readOnly) == previous) << c.name << ": the file changed";
    EXPECT_EQ(IsDiskFileReadOnly(locked.c_str()), 1) << c.name;
    EXPECT_EQ(CountStagingEntries(locked), 0) << c.name;
    // The write-error boxes are counted by their text, since saving over an existing campaign also
    // records the question whether to overwrite. The total number of boxes would differ between
    // the cases.
    int errors = 0;
    for (const RecordedMessageBox& box : GetRecordedMessageBoxes())
      if (box.text == "ファイルに書き込みできません。") {
        errors++;
        EXPECT_EQ(box.caption, " ") << c.name;
      }
    EXPECT_EQ(errors, 1) << c.name << ": the write-error box, once";
    // Both campaign cases use the same two files. The record has to be writable again, or the
    // first save of the third case would already be refused.
    chmod(locked.c_str(), 0644);
  }
  SetGameKind(kind);
}

// A saved game may carry any statistic the fields hold, and the loader takes it. One more loss,
// hit or purchase holds the figure at the top of its field instead of wrapping it round to a
// negative one, and so do the sums over the turns the results show.
TEST_F(GameFilesTest, StatisticsAtTheTopOfTheirRangeStayThere) {
  // The strength lost below is of weapon 12. It needs a price for the loss to have a value, or the
  // value lost would stay at its top without being put to the test.
  GetWeaponTable()[12].price = 9000;
  for (int turn = 0; turn < kTurnStatsTurns; turn++) {
    TurnStats* row = GetTurnStatsRow(2, turn);
    row->enemyStrengthDestroyed = row->strengthLost = row->partiesLost = INT16_MAX;
    row->valueLost = row->productionSpending = INT32_MAX;
    TurnStats* low = GetTurnStatsRow(3, turn);
    // One above the bottom, so each turn's figure is valid by itself and only the sum goes out of
    // range: two turns of -32767 already give -65534, below the -32768 the 16-bit result can hold.
    low->partiesLost = INT16_MIN + 1;
    low->productionSpending = INT32_MIN + 1;
  }
  const std::string path = dir_.Path("top.ozg");
  ASSERT_EQ(SaveGameFile(path.c_str()), 1);
  // Cleared so that the extreme figures checked afterwards have to come from the file.
  memset(GetTurnStatsTable(), 0, sizeof(TurnStats) * kNationCount * kTurnStatsTurns);
  ASSERT_EQ(LoadGameFileIntoTables(path.c_str(), nullptr), 1) << "the loader takes such figures";
  // Turn 100 is the last the loader accepts. The additions below are booked under the turn in the
  // header, so the row checked has to be that of turn 100.
  GetGameHeader()->turn = 100;
  const TurnStats* row = GetTurnStatsRow(2, 100);
  ASSERT_EQ(row->productionSpending, INT32_MAX);
  AddStrengthLost(2, 10, 12);
  AddPartiesLost(2, 1);
  AddStrengthInflicted(2, 10);
  AddProductionSpending(2, 5000);
  const struct {
    const char* name;
    // 64 bits wide, so that 16-bit and 32-bit figures fit in one table and are compared without
    // being narrowed.
    int64_t value, expected;
  } cases[] = {
      {"strength lost", row->strengthLost, INT16_MAX},
      {"value lost", row->valueLost, INT32_MAX},
      {"parties lost", row->partiesLost, INT16_MAX},
      {"strength destroyed", row->enemyStrengthDestroyed, INT16_MAX},
      {"production spending", row->productionSpending, INT32_MAX},
      {"spending over the turns", SumProductionSpending(2), INT32_MAX},
      {"parties lost over the turns", SumPartiesLost(2), INT16_MAX},
      {"spending over the turns, at the bottom", SumProductionSpending(3), INT32_MIN},
      {"parties lost over the turns, at the bottom", SumPartiesLost(3), INT16_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
}

TEST_F(GameFilesTest, SaveCommentFollowsTheExample) {
  char comment[kSaveCommentSize];
  FormatSaveComment(comment);
  // Each line ends in a blank before its line feed, as the comment's format has it.
  const char* expected = "日　付 : 2000/ 3/ 1 \n時　間 : 09:05:03 \nターン : 7 \n担当国 : Red";
  EXPECT_STREQ(comment, expected);
  // The rest of the buffer has to be zero as well: it starts uninitialised here, and stray bytes
  // would make two saves of the same state differ.
  for (size_t i = strlen(expected); i < sizeof comment; i++) ASSERT_EQ(comment[i], 0) << i;

  GetGameHeader()->nationInCharge = 0;  // no nation in charge: the first name
  FormatSaveComment(comment);
  EXPECT_NE(strstr(comment, "担当国 : Blue"), nullptr);
  SetSaveCommentClock(BrokenClock);
  FormatSaveComment(comment);
  // When the clock fails there is no partial comment. The whole buffer is zeroed, including the
  // text left from the call before.
  EXPECT_EQ(Bytes(comment, sizeof comment), std::string(sizeof comment, '\0'));
}

TEST_F(GameFilesTest, MapFileFromTheTablesAndBack) {
  std::string path = dir_.Path("map.ozm");
  ASSERT_EQ(WriteTablesAsMapFile(path.c_str()), 1);
  std::string image = dir_.Read("map.ozm");
  ASSERT_EQ(image.size(), (size_t)kMapImageSize);
  EXPECT_EQ(image.substr(0, 16), Bytes("ZRMAP20\0\0\0\0\0\0\0\x64\0", 16));  // byte 14: 100 in maps
  // The first section of a map, 2560 bytes straight after the header, is written as zeros.
  EXPECT_EQ(image.substr(16, 2560), std::string(2560, '\0'));

  std::string before = TableSnapshot();
  std::string parties = Bytes(GetPartyTable(), sizeof(PartyRecord) * kPartyCount);
  // The clearing stops at the hex mark table, so the place labels behind it survive. They get
  // their own clearing before the editor map is loaded.
  memset(LockMapStateBlock(), 0, kOffsetHexMarkTable);
  ASSERT_EQ(LoadMapFileIntoTables(path.c_str(), nullptr), 1);
  EXPECT_EQ(TableSnapshot(), before);
  EXPECT_EQ(Bytes(GetPartyTable(), parties.size()), parties);  // a map carries no parties

  // An editor map is 400 bytes longer: the game takes its first 41,870 bytes.
  dir_.Write("editor.ozm", image + std::string(400, '\x7F'));
  memset(GetPlaceLabelTable(), 0, sizeof(PlaceLabel) * kGamePlaceLabelCount);
  ASSERT_EQ(LoadMapFileIntoTables(dir_.Path("editor.ozm").c_str(), nullptr), 1);
  EXPECT_EQ(TableSnapshot(), before);

  // A map for a network game: nobody stays with the host's person, anthems by index.
  std::vector<u8> buffer(kMapImageSize);
  GetNationTable()[0].anthem = 3;
  ASSERT_EQ(LoadMapFileIntoTables(path.c_str(), buffer.data()), 1);
  const NationRecord* inBuffer = reinterpret_cast<const NationRecord*>(buffer.data() + kMapOffsetNations);
  EXPECT_EQ(inBuffer[0].controller, kControllerComputer);
  EXPECT_EQ(GetNationTable()[0].controller, kControllerComputer);
  for (int n = 0; n < kNationCount; n++) EXPECT_EQ(GetNationTable()[n].anthem, n);

  // The image in memory goes in the same way.
  memset(LockMapStateBlock(), 0, kOffsetHexMarkTable);
  ASSERT_EQ(StoreMapImageIntoTables(reinterpret_cast<const u8*>(image.data())), 1);
  EXPECT_EQ(TableSnapshot(), before);
  // A null image is refused without being read.
  EXPECT_EQ(StoreMapImageIntoTables(nullptr), 0);
}

// Mode 0 describes maps with six sections, mode 1 saved games with eight. Each section starts
// where the one before it ends: in a saved game 16 + 512 = 528 and 30022 + 6240 = 36262. Any other
// mode or section number is refused.
TEST_F(GameFilesTest, SectionTable) {
  struct Case {
    int mode, section, ok, offset, size;
  } cases[] = {
      {1, 6, 1, 30022, 6240}, {1, 7, 1, 36262, 13736}, {1, 0, 1, 16, 512},   {1, 1, 1, 528, 86},
      {0, 0, 1, 16, 2560},    {0, 5, 1, 29766, 2304},  {0, 2, 1, 2662, 12800}, {2, 0, 0, 0, 0},
      {0, 6, 0, 0, 0},        {1, 8, 0, 0, 0},         {-1, 0, 0, 0, 0},      {1, -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Starting values that are no real offset or size, so an accepted section whose outputs were
    // not written would fail. For refused sections the outputs are not checked.
    int offset = -7, size = -7;
    ASSERT_EQ(GetFileSection(c.mode, c.section, &offset, &size), c.ok) << c.mode << "/" << c.section;
    if (c.ok) {
      EXPECT_EQ(offset, c.offset) << c.mode << "/" << c.section;
      EXPECT_EQ(size, c.size) << c.mode << "/" << c.section;
    }
  }
  // The stored saved-game offsets agree with the computed ones.
  for (int s = 0; s < 8; s++) {
    int offset = 0;
    GetFileSection(1, s, &offset, nullptr);
    // The stored table lists the six map sections first, so section s of a saved game is entry 6 +
    // s. A change to either layout has to keep the two in step.
    EXPECT_EQ(FileSectionTable[6 + s].offset, offset);
  }
}

TEST_F(GameFilesTest, SectionReadersAndHeaderFields) {
  std::string path = dir_.Path("s.ozg");
  ASSERT_EQ(SaveGameFile(path.c_str()), 1);
  std::vector<u8> parties(6240);
  // Mode 2 is accepted here and reads at the saved game's offset, although GetFileSection itself
  // refuses that mode.
  ASSERT_EQ(ReadFileSection(2, nullptr, path.c_str(), 6, parties.data()), 1);  // a campaign's game file
  EXPECT_EQ(memcmp(parties.data(), GetPartyTable(), parties.size()), 0);
  u8 first[8], second[8];
  // The 16-byte header comes back in two halves: the magic in the first, and in the second the
  // bytes from 8 on, starting with the 4 of an ordinary saved game.
  ASSERT_EQ(ReadFileHeaderFields(nullptr, path.c_str(), first, second), 1);
  EXPECT_EQ(Bytes(first, 8), Bytes("ZRGAME2", 8));
  EXPECT_EQ(second[0], 4);

  std::vector<u8> header(86, 0x11);
  ASSERT_EQ(WriteFileSection(1, nullptr, path.c_str(), 1, header.data()), 1);
  // The section is replaced in place: 86 bytes at offset 528 change and the length of the file
  // stays the same.
  EXPECT_EQ(dir_.Read("s.ozg").substr(528, 86), std::string(86, '\x11'));
  EXPECT_EQ(GetDiskFileSize(path.c_str()), kGameImageSize);

  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
  std::string missing = dir_.Path("missing.ozg");
  EXPECT_EQ(ReadFileSection(1, nullptr, missing.c_str(), 0, parties.data()), 0);
  // Section 6 starts at 30022, far past the end of a 100-byte file. Reading and writing report
  // this differently, as an unreadable file and a wrong seek position, and the refused write must
  // not stretch the file.
  dir_.Write("short.ozg", std::string(100, 'x'));
  EXPECT_EQ(ReadFileSection(1, nullptr, dir_.Path("short.ozg").c_str(), 6, parties.data()), 0);
  EXPECT_EQ(WriteFileSection(1, nullptr, dir_.Path("short.ozg").c_str(), 6, parties.data()), 0);
  const auto& boxes = GetRecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "ファイルをオープンできません。");
  EXPECT_EQ(boxes[0].caption, missing);
  EXPECT_EQ(boxes[1].text, "ファイルを読み込めません。");
  EXPECT_EQ(boxes[2].text, "シークした位置が違います。");
  EXPECT_EQ(dir_.Read("short.ozg"), std::string(100, 'x'));
}

// ---- bad files: each class rejected with one box and every table as it was ----

enum ImageKind { kMap, kGame };

// One way to damage a good image, and the reason the loader must give for it. The function changes
// the image in place and is a plain pointer, so the lambdas in the table cannot capture anything.
struct BadFileCase {
  const char* name;
  ImageKind kind;
  int reason;
  void (*spoil)(std::string& image);
};

// Views the image at a section's offset as an array of records, so that [n] picks a record.
// Nothing is checked against the image's length, and the pointer is void once the string is
// resized.
template <typename T>
T* In(std::string& image, int offset) {
  return reinterpret_cast<T*>(&image[offset]);
}

// Each row damages a good image in one respect, so the expected reason cannot come from anything
// else. Images with a foreign magic keep the right length, to get past the size check. Most bad
// values lie just over their limit, such as owner 6 where 5 is the highest accepted.
const BadFileCase kBadFiles[] = {
    {"map short", kMap, kFileLoadWrongSize, [](std::string& s) { s.resize(kMapImageSize - 1); }},
    {"map long", kMap, kFileLoadWrongSize, [](std::string& s) { s.push_back('\0'); }},
    {"map empty", kMap, kFileLoadWrongSize, [](std::string& s) { s.clear(); }},
    {"saved game opened as a map", kMap, kFileLoadWrongMagic, [](std::string& s) { memcpy(&s[0], "ZRGAME2", 8); }},
    {"temporary map opened as a map", kMap, kFileLoadWrongMagic, [](std::string& s) { memcpy(&s[0], "ZRTMPMP", 8); }},
    {"site owner 6", kMap, kFileLoadBadValue, [](std::string& s) { In<SiteRecord>(s, kMapOffsetSites)[1].owner = 6; }},
    {"site kind 9", kMap, kFileLoadBadValue, [](std::string& s) { In<SiteRecord>(s, kMapOffsetSites)[5].kind = 9; }},
    {"site capacity 17", kMap, kFileLoadBadValue,
     [](std::string& s) { In<SiteRecord>(s, kMapOffsetSites)[0].capacity = 17; }},
    {"site off the map", kMap, kFileLoadBadValue, [](std::string& s) { In<SiteRecord>(s, kMapOffsetSites)[2].x = 48; }},
    {"stored party 160", kMap, kFileLoadBadValue,
     [](std::string& s) { In<SiteRecord>(s, kMapOffsetSites)[0].stored[15] = 160; }},
    {"map size 49", kMap, kFileLoadBadValue, [](std::string& s) { In<GameHeader>(s, kMapOffsetHeader)->mapSize = 49; }},
    {"turn limit 101", kMap, kFileLoadBadValue,
     [](std::string& s) { In<GameHeader>(s, kMapOffsetHeader)->turnLimit = 101; }},
    {"hex terrain 16", kMap, kFileLoadBadValue, [](std::string& s) { In<HexCell>(s, kMapOffsetHexes)[77].terrain = 16; }},
    {"hex site 200", kMap, kFileLoadBadValue, [](std::string& s) { In<HexCell>(s, kMapOffsetHexes)[2303].site = 200; }},
    {"hex party 160", kMap, kFileLoadBadValue, [](std::string& s) { In<HexCell>(s, kMapOffsetHexes)[0].party = 160; }},
    {"production type 16", kMap, kFileLoadBadValue,
     [](std::string& s) { In<NationRecord>(s, kMapOffsetNations)[3].productionType = 16; }},
    {"controller 9", kMap, kFileLoadBadValue,
     [](std::string& s) { In<NationRecord>(s, kMapOffsetNations)[1].controller = 9; }},
    {"place label off the map", kMap, kFileLoadBadValue,
     [](std::string& s) { In<PlaceLabel>(s, kMapOffsetPlaceLabels)[244].x = 60; }},
    {"game short", kGame, kFileLoadWrongSize, [](std::string& s) { s.resize(kGameImageSize - 1); }},
    {"game long", kGame, kFileLoadWrongSize, [](std::string& s) { s.append(400, '\0'); }},
    {"map opened as a saved game", kGame, kFileLoadWrongMagic, [](std::string& s) { memcpy(&s[0], "ZRMAP20", 8); }},
    {"cargo count 7", kGame, kFileLoadBadValue,
     [](std::string& s) { In<PartyRecord>(s, kGameOffsetParties)[0].cargoCount = 7; }},
    {"cargo index 170", kGame, kFileLoadBadValue,
     [](std::string& s) { In<PartyRecord>(s, kGameOffsetParties)[0].cargo[5] = 170; }},
    {"carrier 200", kGame, kFileLoadBadValue,
     [](std::string& s) { In<PartyRecord>(s, kGameOffsetParties)[41].carrier = 200; }},
    {"party label slot 60", kGame, kFileLoadBadValue,
     [](std::string& s) { In<PartyRecord>(s, kGameOffsetParties)[159].labelSlots[3] = 60; }},
    {"label target 300", kGame, kFileLoadBadValue,
     [](std::string& s) { In<LabelRecord>(s, kGameOffsetLabels)[59].target = 300; }},
    {"turn 101", kGame, kFileLoadBadValue, [](std::string& s) { In<GameHeader>(s, kGameOffsetHeader)->turn = 101; }},
    {"nation in charge 5", kGame, kFileLoadBadValue,
     [](std::string& s) { In<GameHeader>(s, kGameOffsetHeader)->nationInCharge = 5; }},
    {"anthem 4", kGame, kFileLoadBadValue,
     [](std::string& s) { In<NationRecord>(s, kGameOffsetNations)[2].anthem = 4; }},
    {"game site owner 7", kGame, kFileLoadBadValue,
     [](std::string& s) { In<SiteRecord>(s, kGameOffsetSites)[199].owner = 7; }},
};

TEST_F(GameFilesTest, BadFilesAreRejectedWithTheTablesUnchanged) {
  ASSERT_EQ(WriteTablesAsMapFile(dir_.Path("good.ozm").c_str()), 1);
  ASSERT_EQ(SaveGameFile(dir_.Path("good.ozg").c_str()), 1);
  const std::string goodMap = dir_.Read("good.ozm"), goodGame = dir_.Read("good.ozg");
  // The tables now hold another game, which no rejected file may touch.
  GetGameHeader()->turn = 3;
  GetParty(5)->weapon = 99;
  GetHexGraphicTable()[9] = 1;
  const std::string before = TableSnapshot();

  EXPECT_EQ(IsLoadableGameFile(dir_.Path("good.ozm").c_str()), 1);
  EXPECT_EQ(IsLoadableGameFile(dir_.Path("good.ozg").c_str()), 1);
  for (const BadFileCase& c : kBadFiles) {
    std::string image = c.kind == kMap ? goodMap : goodGame;
    c.spoil(image);
    // The extension follows the kind because IsLoadableGameFile receives nothing but the path, and
    // should judge the file as the matching loader does.
    std::string name = std::string("bad") + (c.kind == kMap ? ".ozm" : ".ozg");
    dir_.Write(name, image);
    ClearRecordedMessageBoxes();
    std::string path = dir_.Path(name);
    int result = c.kind == kMap ? LoadMapFileIntoTables(path.c_str(), nullptr)
                                : LoadGameFileIntoTables(path.c_str(), nullptr);
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_EQ(GetFileLoadError(), c.reason) << c.name;
    // The preview's question gives the loaders' answer, and keeps the reason of the load.
    EXPECT_EQ(IsLoadableGameFile(path.c_str()), 0) << c.name;
    EXPECT_EQ(GetFileLoadError(), c.reason) << c.name;
    EXPECT_TRUE(TableSnapshot() == before) << c.name;
    // Counted after the preview's question, so the single box is the loader's and the question has
    // shown none.
    ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u) << c.name;
    EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "ファイルを読み込めません。") << c.name;
    // The loaders put the bare file name in the caption, whereas the section readers show the full
    // path.
    EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, name) << c.name;
    // The in-memory versions take no length, so an image that is too short would be read past its
    // end. Those cases are left to the file loaders, which check the size.
    if (image.size() == (size_t)(c.kind == kMap ? kMapImageSize : kGameImageSize)) {
      const u8* bytes = reinterpret_cast<const u8*>(image.data());
      EXPECT_EQ(c.kind == kMap ? StoreMapImageIntoTables(bytes) : StoreGameImageIntoTables(bytes), 0) << c.name;
      EXPECT_TRUE(TableSnapshot() == before) << c.name;
    }
  }

  ClearRecordedMessageBoxes();
  EXPECT_EQ(LoadGameFileIntoTables(dir_.Path("missing.ozg").c_str(), nullptr), 0);
  EXPECT_EQ(GetFileLoadError(), kFileLoadCannotOpen);
  EXPECT_EQ(LoadMapFileIntoTables(dir_.Path("missing.ozm").c_str(), nullptr), 0);
  // A missing file gives one box for each loader, like a damaged one, but its own reason.
  EXPECT_EQ(GetRecordedMessageBoxes().size(), 2u);
  EXPECT_TRUE(TableSnapshot() == before);
}

// Pairs one spoiled value with the single fault it must produce. The fault is given as table,
// record, field, value and slot, in that order.
struct FaultCase {
  const char* name;
  void (*spoil)(std::string& image);
  MapImageFault fault;  // the one fault listed
  int tableFault;       // IsMapTableFault
};

// A bad position is reported with both coordinates packed as x | y << 8, even if one of them is in
// order: site 2 stands at x 20, so y 48 gives 20 + 48 * 256 = 12308. The slot is 0 except for the
// stored party, where it tells which of the site's places is wrong.
const FaultCase kFaultCases[] = {
    {"map size 0", [](std::string& s) { In<GameHeader>(s, kMapOffsetHeader)->mapSize = 0; },
     {kFaultHeader, 0, kFaultMapSize, 0, 0}, 0},
    {"turn limit 101", [](std::string& s) { In<GameHeader>(s, kMapOffsetHeader)->turnLimit = 101; },
     {kFaultHeader, 0, kFaultTurnLimit, 101, 0}, 0},
    {"turn 101", [](std::string& s) { In<GameHeader>(s, kMapOffsetHeader)->turn = 101; },
     {kFaultHeader, 0, kFaultTurn, 101, 0}, 0},
    {"nation in charge 5", [](std::string& s) { In<GameHeader>(s, kMapOffsetHeader)->nationInCharge = 5; },
     {kFaultHeader, 0, kFaultNationInCharge, 5, 0}, 0},
    {"phase 6", [](std::string& s) { In<GameHeader>(s, kMapOffsetHeader)->phase = 6; },
     {kFaultHeader, 0, kFaultPhase, 6, 0}, 0},
    {"sight nation 9", [](std::string& s) { In<GameHeader>(s, kMapOffsetHeader)->sightNation = 9; },
     {kFaultHeader, 0, kFaultSightNation, 9, 0}, 0},
    {"unit limit 41", [](std::string& s) { In<GameHeader>(s, kMapOffsetHeader)->unitLimit = 41; },
     {kFaultHeader, 0, kFaultUnitLimit, 41, 0}, 0},
    {"site kind 0", [](std::string& s) { In<SiteRecord>(s, kMapOffsetSites)[1].kind = 0; },
     {kFaultSite, 1, kFaultSiteKind, 0, 0}, 1},
    {"site owner 7", [](std::string& s) { In<SiteRecord>(s, kMapOffsetSites)[1].owner = 7; },
     {kFaultSite, 1, kFaultSiteOwner, 7, 0}, 0},
    {"site off the map", [](std::string& s) { In<SiteRecord>(s, kMapOffsetSites)[2].y = 48; },
     {kFaultSite, 2, kFaultSitePosition, 20 | 48 << 8, 0}, 1},
    {"site capacity 17", [](std::string& s) { In<SiteRecord>(s, kMapOffsetSites)[0].capacity = 17; },
     {kFaultSite, 0, kFaultSiteCapacity, 17, 0}, 1},
    {"stored party 200", [](std::string& s) { In<SiteRecord>(s, kMapOffsetSites)[0].stored[9] = 200; },
     {kFaultSite, 0, kFaultSiteStored, 200, 9}, 1},
    {"victory label 61", [](std::string& s) { In<SiteRecord>(s, kMapOffsetSites)[199].victoryLabel = 61; },
     {kFaultSite, 199, kFaultSiteVictoryLabel, 61, 0}, 1},
    {"controller 9", [](std::string& s) { In<NationRecord>(s, kMapOffsetNations)[1].controller = 9; },
     {kFaultNation, 1, kFaultController, 9, 0}, 0},
    {"think level 4", [](std::string& s) { In<NationRecord>(s, kMapOffsetNations)[2].thinkLevel = 4; },
     {kFaultNation, 2, kFaultThinkLevel, 4, 0}, 0},
    {"production type 20", [](std::string& s) { In<NationRecord>(s, kMapOffsetNations)[3].productionType = 20; },
     {kFaultNation, 3, kFaultProductionType, 20, 0}, 0},
    {"capital at x 48", [](std::string& s) { In<NationRecord>(s, kMapOffsetNations)[0].capital = 48 | 4 << 8; },
     {kFaultNation, 0, kFaultCapital, 48 | 4 << 8, 0}, 1},
    {"terrain 16", [](std::string& s) { In<HexCell>(s, kMapOffsetHexes)[49].terrain = 16; },
     {kFaultHex, 49, kFaultTerrain, 16, 0}, 0},
    {"hex owner 6", [](std::string& s) { In<HexCell>(s, kMapOffsetHexes)[50].owner = 6; },
     {kFaultHex, 50, kFaultHexOwner, 6, 0}, 0},
    {"hex party 200", [](std::string& s) { In<HexCell>(s, kMapOffsetHexes)[0].party = 200; },
     {kFaultHex, 0, kFaultHexParty, 200, 0}, 1},
    {"hex site 254", [](std::string& s) { In<HexCell>(s, kMapOffsetHexes)[2303].site = 254; },
     {kFaultHex, 2303, kFaultHexSite, 254, 0}, 1},
    {"place label at x 100", [](std::string& s) { In<PlaceLabel>(s, kMapOffsetPlaceLabels)[0].x = 100; },
     {kFaultPlaceLabel, 0, kFaultLabelPosition, 100 | 12 << 8, 0}, 1},
};

TEST_F(GameFilesTest, EachValueTheMapLoaderRefusesIsListedWithItsPlace) {
  ASSERT_EQ(WriteTablesAsMapFile(dir_.Path("good.ozm").c_str()), 1);
  const std::string good = dir_.Read("good.ozm");
  const u8* goodBytes = reinterpret_cast<const u8*>(good.data());
  // With a null list and room for none the function merely counts, so a caller can ask whether an
  // image has faults without providing storage.
  EXPECT_EQ(FindMapImageFaults(goodBytes, kGamePlaceLabelCount, nullptr, 0), 0);
  for (const FaultCase& c : kFaultCases) {
    std::string image = good;
    c.spoil(image);
    const u8* bytes = reinterpret_cast<const u8*>(image.data());
    MapImageFault found[2] = {};
    ASSERT_EQ(FindMapImageFaults(bytes, kGamePlaceLabelCount, found, 2), 1) << c.name;
    EXPECT_EQ(found[0].table, c.fault.table) << c.name;
    EXPECT_EQ(found[0].record, c.fault.record) << c.name;
    EXPECT_EQ(found[0].field, c.fault.field) << c.name;
    EXPECT_EQ(found[0].value, c.fault.value) << c.name;
    EXPECT_EQ(found[0].slot, c.fault.slot) << c.name;
    EXPECT_EQ(IsMapTableFault(found[0]), c.tableFault) << c.name;
    // The yes-or-no check has to agree with the list: an image with even one fault is refused,
    // whether or not it is a table fault.
    EXPECT_EQ(CheckMapImage(bytes, image.size()), 0) << c.name;
  }
  // All faults are counted, the first ones listed in table order; only the labels asked for are
  // judged.
  std::string image = good;
  // The hex is spoiled before the header, yet the phase is expected as the first fault: the list
  // follows the order of the tables, not that of the changes.
  In<HexCell>(image, kMapOffsetHexes)[5].party = 170;
  In<GameHeader>(image, kMapOffsetHeader)->phase = 9;
  for (int i = 0; i < 10; i++) In<PlaceLabel>(image, kMapOffsetPlaceLabels)[i].y = 60;
  const u8* bytes = reinterpret_cast<const u8*>(image.data());
  MapImageFault first = {};
  // 1 phase + 1 hex + 10 labels make 12, though the list has room for one. With the first 3 labels
  // judged, the count falls to 1 + 1 + 3 = 5.
  EXPECT_EQ(FindMapImageFaults(bytes, kGamePlaceLabelCount, &first, 1), 12);
  EXPECT_EQ(first.field, kFaultPhase);
  EXPECT_EQ(FindMapImageFaults(bytes, 3, nullptr, 0), 5);
}

TEST_F(GameFilesTest, CampaignFiles) {
  SetGameKind(kGameKindCampaign);
  std::string base = dir_.Path("camp");
  ASSERT_EQ(SaveGameOrCampaign(base.c_str()), 1);
  std::string record = dir_.Read("camp.zrc"), game = dir_.Read("camp.zrf");
  ASSERT_EQ(record.size(), (size_t)kCampaignRecordSize);
  EXPECT_EQ(record.substr(0, 16), Bytes("ZRCAMP1\0\x05\x01\0\0\0\0\0\0", 16));
  EXPECT_EQ(record.substr(16), std::string(kCampaignRecordSize - 16, '\0'));
  ASSERT_EQ(game.size(), (size_t)kGameImageSize);
  // A campaign's game has the magic of an ordinary saved game and differs in byte 8, which is 5
  // instead of 4. The record beside it is a header followed by zeros.
  EXPECT_EQ(game.substr(0, 16), Bytes("ZRGAME2\0\x05\x01\0\0\0\0\0\0", 16));

  SetHeadlessMessageBoxAnswer(kIdCancel);  // the existing record is not overwritten
  dir_.Write("camp.zrc", "old");
  // Cancelling ends the save with 0, the same result as a failed write, and the old record is
  // still there.
  EXPECT_EQ(SaveCampaignFiles(base.c_str()), 0);
  EXPECT_EQ(dir_.Read("camp.zrc"), "old");
  ASSERT_FALSE(GetRecordedMessageBoxes().empty());
  const std::string asked = GetRecordedMessageBoxes().back().text;
  const std::string question = "そのファイル名は存在しています。上書きしますか。";
  // The text shown need only be the beginning of the question. The check for an empty text above
  // is needed because an empty string would match any beginning.
  EXPECT_FALSE(asked.empty());
  EXPECT_EQ(question.compare(0, asked.size(), asked), 0);  // the box may cut a long question
}

TEST_F(GameFilesTest, CurrentGameFilePath) {
  // 0x5C is the second byte of "表": it must not count as a separator.
  ASSERT_EQ(SetGameFilePath("C:\\ゲーム\\save\\表示.ozg"), 1);
  char out[64];
  CopyChosenFilePath(1, out, sizeof out);
  EXPECT_STREQ(out, "表示.ozg");
  CopyChosenFilePath(0, out, sizeof out);
  EXPECT_STREQ(out, "C:\\ゲーム\\save\\表示.ozg");
  char small[6];
  CopyChosenFilePath(1, small, sizeof small);
  // The two characters take two bytes each and the point one, so with the terminating zero the six
  // bytes are exactly full. The name is cut there and the buffer not overrun.
  EXPECT_STREQ(small, "表示.");
  // A path as long as the buffer leaves no room for its terminating zero. It is refused whole
  // instead of being cut, and the path set before stays current.
  EXPECT_EQ(SetGameFilePath(std::string(kGameFilePathSize, 'a').c_str()), 0);
  EXPECT_STREQ(GetGameFilePath(0), "C:\\ゲーム\\save\\表示.ozg");
}

// ---- the resets of a new game ----

TEST_F(GameFilesTest, ResetAllPartiesEmptiesEveryRow) {
  ResetAllParties();
  PartyRecord empty;
  // The expected row is zero except for the fields set below, and whole records are compared. A
  // field whose empty value is not zero has to be added here too. The 255s mean none, since 0 is a
  // real weapon, position, party or label slot.
  memset(&empty, 0, sizeof empty);
  memset(empty.name, '*', 16);
  empty.weapon = empty.x = empty.y = 255;
  memset(empty.cargo, 255, 6);
  memset(empty.labelSlots, 255, 4);
  for (int i = 0; i < kPartyCount; i++) ASSERT_EQ(memcmp(GetParty(i), &empty, sizeof empty), 0) << i;
  WipePartyRecord(160);  // outside the table: nothing
  WipePartyRecord(-1);
}

TEST_F(GameFilesTest, SiteKindDefaultsAndNationResets) {
  SiteRecord* sites = GetSiteTable();
  sites[0].income = 1;
  sites[1].sightRange = 0;
  sites[2].capacity = 16;
  // The defaults depend on the site's kind and overwrite what was there, whether lower or higher:
  // the capital's income rises from 1 to 500, while the air base's capacity falls from 16 to 6.
  ApplySiteKindDefaults();
  // The unary plus makes a plain int of the field, so a byte is printed as a number instead of a
  // character and no reference to the packed field is taken.
  EXPECT_EQ(+sites[0].income, 500);
  EXPECT_EQ(+sites[0].capacity, 6);
  EXPECT_EQ(+sites[1].sightRange, 6);
  EXPECT_EQ(+sites[1].serviceFlags, 1);
  EXPECT_EQ(+sites[2].capacity, 6);
  EXPECT_EQ(+sites[2].productionMask, 1);
  EXPECT_EQ(+sites[3].capacity, 0);  // a free row is left alone

  SetLocalGame(1);
  NationRecord* nations = GetNationTable();
  nations[2].controller = 5;  // a network slot: not this machine's person in a local game
  ResetNationsForGame();
  EXPECT_EQ(+nations[0].thinkLevel, 2);  // the person here
  EXPECT_EQ(+nations[1].thinkLevel, 2);  // the computer
  // Still the level of the sample game: the reset raises it to 2 for nations played by this
  // machine's person or the computer, and slot controller 5 counts as neither in a local game.
  EXPECT_EQ(+nations[2].thinkLevel, 1);
  EXPECT_EQ(+nations[3].allianceBits, 0);  // controller 1 takes no part
  EXPECT_EQ(+nations[3].funds, 0);
  EXPECT_EQ(+nations[0].funds, 10000);
  for (int n = 0; n < kNationCount; n++) EXPECT_EQ(+nations[n].byte23, 255);
}

TEST_F(GameFilesTest, WeaponListsSortWithEmptyLast) {
  NationRecord* nations = GetNationTable();
  const u8 list[] = {255, 7, 3, 255, 0, 254};
  for (int n = 0; n < kNationCount; n++) {
    memset(nations[n].producible, 255, sizeof nations[n].producible);
    memcpy(nations[n].producible[2], list, sizeof list);
  }
  SortNationWeaponLists();
  // The order is plainly numeric. The empty mark 255 goes to the end because it is the largest
  // byte, and 254 is still sorted as an ordinary index before it.
  const u8 sorted[20] = {0, 3, 7, 254, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  EXPECT_EQ(memcmp(nations[0].producible[2], sorted, 20), 0);
  EXPECT_EQ(memcmp(nations[1].producible[2], sorted, 20), 0);
  EXPECT_EQ(memcmp(nations[2].producible[2], list, sizeof list), 0);  // controller 0: as it was
  EXPECT_EQ(memcmp(nations[3].producible[2], list, sizeof list), 0);  // controller 1
  u8 a = 255, b = 3;
  EXPECT_GT(CompareWeaponIndex(&a, &b), 0);
  EXPECT_EQ(CompareWeaponIndex(&b, &b), 0);
}

TEST_F(GameFilesTest, SiteRecountAndRefill) {
  GetGameHeader()->siteTotals[0] = 9;
  // Counted twice because the totals have to start again from zero: a recount that added to the
  // old figures would give 2 on the second run. The 9 set above must disappear in the same way.
  for (int run = 0; run < 2; run++) {
    CountSitesByOwner();
    const GameHeader* h = GetGameHeader();
    EXPECT_EQ(h->siteTotals[0], 1);  // the capital
    EXPECT_EQ(h->siteTotals[1], 1);  // the neutral city counts in the totals
    EXPECT_EQ(h->siteTotals[2], 1);
    EXPECT_EQ(+GetNation(1)->siteCounts[0], 1);
    // The recount also finds the capital's position, which the sample game leaves at kNoPosition.
    EXPECT_EQ(+GetNation(1)->capital, MakePositionWord(3, 4));
    EXPECT_EQ(+GetNation(2)->siteCounts[2], 1);
    // The city belongs to owner 5, so it raises the total for cities but no nation's own count.
    EXPECT_EQ(+GetNation(2)->siteCounts[1], 0);
  }
  // Party 0 has weapon 12, and the refill takes fuel and ammunition from that weapon's record: 90
  // becomes 120, and 0 becomes 5. Strength goes to 10 and morale to 30.
  WeaponRecord* w = GetWeaponTable() + 12;
  w->fuel = 120;
  w->attacks = 5;
  RefillAllParties();
  EXPECT_EQ(+GetParty(0)->strength, 10);
  EXPECT_EQ(+GetParty(0)->fuel, 120);
  EXPECT_EQ(+GetParty(0)->ammunition, 5);
  EXPECT_EQ(+GetParty(0)->morale, 30);
  EXPECT_EQ(+GetParty(1)->strength, 0);  // a free row stays free
}

}  // namespace
