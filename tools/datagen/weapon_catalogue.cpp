// weapon_catalogue.cpp -- parses and checks weapons.tsv and writes WEAPON.PRM.
//
// Each row is read column by column into a WeaponRecord; a bad cell refuses the whole file with
// a message "<file>:<line>: weapon <index> (<name>): <column>: <problem>". After all rows the
// catalogue-wide rules run (transform pairs, board flags naming real carriers, the probe).
#include "tools/datagen/weapon_catalogue.h"

#include <cstring>
#include <map>

#include "tools/datagen/source_text.h"

namespace {

// Reads the weapon table into fixed records, checks them and lays them out as the bytes of
// WEAPON.PRM. ParseWeaponCatalogue maps the header's column names to positions, then wraps each
// row in a RowReader that fetches cells by name and reports problems. A row is first read into its
// record and then checked by itself; rules between weapons wait until all rows are in. The word
// tables turn cell words into record values and end with a null word, which stops the searches.
// FindWeaponByName serves later lookups and needs a filled catalogue.
struct Word {
  const char* word;
  int value;
};

// Each word stands at the index equal to its value, because CheckWeaponRow indexes this table with
// an altitude to name it in a message.
const Word kAltitudeWords[] = {{"air", 0}, {"ground", 1}, {"sea", 2}, {nullptr, 0}};
const Word kMoveWords[] = {{"air", 0}, {"track", 1}, {"wheel", 2}, {"foot", 3}, {"sea", 4}, {nullptr, 0}};
// Values 0-5 are laid out so that the value modulo 3 is the arm used: atk-sea is 2 and fire-sea is
// 5, both arm 2. CheckWeaponRow depends on this order.
const Word kThinkWords[] = {{"atk-air", 0},   {"atk-ground", 1}, {"atk-sea", 2},  {"fire-air", 3},
                            {"fire-ground", 4}, {"fire-sea", 5},  {"infantry", 6}, {"carrier", 7},
                            {"supply", 8},    {"transport", 9},  {"recon", 10},   {nullptr, 0}};
const Word kSupplyWords[] = {{"site", kSupplyAtSite}, {"repl", 0x02}, {"vehicle", kSupplyByVehicle},
                             {"idle", kSupplyIdleFuel}, {nullptr, 0}};
const Word kAbilityWords[] = {{"occupy", kAbilityOccupies}, {"transform", kAbilityTransforms},
                              {"carry", kAbilityCarries},   {"shallows", kAbilityShallows},
                              {"river", kAbilityRivers},    {nullptr, 0}};
// Board flags by carrier class: 1 class 13, 2 class 17, 4 class 3, 8 class 16, 0x10 class 14.
const Word kBoardWords[] = {{"carrier", 0x01}, {"tship", 0x02}, {"tplane", 0x04},
                            {"lship", 0x08},   {"hcarrier", 0x10}, {nullptr, 0}};
// Entry b belongs to bit b of the board flags and to kBoardWords[b]; for example "lship" is 0x08,
// bit 3, and entry 3 is class 16. The two tables must change together.
const int kBoardCarrierClass[5] = {13, 17, 3, 16, 14};
const Word kKindWords[] = {{"merge", kKindMerges}, {"single", 0x02}, {"producible", kKindProducible}, {nullptr, 0}};
const Word kFireWords[] = {{"direct", 0}, {"indirect", 1}, {"area", 2}, {nullptr, 0}};

// These repeat values from kThinkWords and must stay equal to them.
enum { kThinkInfantry = 6, kThinkCarrier = 7, kThinkSupply = 8, kThinkTransport = 9, kThinkRecon = 10 };

// The order here does not bind the source file, since cells are found through the header row; the
// names must match it exactly.
const char* const kColumns[] = {
    "index", "name", "class", "altitude", "move", "think", "supply", "ability", "capacity", "board", "kind",
    "sight", "speed", "refill",
    "air_range", "air_sound", "air_attack", "air_defence", "air_fire",
    "ground_range", "ground_sound", "ground_attack", "ground_defence", "ground_fire",
    "sea_range", "sea_sound", "sea_attack", "sea_defence", "sea_fire",
    "attacks", "fuel", "price", "maker", "new", "transform", "picture", "size", "movesound", "serial",
    "icon", "smallicon"};
const int kColumnCount = sizeof(kColumns) / sizeof(kColumns[0]);
const char* const kArmPrefix[3] = {"air", "ground", "sea"};

// One row being read: its cells by column name and where to report problems.
struct RowReader {
  // The pointers only borrow the row's cells and the column map, so a reader must not outlive the
  // row it was made for.
  const std::vector<std::string>* cells;
  const std::map<std::string, int>* columns;
  std::string where;  // "<file>:<line>: weapon <index> (<name>)"
  std::string* error;

  // at() throws for an unknown name; the header check has made sure that each name in kColumns is
  // present, so a column read here must also be listed there.
  const std::string& Cell(const char* column) const { return (*cells)[columns->at(column)]; }

  // Returns 0 so that a check can report and refuse in one statement.
  int Fail(const char* column, const std::string& problem) const {
    *error = where + ": " + column + ": " + problem;
    return 0;
  }

  int Number(const char* column, long lo, long hi, long* value) const {
    if (ParseNumber(Cell(column), lo, hi, value)) return 1;
    return Fail(column, "\"" + Cell(column) + "\" is not a number in " + std::to_string(lo) + "-" + std::to_string(hi));
  }

  // A number, or '-' for `none`.
  int NumberOrNone(const char* column, long lo, long hi, long none, long* value) const {
    // The dash is tested before the number so that `none` can lie outside lo..hi and cannot be
    // typed as a number by mistake.
    if (TrimText(Cell(column)) == "-") {
      *value = none;
      return 1;
    }
    if (ParseNumber(Cell(column), lo, hi, value)) return 1;
    return Fail(column, "\"" + Cell(column) + "\" is neither '-' nor a number in " + std::to_string(lo) + "-" +
                            std::to_string(hi));
  }

  // Takes exactly one word of the table; joined words are refused, unlike in Flags.
  int Choice(const char* column, const Word* words, int* value) const {
    std::string t = TrimText(Cell(column));
    for (const Word* w = words; w->word; w++) {
      if (t == w->word) {
        *value = w->value;
        return 1;
      }
    }
    return Fail(column, "unknown word \"" + t + "\"");
  }

  // Words joined with '+', or '-' for none.
  int Flags(const char* column, const Word* words, int* value) const {
    std::string t = TrimText(Cell(column));
    *value = 0;
    if (t == "-") return 1;
    // The values are joined with OR, so order and repetition do not matter: "tship+lship" gives
    // 0x02 | 0x08 = 0x0A.
    for (const std::string& part : SplitText(t, '+')) {
      const Word* w = words;
      while (w->word && part != w->word) w++;
      if (!w->word) return Fail(column, "unknown flag \"" + part + "\"");
      *value |= w->value;
    }
    return 1;
  }
};

std::string WeaponWhere(const std::string& source, int line, int index, const std::string& name) {
  std::string s = source + ":" + std::to_string(line) + ": weapon " + std::to_string(index);
  if (!name.empty()) s += " (" + name + ")";
  return s;
}

// Reads one row into `w`; index and name are already known. Returns 1, or 0 with the message.
int ReadWeaponRow(const RowReader& row, WeaponRecord* w) {
  // v and choice are reused for each column, so a value must be stored in the record before the
  // next one is read. The limits keep each number within its field, which is what makes the
  // narrowing casts lossless. The first bad cell ends the reading.
  long v;
  int choice;
  if (!row.Number("class", 0, 18, &v)) return 0;
  w->weaponClass = (u8)v;
  if (!row.Choice("altitude", kAltitudeWords, &choice)) return 0;
  w->altitude = (u8)choice;
  if (!row.Choice("move", kMoveWords, &choice)) return 0;
  w->moveType = (u8)choice;
  if (!row.Choice("think", kThinkWords, &choice)) return 0;
  w->thinkType = (u8)choice;
  if (!row.Flags("supply", kSupplyWords, &choice)) return 0;
  w->supplyFlags = (u8)choice;
  if (!row.Flags("ability", kAbilityWords, &choice)) return 0;
  w->abilityFlags = (u8)choice;
  if (!row.Number("capacity", 0, kCargoSlots, &v)) return 0;
  w->cargoCapacity = (u8)v;
  if (!row.Flags("board", kBoardWords, &choice)) return 0;
  w->boardFlags = (u8)choice;
  if (!row.Flags("kind", kKindWords, &choice)) return 0;
  w->kindFlags = (u8)choice;
  if (!row.Number("sight", 0, 255, &v)) return 0;
  w->sightRange = (u8)v;
  if (!row.Number("speed", 0, 255, &v)) return 0;
  w->speed = (u8)v;
  if (!row.Number("refill", 0, 10, &v)) return 0;
  w->replenishAmount = (u8)v;
  // Arm k takes its columns from the prefix k, so arm 1 reads "ground_range", "ground_sound" and
  // so on. The same numbering as the altitudes lets an arm be chosen by its target's altitude.
  for (int k = 0; k < 3; k++) {
    std::string p = kArmPrefix[k];
    WeaponArm* arm = &w->arms[k];
    if (!row.Number((p + "_range").c_str(), 0, 255, &v)) return 0;
    arm->range = (u8)v;
    if (!row.Number((p + "_sound").c_str(), 0, kFireSoundCount - 1, &v)) return 0;
    arm->battlePattern = (u8)v;
    if (!row.Number((p + "_attack").c_str(), 0, 255, &v)) return 0;
    arm->attack = (u8)v;
    if (!row.Number((p + "_defence").c_str(), 0, 255, &v)) return 0;
    arm->defence = (u8)v;
    if (!row.Choice((p + "_fire").c_str(), kFireWords, &choice)) return 0;
    arm->type = (u8)choice;
    arm->reserve = 0;
  }
  if (!row.Number("attacks", 0, 255, &v)) return 0;
  w->attacks = (u8)v;
  if (!row.Number("fuel", 0, 65535, &v)) return 0;
  w->fuel = (u16)v;
  if (!row.Number("price", 0, 65535, &v)) return 0;
  w->price = (u16)v;
  if (!row.Number("maker", 0, kMakerCount - 1, &v)) return 0;
  w->makerNation = (u8)v;
  if (!row.Number("new", 0, 255, &v)) return 0;
  w->productNew = (u8)v;
  // A dash is stored as kNoIndex because 0 is a valid target. Whether the target transforms back
  // is checked later, when its row has been read too.
  if (!row.NumberOrNone("transform", 0, kWeaponCount - 1, kNoIndex, &v)) return 0;
  w->transformTarget = (u8)v;
  if (!row.Number("picture", 0, 999, &v)) return 0;
  w->pictureNumber = (u16)v;
  if (!row.Number("size", 0, kPictureSizeCount - 1, &v)) return 0;
  w->pictureSizeIndex = (u8)v;
  if (!row.NumberOrNone("movesound", 0, kMoveSoundCount - 1, kNoIndex, &v)) return 0;
  w->moveSound = (u8)v;
  // Serial 0 is a real number as well; the limit of 254 and the dash keep "no serial" distinct
  // from it.
  if (!row.NumberOrNone("serial", 0, 254, kNoIndex, &v)) return 0;
  w->serial = (u8)v;
  if (!row.Number("icon", 0, kLargeIconCount - 1, &v)) return 0;
  w->iconLarge = (u8)v;
  if (!row.Number("smallicon", 0, kSmallIconCount - 1, &v)) return 0;
  w->iconSmall = (u8)v;
  return 1;
}

// The rules one row must keep by itself. Returns 1, or 0 with the message.
int CheckWeaponRow(const RowReader& row, const WeaponRecord& w) {
  // These rules compare several fields, so the whole row must have been read first. The class has
  // been limited to 0-18 by then.
  int cls = w.weaponClass;
  if (w.altitude != GetWeaponClassAltitude(cls))
    return row.Fail("altitude", "class " + std::to_string(cls) + " has altitude " + kAltitudeWords[GetWeaponClassAltitude(cls)].word);
  // Move type 0 (air) belongs to altitude 0 and 4 (sea) to altitude 2; track, wheel and foot, 1-3,
  // all belong to altitude 1.
  int moveAltitude = w.moveType == 0 ? 0 : w.moveType == 4 ? 2 : 1;
  if (moveAltitude != w.altitude) return row.Fail("move", "does not match the altitude");
  int carrierClass = cls == 3 || cls == 13 || cls == 14 || cls == 16 || cls == 17;
  // Comparing two truth values with != refuses both directions: a carrier class without the role,
  // and the role on another class. The next two checks and those for capacity and transform work
  // the same way.
  if ((cls == 13 || cls == 14) != (w.thinkType == kThinkCarrier))
    return row.Fail("think", "carriers (classes 13, 14) and only they have the role carrier");
  if ((cls == 3 || cls == 16 || cls == 17) != (w.thinkType == kThinkTransport))
    return row.Fail("think", "transports (classes 3, 16, 17) and only they have the role transport");
  if ((cls == 11) != (w.thinkType == kThinkSupply))
    return row.Fail("think", "supply vehicles (class 11) and only they have the role supply");
  // This rule goes one way only: the role recon requires class 8, but a class 8 weapon may have
  // another role.
  if (w.thinkType == kThinkRecon && cls != 8) return row.Fail("think", "the role recon belongs to class 8");
  if (w.thinkType == kThinkInfantry && (w.kindFlags & kKindProducible) && !(w.abilityFlags & kAbilityTransforms))
    return row.Fail("think", "producible infantry must be able to transform into its occupying form");
  // For fire-ground, 4 % 3 = 1 selects the ground arm, whose attack must then be above 0. The
  // other arms may be 0.
  if (w.thinkType <= 5 && w.arms[w.thinkType % 3].attack == 0)
    return row.Fail("think", std::string("an attacker or fire support needs an attack against ") + kArmPrefix[w.thinkType % 3]);
  if ((w.supplyFlags & kSupplyIdleFuel) && w.moveType != 0) return row.Fail("supply", "only aircraft burn fuel while idle");
  if (((w.abilityFlags & kAbilityCarries) != 0) != (w.cargoCapacity > 0))
    return row.Fail("capacity", "a weapon carries (ability carry) exactly when its capacity is above 0");
  if ((w.abilityFlags & kAbilityCarries) && !carrierClass)
    return row.Fail("ability", "only classes 3, 13, 14, 16 and 17 may carry parties");
  // Both bits are compared with the full mask, since a plain test for nonzero would accept an
  // aircraft that has only one of them.
  if (w.moveType == 0 && (w.abilityFlags & (kAbilityRivers | kAbilityShallows)) != (kAbilityRivers | kAbilityShallows))
    return row.Fail("ability", "an aircraft needs river and shallows to fly over rivers and shallows");
  if (cls == 16 && !(w.abilityFlags & kAbilityShallows)) return row.Fail("ability", "a landing ship must enter shallows");
  if (((w.abilityFlags & kAbilityTransforms) != 0) != (w.transformTarget != kNoIndex))
    return row.Fail("transform", "a target is given exactly when the weapon can transform");
  if (cls == 18 && w.boardFlags) return row.Fail("board", "class 18 can never board a carrier");
  // ParseProductionTypes also tests price and serial before it lets a weapon into a list, so a
  // weapon flagged producible here passes that test.
  if ((w.kindFlags & kKindProducible) && (w.price == 0 || w.serial == kNoIndex))
    return row.Fail("kind", "a producible weapon needs a price and a serial number");
  // 0x02 is the flag "single" of kKindWords.
  if (w.pictureSizeIndex >= 4 && !(w.kindFlags & 0x02))
    return row.Fail("kind", "picture sizes 4-6 show one figure and need the flag single");
  return 1;
}

}  // namespace

// Classes 0-5 are air and 13-17 sea. The rest, 6-12 and 18 within the catalogue's range, count as
// ground, and so does a number outside it.
int GetWeaponClassAltitude(int weaponClass) {
  if (weaponClass >= 0 && weaponClass <= 5) return 0;
  if (weaponClass >= 13 && weaponClass <= 17) return 2;
  return 1;
}

int ParseWeaponCatalogue(const std::string& text, const std::string& source, WeaponCatalogue* out,
                         std::string* error) {
  // Cleared first because the source may give the weapons in any order. Line numbers start at 1,
  // so a 0 in lines marks a weapon whose row has not been accepted yet.
  memset(out->records, 0, sizeof(out->records));
  for (int i = 0; i < kWeaponCount; i++) {
    out->names[i].clear();
    out->lines[i] = 0;
  }
  // While this map is empty, the next line that is neither blank nor a comment is taken as the
  // header row.
  std::map<std::string, int> columns;
  std::map<std::string, int> nameLines;
  for (const SourceLine& line : SplitSourceLines(text)) {
    if (IsCommentOrBlank(line.text)) continue;
    std::string at = source + ":" + std::to_string(line.number);
    std::vector<std::string> cells = SplitText(line.text, '\t');
    if (columns.empty()) {
      for (size_t c = 0; c < cells.size(); c++) columns[cells[c]] = (int)c;
      for (int c = 0; c < kColumnCount; c++) {
        if (!columns.count(kColumns[c])) {
          *error = at + ": the header row lacks the column \"" + kColumns[c] + "\"";
          return 0;
        }
      }
      // With all known names present, an unknown column makes the map too large, while a repeated
      // one leaves the map at 41 names but the row at 42 cells. Both counts are needed to catch
      // the two cases.
      if ((int)columns.size() != kColumnCount || (int)cells.size() != kColumnCount) {
        *error = at + ": the header row has unknown or repeated columns";
        return 0;
      }
      continue;
    }
    // Trailing empty cells count too, so a row cut short is refused instead of being read with
    // missing columns.
    if ((int)cells.size() != kColumnCount) {
      *error = at + ": " + std::to_string(cells.size()) + " columns instead of " + std::to_string(kColumnCount);
      return 0;
    }
    long index;
    if (!ParseNumber(cells[columns["index"]], 0, kWeaponCount - 1, &index)) {
      *error = at + ": index: \"" + cells[columns["index"]] + "\" is not a number in 0-254";
      return 0;
    }
    const std::string& name = cells[columns["name"]];
    RowReader row{&cells, &columns, WeaponWhere(source, line.number, (int)index, name), error};
    // Tested before the record is touched, so a repeated index cannot overwrite the row already
    // stored there.
    if (out->lines[index]) return row.Fail("index", "repeats the row of line " + std::to_string(out->lines[index]));
    WeaponRecord* w = &out->records[index];
    if (name.empty() || !StoreFieldText(w->name, sizeof(w->name), name))
      return row.Fail("name", "must be Shift-JIS text of 1-16 bytes");
    // Names must be unique because FindWeaponByName returns the first match and production lists
    // refer to weapons by name.
    if (nameLines.count(name)) return row.Fail("name", "repeats the name of line " + std::to_string(nameLines[name]));
    nameLines[name] = line.number;
    if (!ReadWeaponRow(row, w) || !CheckWeaponRow(row, *w)) return 0;
    out->names[index] = name;
    // Set only after the row has passed its checks; this is the mark that the tests for repeated
    // and absent rows look at.
    out->lines[index] = line.number;
  }
  if (columns.empty()) {
    *error = source + ": no header row";
    return 0;
  }
  // Every index needs a row, since a weapon's place in the file is its index and a gap would leave
  // an all-zero record there.
  for (int i = 0; i < kWeaponCount; i++) {
    if (!out->lines[i]) {
      *error = source + ": weapon " + std::to_string(i) + " has no row (the catalogue holds 255 weapons, 0-254)";
      return 0;
    }
  }
  // Transform targets and carriers may stand in later rows, so these checks can only run on the
  // full catalogue.
  return CheckWeaponCatalogue(*out, source, error);
}

int CheckWeaponCatalogue(const WeaponCatalogue& c, const std::string& source, std::string* error) {
  // One place for each class 0-18, set to 1 when at least one weapon of the class can carry.
  int carrierClasses[19] = {0};
  for (int i = 0; i < kWeaponCount; i++) {
    const WeaponRecord& w = c.records[i];
    if ((w.abilityFlags & kAbilityCarries) && w.cargoCapacity > 0) carrierClasses[w.weaponClass] = 1;
  }
  for (int i = 0; i < kWeaponCount; i++) {
    const WeaponRecord& w = c.records[i];
    std::string where = WeaponWhere(source, c.lines[i], i, c.names[i]);
    if (w.transformTarget != kNoIndex) {
      int t = w.transformTarget;
      const WeaponRecord& other = c.records[t];
      // A pair must point at each other: if weapon 10 names 20, weapon 20 must name 10. A weapon
      // naming itself is refused. The row reader has limited the target to the catalogue, so
      // indexing with it stays in bounds.
      if (t == i || !(other.abilityFlags & kAbilityTransforms) || other.transformTarget != i) {
        *error = where + ": transform: weapon " + std::to_string(t) + " must transform back into weapon " + std::to_string(i);
        return 0;
      }
    }
    for (int b = 0; b < 5; b++) {
      // Refuses a board flag that no weapon could ever honour. Bit 4 (0x10, "hcarrier"), for
      // instance, needs some weapon of class 14 with a capacity.
      if ((w.boardFlags & (1 << b)) && !carrierClasses[kBoardCarrierClass[b]]) {
        *error = where + ": board: \"" + kBoardWords[b].word + "\" names class " +
                 std::to_string(kBoardCarrierClass[b]) + ", but no weapon of that class carries parties";
        return 0;
      }
    }
  }
  // The weapon at this fixed index stands for a unit that can cross as much ground as possible on
  // foot, so editing its row or moving it to another index is refused here.
  const WeaponRecord& probe = c.records[kReachProbeWeapon];
  if (probe.altitude != 1 || probe.moveType != 3 ||
      (probe.abilityFlags & (kAbilityRivers | kAbilityShallows)) != (kAbilityRivers | kAbilityShallows) ||
      (probe.kindFlags & kKindProducible) || probe.serial != kNoIndex) {
    *error = WeaponWhere(source, c.lines[kReachProbeWeapon], kReachProbeWeapon, c.names[kReachProbeWeapon]) +
             ": the reachability probe must be a ground unit on foot with river and shallows, serial '-' and not producible";
    return 0;
  }
  return 1;
}

int FindWeaponByName(const WeaponCatalogue& catalogue, const std::string& nameOrIndex) {
  long index;
  // Digits are tried as an index before any name, so "12" means weapon 12 even if a weapon bore
  // that name. The second test keeps out signs and blanks that ParseNumber accepts: "+5" is looked
  // up as a name, and so is a number above 254.
  if (ParseNumber(nameOrIndex, 0, kWeaponCount - 1, &index) && nameOrIndex.find_first_not_of("0123456789") == std::string::npos)
    return (int)index;
  // The comparison is exact, including case, so the caller must pass trimmed text; the stored
  // names were trimmed when their row was split.
  for (int i = 0; i < kWeaponCount; i++)
    if (catalogue.names[i] == nameOrIndex) return i;
  return -1;
}

std::vector<u8> BuildWeaponFile(const WeaponCatalogue& catalogue) {
  std::vector<u8> bytes(kCatalogueFileBytes, 0);
  FileHeader header;
  memset(&header, 0, sizeof(header));
  memcpy(header.magic, "ZRWPNIN", 8);
  memcpy(bytes.data(), &header, sizeof(header));
  // The records are copied as they lie in memory, so WeaponRecord must keep exactly the file's
  // layout, and kCatalogueFileBytes must have room for the header and all records.
  memcpy(bytes.data() + sizeof(header), catalogue.records, sizeof(catalogue.records));
  return bytes;
}
