// edit_weapon_csv.cpp -- the weapon catalogue as "weapon.csv" (Shift-JIS, LF line ends).
//
// The last six columns hold the record's six bytes after the serial number: 予備1-4 the four
// reserved bytes 61-64, ワークﾌﾗｸﾞ1-2 the icon bytes 59 and 60, so that every byte is written once.
// A name that holds a comma, a double quote or a line end is written as a quoted field with its
// quotes doubled, the way spreadsheet programs read CSV; every other name is written as it is.
#include "editor/edit_weapon_csv.h"

#include <cstdio>
#include <cstring>

#include "editor/edit_map_buffer.h"
#include "graphics/program_folder.h"
#include "support/disk_file.h"
#include "support/sjis_text.h"

namespace {

const char kHeader[] =
    "兵器名,高度,移動ﾀｲﾌﾟ,思考ﾀｲﾌﾟ,兵器ﾀｲﾌﾟ,補給ﾌﾗｸﾞ,性能ﾌﾗｸﾞ,搭載可能数,搭乗可能兵器ﾌﾗｸﾞ,兵器種類ﾌﾗｸﾞ,索敵範囲,"
    "速さ,一度の補充で補充される数,"
    "武器1射程,武器1ﾘｱﾙﾌｧｲﾄﾊﾟﾀｰﾝ,武器1攻撃力,武器1防御力,武器1type,武器1予備,"
    "武器2射程,武器2ﾘｱﾙﾌｧｲﾄﾊﾟﾀｰﾝ,武器2攻撃力,武器2防御力,武器2type,武器2予備,"
    "武器3射程,武器3ﾘｱﾙﾌｧｲﾄﾊﾟﾀｰﾝ,武器3攻撃力,武器3防御力,武器3type,武器3予備,"
    "ｸﾞﾗﾌｨｯｸ番号,攻撃回数,燃料,金額,生産国籍,productNew,変形先兵器コード,ｸﾞﾗﾌｨｯｸｻｲｽﾞｲﾝﾃﾞｯｸｽ,兵器移動音,兵器通し番号,"
    "予備1,予備2,予備3,予備4,ワークﾌﾗｸﾞ1,ワークﾌﾗｸﾞ2\n";

enum { kLineSize = 1024 };

// The name as a CSV field: quoted when a comma, a quote or a line end would split the columns.
// Shift-JIS trail bytes never hold those characters, but they are skipped all the same.
std::string CsvNameField(const char* name) {
  bool quote = false;
  for (size_t i = 0; name[i]; i++) {
    const unsigned char c = (unsigned char)name[i];
    if (IsSjisLeadByte(c) && name[i + 1]) {
      i++;
    } else if (c == ',' || c == '"' || c == '\r' || c == '\n') {
      quote = true;
    }
  }
  if (!quote) return name;
  std::string field = "\"";
  for (size_t i = 0; name[i]; i++) {
    const unsigned char c = (unsigned char)name[i];
    field += name[i];
    if (IsSjisLeadByte(c) && name[i + 1]) {
      field += name[++i];
    } else if (c == '"') {
      field += '"';
    }
  }
  return field + "\"";
}

}  // namespace

void FormatFlagBitsOX(char out[16], int flags) {
  memset(out, 0, 16);
  for (int bit = 7; bit >= 0; bit--) out[7 - bit] = (flags >> bit) & 1 ? 'o' : 'x';
}

const char* GetWeaponCsvHeader() { return kHeader; }

std::string FormatWeaponCsvLine(const WeaponRecord& w) {
  char name[17] = {};
  memcpy(name, w.name, 16);
  char supply[16], ability[16], board[16], kind[16];
  FormatFlagBitsOX(supply, w.supplyFlags);
  FormatFlagBitsOX(ability, w.abilityFlags);
  FormatFlagBitsOX(board, w.boardFlags);
  FormatFlagBitsOX(kind, w.kindFlags);
  char line[kLineSize];
  memset(line, 0, sizeof line);
  const std::string nameField = CsvNameField(name);
  int n = snprintf(line, sizeof line, "%s,%d,%d,%d,%d,%s,%s,%d,%s,%s,%d,%d,%d", nameField.c_str(), w.altitude, w.moveType,
                   w.thinkType, w.weaponClass, supply, ability, w.cargoCapacity, board, kind, w.sightRange, w.speed,
                   w.replenishAmount);
  for (int a = 0; a < 3 && n > 0 && n < kLineSize; a++) {
    const WeaponArm& arm = w.arms[a];
    n += snprintf(line + n, sizeof line - (size_t)n, ",%d,%d,%d,%d,%d,%d", arm.range, arm.battlePattern, arm.attack,
                  arm.defence, arm.type, arm.reserve);
  }
  const u16 picture = w.pictureNumber, fuel = w.fuel, price = w.price;
  if (n > 0 && n < kLineSize)
    n += snprintf(line + n, sizeof line - (size_t)n, ",%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", picture,
                  w.attacks, fuel, price, w.makerNation, w.productNew, w.transformTarget, w.pictureSizeIndex,
                  w.moveSound, w.serial, w.reserved[0], w.reserved[1], w.reserved[2], w.reserved[3], w.iconLarge,
                  w.iconSmall);
  return line;
}

int ExportWeaponCsv() {
  static const WeaponRecord kEmpty = {};
  const WeaponRecord* table = EditGetWeaponTable();
  std::string text = kHeader;
  for (int i = 0; i < kWeaponCount; i++) text += FormatWeaponCsvLine(table ? table[i] : kEmpty);
  char path[kProgramFolderSize + 16];
  snprintf(path, sizeof path, "%sweapon.csv", GetProgramFolder());
  WriteFileReplacing(path, text.data(), (uint32_t)text.size());
  return 0;
}
