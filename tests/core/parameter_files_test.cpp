// Parameter files: exact sizes, the generator's files as the readers take them, missing files
// end the start-up with "Weapon Error", short files are taken as they are, and "product.zrp" is
// read and written in place of its body.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "game/game_tables.h"
#include "game/parameter_files.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "support/disk_file.h"
#include "tests/core/test_support.h"

namespace {

std::string Pattern(size_t size, int seed) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; i++) s[i] = (char)((i * 31 + seed) & 0xFF);
  return s;
}

class ParameterFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    previousFolder_ = GetProgramFolder();
    ASSERT_EQ(SetProgramFolder(dir_.Root().c_str()), 1);
    ClearRecordedMessageBoxes();
    // Lower-case names on disk: the program's names match without regard to case.
    dir_.Write("weapon.prm", "ZRWPNIN" + std::string(9, '\0') + Pattern(16575, 1));
    dir_.Write("thinkcmd.prm", Pattern(1152, 2));
    dir_.Write("product.zrp", "ZRPRDCT" + std::string(9, '\x01') + Pattern(1216, 3));
  }
  void TearDown() override {
    SetProgramFolder(previousFolder_.c_str());
    FreeGameData();
  }
  static std::string Weapons() { return std::string(reinterpret_cast<const char*>(GetWeaponTable()), 16575); }
  static std::string Think() { return std::string(reinterpret_cast<const char*>(GetThinkCommandTable()), 1152); }
  static void ExpectWeaponError() {
    ASSERT_FALSE(GetRecordedMessageBoxes().empty());
    EXPECT_EQ(GetRecordedMessageBoxes().back().text, "Weapon Error");
    EXPECT_EQ(GetRecordedMessageBoxes().back().caption, "ERROR");
  }

  TempFolder dir_;
  std::string previousFolder_;
};

TEST_F(ParameterFilesTest, ExactFilesFillEveryTable) {
  ASSERT_EQ(LoadParameterFiles(), 1);
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
  EXPECT_EQ(Weapons(), Pattern(16575, 1));  // all 255 records; the header is not looked at
  EXPECT_EQ(Think(), Pattern(1152, 2));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(GetProductionTypeTable()), 1216), Pattern(1216, 3));
  EXPECT_EQ(GetTerrainTable(), GetConstantTerrainTable());
}

// The files the data generator wrote from the shipped sources: exactly the sizes the readers
// take, and the last record of each where the record sizes put it, as the sources name it.
TEST_F(ParameterFilesTest, GeneratedFilesHoldTheirLastRecordsWhereTheReadersLookForThem) {
  const std::string dist = DistFolder() + "/";
  struct Case {
    const char* file;
    int32_t size;
    size_t offset;      // of the field in the file
    std::string field;  // as the shipped source gives it
  } cases[] = {
      // weapons.tsv's last row, index 254: header + 254 * 65, its name
      {"WEAPON.PRM", kWeaponFileSize, 16 + 254 * 65, std::string("ロドジ占領隊", 12)},
      // think_programs.txt's program 3 begins "C 1 25 3": command 128 of 6 bytes
      {"THINKCMD.PRM", kThinkCommandFileSize, 128 * 6, std::string("C\x01\x19\x03", 4)},
      // production_types.txt's type 15: header + 15 * 76, its name
      {"product.zrp", kProductFileSize, 16 + 15 * 76, std::string("ユーザー定義６", 14)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(GetDiskFileSize((dist + c.file).c_str()), c.size);
    std::ifstream in(dist + c.file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), c.offset + c.field.size());
    EXPECT_EQ(bytes.substr(c.offset, c.field.size()), c.field);
  }
  // The readers take the same bytes into the records.
  ASSERT_EQ(SetProgramFolder(dist.c_str()), 1);
  ASSERT_EQ(LoadParameterFiles(), 1);
  EXPECT_STREQ(GetWeapon(254)->name, "ロドジ占領隊");
  EXPECT_EQ(GetWeapon(254)->weaponClass, 18);
  EXPECT_EQ(GetThinkCommandTable()[128].letter, 'C');
  EXPECT_EQ(GetThinkCommandTable()[128].param[0], 25);
  EXPECT_STREQ(GetProductionTypeTable()[15].name, "ユーザー定義６");
}

TEST_F(ParameterFilesTest, MissingFilesEndTheStartUp) {
  struct Case {
    const char* missing;
    size_t boxes;  // the product reader shows its own box first
  } cases[] = {{"thinkcmd.prm", 1}, {"weapon.prm", 1}, {"product.zrp", 2}};
  for (const Case& c : cases) {
    TempFolder other;
    ASSERT_EQ(SetProgramFolder(other.Root().c_str()), 1);
    for (const char* name : {"weapon.prm", "thinkcmd.prm", "product.zrp"})
      if (strcmp(name, c.missing) != 0) other.Write(name, dir_.Read(name));
    ClearRecordedMessageBoxes();
    memset(GetWeaponTable(), 0, 16575);
    EXPECT_EQ(LoadParameterFiles(), 0) << c.missing;
    ASSERT_EQ(GetRecordedMessageBoxes().size(), c.boxes) << c.missing;
    ExpectWeaponError();
    if (c.boxes == 2) {
      EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "product.zrp");
      EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "ファイルをオープンできません。");
    }
    if (strcmp(c.missing, "thinkcmd.prm") == 0) {
      EXPECT_EQ(Weapons(), Pattern(16575, 1));  // the catalogue was read before
    }
  }
}

TEST_F(ParameterFilesTest, ShortFilesAreTakenAsTheyAre) {
  memset(GetWeaponTable(), 0x77, 16575);
  memset(GetThinkCommandTable(), 0x66, 1152);
  dir_.Write("weapon.prm", "ZRWPNIN" + std::string(9, '\0') + Pattern(100, 1));
  dir_.Write("thinkcmd.prm", Pattern(6, 2));
  ASSERT_EQ(LoadParameterFiles(), 1);
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
  EXPECT_EQ(Weapons().substr(0, 100), Pattern(100, 1));
  EXPECT_EQ(Weapons().substr(100), std::string(16475, '\x77'));  // the rest keeps what it had
  EXPECT_EQ(Think().substr(0, 6), Pattern(6, 2));
  EXPECT_EQ(Think().substr(6), std::string(1146, '\x66'));

  dir_.Write("weapon.prm", "ZRWP");  // shorter than its header: no header byte lands in a weapon
  ASSERT_EQ(LoadParameterFiles(), 1);
  EXPECT_EQ(Weapons().substr(0, 100), Pattern(100, 1));
}

// A short "product.zrp" is reported; what it holds is kept and the types it does not reach
// offer no weapon (weapon 0 in every list before).
TEST_F(ParameterFilesTest, ShortProductFileIsReportedAndOffersNoWeaponBeyondItsEnd) {
  struct Case {
    size_t body;  // bytes after the header
  } cases[] = {{100}, {0}, {76 * 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ClearRecordedMessageBoxes();
    dir_.Write("product.zrp", "ZRPRDCT" + std::string(9, '\x01') + Pattern(c.body, 3));
    memset(GetProductionTypeTable(), 0, kProductTableBytes);  // as allocated
    ASSERT_EQ(LoadParameterFiles(), 1) << "the start-up goes on";
    ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "product.zrp");
    EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "ファイルの大きさが違います。");
    const std::string table(reinterpret_cast<const char*>(GetProductionTypeTable()), kProductTableBytes);
    EXPECT_EQ(table.substr(0, c.body), Pattern(c.body, 3)) << "what arrived is kept";
    for (size_t i = c.body; i < (size_t)kProductTableBytes; i++)
      ASSERT_EQ((u8)table[i], i % 76 < 16 ? 0 : 255) << "byte " << i;
  }
  // A whole file is not reported.
  ClearRecordedMessageBoxes();
  dir_.Write("product.zrp", "ZRPRDCT" + std::string(9, '\x01') + Pattern(1216, 3));
  ASSERT_EQ(LoadParameterFiles(), 1);
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
}

TEST_F(ParameterFilesTest, ProductTypesWriteKeepsTheHeader) {
  ProductionType types[16];
  memset(types, 0xAB, sizeof types);
  ASSERT_EQ(WriteProductExp(nullptr, types), 1);
  std::string file = dir_.Read("product.zrp");
  ASSERT_EQ(file.size(), 1232u);
  EXPECT_EQ(file.substr(0, 16), "ZRPRDCT" + std::string(9, '\x01'));
  EXPECT_EQ(file.substr(16), std::string(1216, '\xAB'));
  ProductionType back[16];
  ASSERT_EQ(ReadProductExp(nullptr, back), 1);
  EXPECT_EQ(memcmp(back, types, sizeof types), 0);

  TempFolder empty;  // the game never creates the file
  ASSERT_EQ(SetProgramFolder(empty.Root().c_str()), 1);
  EXPECT_EQ(WriteProductExp(nullptr, types), 0);
  EXPECT_EQ(ReadProductExp(nullptr, back), 0);
  EXPECT_EQ(empty.Read("product.zrp"), "");
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 2u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "product.zrp");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "ファイルをオープンできません。");
}

// The person's production types saved onto a read-only "product.zrp": the write-error box, and
// the file kept byte for byte.
TEST_F(ParameterFilesTest, AReadOnlyProductFileIsKeptAndTheFailureShown) {
  const std::string before = dir_.Read("product.zrp");
  ASSERT_EQ(chmod(dir_.Path("product.zrp").c_str(), 0444), 0);
  ProductionType types[16];
  memset(types, 0xAB, sizeof types);
  ClearRecordedMessageBoxes();
  EXPECT_EQ(WriteProductExp(nullptr, types), 0);
  EXPECT_EQ(dir_.Read("product.zrp"), before);
  EXPECT_EQ(IsDiskFileReadOnly(dir_.Path("product.zrp").c_str()), 1);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "product.zrp");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "ファイルに書き込みできません。");
}

}  // namespace
