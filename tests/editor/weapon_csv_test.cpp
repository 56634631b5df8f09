// "weapon.csv": the header, the flag columns, one line per catalogue record, an empty catalogue
// and a longer file left by an earlier export, a read-only one kept.
#include <sys/stat.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "editor/edit_map_buffer.h"
#include "editor/edit_weapon_csv.h"
#include "editor/edit_windows.h"
#include "editor/edit_document.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

std::vector<std::string> Lines(const std::vector<u8>& bytes) {
  std::vector<std::string> lines;
  std::string text(bytes.begin(), bytes.end()), line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Splits at every comma, quoted or not, and drops an empty field after a final comma. The counts
// of 47 hold because the last column is a number.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(field);
  return fields;
}

// The records of a CSV text as a spreadsheet reads them: fields split at commas outside
// quotes, a quoted field's doubled quote one quote, records ended by LF outside quotes.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  // Starts with one empty record, as the loop adds fields to records.back().
  std::vector<std::vector<std::string>> records(1);
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); i++) {
    const char c = text[i];
    if (quoted) {
      // The doubled quote must be tested before the closing one, or the first quote of a pair
      // would end the field. The extra i++ steps over the second.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', i++;
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"' && field.empty()) {
      // A quote opens a quoted field only at the field's start; later in an unquoted field it is
      // plain text.
      quoted = true;
    } else if (c == ',') {
      records.back().push_back(field), field.clear();
    } else if (c == '\n') {
      records.back().push_back(field), field.clear();
      records.emplace_back();
    } else {
      field += c;
    }
  }
  // The LF that ends the last record has already opened another, which is removed here if nothing
  // followed.
  if (records.back().empty() && field.empty()) records.pop_back();
  return records;
}

// Bit 7 gives the first character and bit 0 the last: 0x10 is bit 4, so the fourth character is
// the "o".
TEST(WeaponCsvFlags, FlagBytesAreWrittenFromTheHighBit) {
  const struct {
    int flags;
    const char* text;
  } cases[] = {{0x81, "oxxxxxxo"}, {0x00, "xxxxxxxx"}, {0xFF, "oooooooo"}, {0x10, "xxxoxxxx"}};
  for (const auto& c : cases) {
    char out[16];
    // The filler shows which bytes get written: out[15] must be 0 although the text ends at
    // out[8], so callers need to give a full 16 bytes.
    memset(out, 'z', sizeof out);
    FormatFlagBitsOX(out, c.flags);
    EXPECT_STREQ(out, c.text);
    EXPECT_EQ(out[15], 0);
  }
}

class WeaponCsvTest : public EditorTest {};

TEST_F(WeaponCsvTest, AnEmptyCatalogueGivesTheHeaderAnd255LinesOfZeros) {
  EditorCommand(main_, kCmdExportWeaponCsv, 0);
  const std::vector<std::string> lines = Lines(dir_.Read("weapon.csv"));
  ASSERT_EQ(lines.size(), 256u);
  EXPECT_EQ(lines[0] + "\n", GetWeaponCsvHeader());
  EXPECT_EQ(Fields(lines[0]).size(), 47u);
  EXPECT_EQ(Fields(lines[0]).front(), "兵器名");
  EXPECT_EQ(Fields(lines[0]).back(), "ワークﾌﾗｸﾞ2");
  // The literal holds 10 fields, the first an empty name, and the loop adds 37 zeros, which makes
  // the 47 columns.
  EXPECT_EQ(lines[255], ",0,0,0,0,xxxxxxxx,xxxxxxxx,0,xxxxxxxx,xxxxxxxx" + [] {
    std::string rest;
    for (int i = 0; i < 37; i++) rest += ",0";
    return rest;
  }());
}

TEST_F(WeaponCsvTest, EachRecordIsOneLineInCatalogueOrder) {
  WeaponRecord& w = EditGetWeaponTable()[3];
  SetFieldText(w.name, 16, "戦車A");
  w.altitude = 1;
  w.moveType = 2;
  w.thinkType = 3;
  w.weaponClass = 6;
  w.supplyFlags = 0x81;
  w.abilityFlags = 0x02;
  w.cargoCapacity = 4;
  w.boardFlags = 0x10;
  w.kindFlags = 0x11;
  w.sightRange = 5;
  w.speed = 6;
  w.replenishAmount = 7;
  // The tens tell the field and the units the weapon slot, so a swapped column is easy to name: 41
  // is the defence of the second slot.
  for (int a = 0; a < 3; a++) {
    w.arms[a].range = (u8)(10 + a);
    w.arms[a].battlePattern = (u8)(20 + a);
    w.arms[a].attack = (u8)(30 + a);
    w.arms[a].defence = (u8)(40 + a);
    w.arms[a].type = (u8)(50 + a);
    w.arms[a].reserve = (u8)(60 + a);
  }
  w.pictureNumber = 300;
  w.attacks = 8;
  w.fuel = 1000;
  w.price = 4500;
  w.makerNation = 10;
  w.productNew = 1;
  w.transformTarget = 255;
  w.pictureSizeIndex = 2;
  w.moveSound = 3;
  w.serial = 77;
  w.iconLarge = 91;
  w.iconSmall = 92;
  for (int i = 0; i < 4; i++) w.reserved[i] = (u8)(101 + i);
  EXPECT_EQ(ExportWeaponCsv(), 0);
  const std::vector<std::string> lines = Lines(dir_.Read("weapon.csv"));
  ASSERT_EQ(lines.size(), 256u);
  EXPECT_EQ(lines[4],
            "戦車A,1,2,3,6,oxxxxxxo,xxxxxxox,4,xxxoxxxx,xxxoxxxo,5,6,7,"
            "10,20,30,40,50,60,11,21,31,41,51,61,12,22,32,42,52,62,"
            "300,8,1000,4500,10,1,255,2,3,77,101,102,103,104,91,92");
  EXPECT_EQ(Fields(lines[4]).size(), 47u);
}

TEST_F(WeaponCsvTest, TheHeaderIsWrittenByteForByte) {
  EXPECT_STREQ(GetWeaponCsvHeader(),
               "兵器名,高度,移動ﾀｲﾌﾟ,思考ﾀｲﾌﾟ,兵器ﾀｲﾌﾟ,補給ﾌﾗｸﾞ,性能ﾌﾗｸﾞ,搭載可能数,搭乗可能兵器ﾌﾗｸﾞ,兵器種類ﾌﾗｸﾞ,索敵範囲,速さ,"
               "一度の補充で補充される数,武器1射程,武器1ﾘｱﾙﾌｧｲﾄﾊﾟﾀｰﾝ,武器1攻撃力,武器1防御力,武器1type,武器1予備,武器2射程,"
               "武器2ﾘｱﾙﾌｧｲﾄﾊﾟﾀｰﾝ,武器2攻撃力,武器2防御力,武器2type,武器2予備,武器3射程,武器3ﾘｱﾙﾌｧｲﾄﾊﾟﾀｰﾝ,武器3攻撃力,"
               "武器3防御力,武器3type,武器3予備,ｸﾞﾗﾌｨｯｸ番号,攻撃回数,燃料,金額,生産国籍,productNew,変形先兵器コード,"
               "ｸﾞﾗﾌｨｯｸｻｲｽﾞｲﾝﾃﾞｯｸｽ,兵器移動音,兵器通し番号,予備1,予備2,予備3,予備4,ワークﾌﾗｸﾞ1,ワークﾌﾗｸﾞ2\n");
}

// A name with a comma, a quote or a line end keeps every column where it belongs.
TEST_F(WeaponCsvTest, NamesThatWouldSplitAColumnAreQuoted) {
  // Quotes inside a name are doubled and the whole field is then wrapped, so a name that starts
  // with a quote is written with three in a row.
  const struct {
    const char* name;
    const char* written;
  } cases[] = {
      {"M1,A2", "\"M1,A2\""},
      {"\"虎\"号", "\"\"\"虎\"\"号\""},
      {"上\n下", "\"上\n下\""},
      {"改\r型", "\"改\r型\""},
      {"ソ連製", "ソ連製"},  // trail bytes 0x41 and 0x5C are no separators
      {"T-72", "T-72"},
  };
  WeaponRecord* table = EditGetWeaponTable();
  for (int i = 0; i < 6; i++) {
    SetFieldText(table[i].name, 16, cases[i].name);
    // These land in column 11 and in column 46, the last, with a different value for each record,
    // so a name that split its column would shift both.
    table[i].speed = (u8)(i + 1);
    table[i].iconSmall = (u8)(200 + i);
  }
  ExportWeaponCsv();
  const std::vector<u8> bytes = dir_.Read("weapon.csv");
  const std::string text(bytes.begin(), bytes.end());
  // Lines() would not do here: the name with an LF inside spans two lines of text but is one
  // record.
  const auto records = ReadCsv(text);
  ASSERT_EQ(records.size(), 256u);
  for (int i = 0; i < 6; i++) {
    SCOPED_TRACE(i);
    // Searching with rfind from position 0 tests only the start of the line, and the added comma
    // makes sure the field ends there.
    EXPECT_EQ(FormatWeaponCsvLine(table[i]).rfind(std::string(cases[i].written) + ",", 0), 0u);
    ASSERT_EQ(records[i + 1].size(), 47u);
    EXPECT_EQ(records[i + 1][0], cases[i].name);
    EXPECT_EQ(records[i + 1][11], std::to_string(i + 1));
    EXPECT_EQ(records[i + 1][46], std::to_string(200 + i));
  }
}

TEST_F(WeaponCsvTest, ALongerEarlierFileIsReplacedWhole) {
  // Far longer than a real export: if the file were overwritten without being cut, a tail of "A"
  // would remain and the last byte would not be LF.
  dir_.Write("weapon.csv", std::vector<u8>(100000, 'A'));
  ExportWeaponCsv();
  const std::vector<u8> bytes = dir_.Read("weapon.csv");
  EXPECT_LT(bytes.size(), 100000u);
  EXPECT_EQ(bytes.back(), '\n');
  EXPECT_EQ(Lines(bytes).size(), 256u);
}

// The export is the catalogue's, made again at will: a read-only "weapon.csv" is kept as it is,
// and the command stays as quiet as on any other failure.
TEST_F(WeaponCsvTest, AReadOnlyFileIsKeptWithoutABox) {
  const std::vector<u8> kept(100, 'A');
  dir_.Write("weapon.csv", kept);
  ASSERT_EQ(chmod(dir_.Path("weapon.csv").c_str(), 0444), 0);
  // Uses the menu command instead of ExportWeaponCsv(), so that a box raised by the command itself
  // would be caught too.
  EditorCommand(main_, kCmdExportWeaponCsv, 0);
  EXPECT_TRUE(dir_.Read("weapon.csv") == kept);
  EXPECT_TRUE(World().boxes.empty());
}

}  // namespace
}  // namespace edittest
