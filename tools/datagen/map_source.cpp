// map_source.cpp -- converts a readable map source into a map image and checks the image.
//
// Design notes:
//  1. The source is read in one pass into a MapSourceData (header keys, nations, site, label
//     and road lines, grid rows), every problem reported with its line.
//  2. The image is then built the way the editor lays out a new map: free sites, labels and
//     default nations first, then the grid, the sites with their hexes, the roads (bits on both
//     ends of every step), the labels, the counts and capital positions the game recomputes on
//     load (kept consistent here all the same) and the graphic layer.
//  3. CheckMapPlayability looks only at the finished image, so it also guards images made otherwise.
#include "tools/datagen/map_source.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "tools/datagen/source_text.h"

namespace {

// Links a grid character to the value stored in the hex. For a site letter that value is the site
// kind, so the grid alone decides what kind of site stands on a hex.
struct TerrainChar {
  char c;
  u8 terrain;
};
const TerrainChar kTerrainChars[] = {
    {'.', kTerrainPlain}, {':', kTerrainDesert}, {',', kTerrainRough},     {'f', kTerrainForest},
    {'h', kTerrainHill},  {'^', kTerrainMountain}, {'r', kTerrainRiver},   {'~', kTerrainSea},
    {'-', kTerrainShallows}, {'C', kSiteCapital}, {'c', kSiteCity},       {'A', kSiteAirBase},
    {'B', kSiteArmyBase}, {'N', kSiteNavalBase},
};

// The graphic layer holds each terrain's drawing class, as the editor's generate step sets it.
const u8 kTerrainGraphicClass[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 1, 1, 12, 1, 14, 1};

// The defaults of a new map's nations.
const char* const kDefaultNationNames[4] = {"ＢＬＵＥ", "ＲＥＤ", "ＧＲＥＥＮ", "ＹＥＬＬＯＷ"};

struct Keyed {
  int line = 0;
  std::string value;
};

struct NationSource {
  int line = 0;  // line of its section, 0 when absent
  Keyed name, player, think, funds, allies, type;
  std::vector<Keyed> comment;
};

// The source as text, sorted by section but with its values still unchecked. The Build functions
// convert the values later and use the stored lines in their messages.
struct MapSourceData {
  Keyed title, turns, level, fog, types, reach;
  std::vector<Keyed> comment;
  NationSource nations[kNationCount];
  std::vector<Keyed> sites, labels, roads, grid;
};

// Returns -1 for a character outside the table, which BuildGrid reports with its x position.
int TerrainOfChar(char c) {
  for (const TerrainChar& t : kTerrainChars)
    if (t.c == c) return t.terrain;
  return -1;
}

// Reads the sections and their lines. Returns 1, or 0 with the message.
int ReadMapSections(const std::string& text, const std::string& source, MapSourceData* d, std::string* error) {
  // The section stays in force until the next header line. Sections may come in any order, and a
  // list section that is opened again adds to the rows it already has.
  enum { kNone, kMap, kNation, kSites, kLabels, kRoads, kGrid } section = kNone;
  int nation = 0;
  for (const SourceLine& line : SplitSourceLines(text)) {
    if (IsCommentOrBlank(line.text)) continue;
    std::string at = source + ":" + std::to_string(line.number) + ": ";
    std::string t = TrimText(line.text);
    if (t[0] == '[') {
      long n;
      if (t == "[map]") section = kMap;
      else if (t == "[sites]") section = kSites;
      else if (t == "[labels]") section = kLabels;
      else if (t == "[roads]") section = kRoads;
      else if (t == "[grid]") section = kGrid;
      else if (t.size() == 10 && t.compare(0, 8, "[nation ") == 0 && t[9] == ']' &&
               ParseNumber(t.substr(8, 1), 1, 4, &n)) {
        // The header must be exactly ten characters, as in "[nation 3]": eight of prefix, the
        // digit at index 8 and the bracket at index 9.
        section = kNation;
        nation = (int)n;
        if (d->nations[nation - 1].line) {
          *error = at + "nation " + std::to_string(nation) + " is given twice";
          return 0;
        }
        // Recording the line marks the nation as given, even if no key follows. BuildNation takes
        // a zero here as "not in the source".
        d->nations[nation - 1].line = line.number;
      } else {
        *error = at + "unknown section " + t;
        return 0;
      }
      continue;
    }
    Keyed row{line.number, t};
    // Rows of the four list sections are stored whole and leave the loop here, so an '=' in a site
    // or label name is not taken for a key.
    if (section == kSites) { d->sites.push_back(row); continue; }
    if (section == kLabels) { d->labels.push_back(row); continue; }
    if (section == kRoads) { d->roads.push_back(row); continue; }
    if (section == kGrid) { d->grid.push_back(row); continue; }
    // The first '=' divides key from value, so a title or comment may itself contain the
    // character.
    size_t eq = t.find('=');
    if (section == kNone || eq == std::string::npos) {
      *error = at + "expected \"key = value\" inside [map] or [nation N]";
      return 0;
    }
    std::string key = TrimText(t.substr(0, eq));
    Keyed value{line.number, TrimText(t.substr(eq + 1))};
    // Stays null when the key is not known in the current section, so a nation's key inside [map]
    // is reported as unknown.
    Keyed* slot = nullptr;
    if (section == kMap) {
      // A comment may be repeated, each line adding one more line of text. It therefore bypasses
      // the slot and its duplicate test.
      if (key == "comment") { d->comment.push_back(value); continue; }
      if (key == "title") slot = &d->title;
      else if (key == "turns") slot = &d->turns;
      else if (key == "level") slot = &d->level;
      else if (key == "fog") slot = &d->fog;
      else if (key == "types") slot = &d->types;
      else if (key == "reach") slot = &d->reach;
    } else {
      NationSource* ns = &d->nations[nation - 1];
      if (key == "comment") { ns->comment.push_back(value); continue; }
      if (key == "name") slot = &ns->name;
      else if (key == "player") slot = &ns->player;
      else if (key == "think") slot = &ns->think;
      else if (key == "funds") slot = &ns->funds;
      else if (key == "allies") slot = &ns->allies;
      else if (key == "type") slot = &ns->type;
    }
    if (!slot) {
      *error = at + "unknown key \"" + key + "\"";
      return 0;
    }
    // The slot's line tells whether the key was seen before, so a second "key =" is refused even
    // if the first had an empty value.
    if (slot->line) {
      *error = at + "\"" + key + "\" is given twice";
      return 0;
    }
    *slot = value;
  }
  return 1;
}

// Joins comment lines with line feeds into a 512-byte comment (at most 511 bytes and a zero).
int StoreComment(char* field, const std::vector<Keyed>& lines, const std::string& source, std::string* error) {
  std::string utf8;
  // Line feeds go between the lines and not after the last: "a" and "b" become the three bytes
  // "a", line feed, "b".
  for (size_t i = 0; i < lines.size(); i++) utf8 += (i ? "\n" : "") + lines[i].value;
  std::string sjis;
  // The length is tested after conversion because the two encodings differ in size: a kana takes
  // three bytes in UTF-8 and two in Shift-JIS.
  if (!ConvertToShiftJis(utf8, &sjis) || sjis.size() >= kMapSourceCommentSize) {
    *error = source + ":" + std::to_string(lines.empty() ? 0 : lines[0].line) +
             ": comment: must be Shift-JIS text of at most 511 bytes";
    return 0;
  }
  // Clearing the whole field first supplies the closing zero that CheckMapPlayability looks for,
  // and leaves no old bytes in the image.
  memset(field, 0, kMapSourceCommentSize);
  memcpy(field, sjis.data(), sjis.size());
  return 1;
}

// Anything but the exact words fails. A missing key has an empty value and fails too, so a map
// must state each of its switches.
int ParseSwitch(const Keyed& k, int* value) {
  if (k.value == "on") { *value = 1; return 1; }
  if (k.value == "off") { *value = 0; return 1; }
  return 0;
}

// Sets a new map's defaults, as the editor's new map holds them.
void ClearMapImage(DatagenMapImage* m) {
  // The image is written out byte for byte later, so every byte needs a defined value, including
  // fields not set below.
  memset(m, 0, sizeof(*m));
  // Eight bytes are copied: the seven characters and the literal's closing zero.
  // CheckMapPlayability compares the same eight.
  memcpy(m->header.magic, "ZRMAP20", 8);
  m->header.version = kMapSourceVersion;
  m->game.turnLimit = 100;
  m->game.searchFlag = 1;
  m->game.mapSize = kMapSize;
  m->game.unitLimit = 40;
  m->game.productionTypeChangeable = 1;
  // All site rows start out free. BuildSites fills them from row 0 upwards, and the rest keep
  // these values.
  for (int i = 0; i < kSiteCount; i++) {
    SiteRecord* s = &m->sites[i];
    s->kind = kSiteFree;
    s->x = s->y = kNoIndex;
    SetFieldText(s->name, sizeof(s->name), "なし");
  }
  for (int n = 0; n < kNationCount; n++) {
    NationRecord* r = &m->nations[n];
    SetFieldText(r->name, sizeof(r->name), kDefaultNationNames[n]);
    r->capital = kNoPosition;
    r->controller = kControllerNone1;
    // Each nation is allied with itself: nation 3 has n = 2 and gets the value 4. CheckNations
    // refuses a nation without its own bit.
    r->allianceBits = (u8)(1 << n);
    r->anthem = (u8)n;
    r->partySlots = kPartySlotsPerNation;
    r->funds = 10000;
    r->marketRate = 100;
    // Fills the lists with the "no weapon" byte, because zero would count as weapon number 0.
    memset(r->producible, kNoIndex, sizeof(r->producible));
  }
  // A zero would name party 0 and site 0, so empty hexes need the explicit "none" value.
  for (int i = 0; i < kHexCount; i++) {
    m->hexes[i].party = kNoIndex;
    m->hexes[i].site = kNoIndex;
  }
  for (int i = 0; i < kGamePlaceLabelCount; i++) {
    m->labels[i].type = 255;
    m->labels[i].x = m->labels[i].y = kNoIndex;
  }
}

// Fills the header and the map's comment, stopping at the first bad key. The reach is handed back
// separately because it is a demand on the map that CheckReach tests, and is not stored in the
// image.
int BuildMapHeader(const MapSourceData& d, const std::string& source, DatagenMapImage* m, int* reach, std::string* error) {
  std::string at = source + ":" + std::to_string(d.title.line) + ": ";
  if (!d.title.line || d.title.value.empty() || !StoreFieldText(m->game.title, sizeof(m->game.title), d.title.value)) {
    *error = at + "title: the map needs a title of at most 32 bytes";
    return 0;
  }
  long v;
  if (!ParseNumber(d.turns.value, 1, 100, &v)) {
    *error = source + ":" + std::to_string(d.turns.line) + ": turns: a turn limit of 1-100 is needed";
    return 0;
  }
  m->game.turnLimit = (u8)v;
  if (!ParseNumber(d.level.value, 0, 9, &v)) {
    *error = source + ":" + std::to_string(d.level.line) + ": level: a level of 0-9 is needed";
    return 0;
  }
  m->game.level = (u8)v;
  int sw;
  if (!ParseSwitch(d.fog, &sw)) {
    *error = source + ":" + std::to_string(d.fog.line) + ": fog: on or off";
    return 0;
  }
  m->game.searchFlag = (u8)sw;
  if (!ParseSwitch(d.types, &sw)) {
    *error = source + ":" + std::to_string(d.types.line) + ": types: on or off";
    return 0;
  }
  m->game.productionTypeChangeable = (u8)sw;
  if (d.reach.value == "land") *reach = kReachByLand;
  else if (d.reach.value == "transport") *reach = kReachByTransport;
  else {
    *error = source + ":" + std::to_string(d.reach.line) + ": reach: land or transport";
    return 0;
  }
  // Comment 0 belongs to the map, and comments 1 to 4 belong to the nations of the same number.
  return StoreComment(m->comments[0], d.comment, source, error);
}

// Overwrites the defaults of ClearMapImage for one nation. Agreement between nations, such as
// alliances holding both ways, is left to CheckNations, since the later nations are not built yet.
int BuildNation(const NationSource& ns, int n, const ProductionTypeSet& types, const std::string& source,
                DatagenMapImage* m, std::string* error) {
  NationRecord* r = &m->nations[n - 1];
  if (!ns.line) return 1;  // not given: a nation that takes no part, with the defaults
  // Problems name the line of their key, or the section's line for a missing key.
  auto at = [&](const Keyed& k) {
    return source + ":" + std::to_string(k.line ? k.line : ns.line) + ": nation " + std::to_string(n) + ": ";
  };
  if (ns.player.value == "human") r->controller = kControllerHuman;
  else if (ns.player.value == "computer") r->controller = kControllerComputer;
  else if (ns.player.value == "none") r->controller = kControllerNone1;
  else {
    *error = at(ns.player) + "player: human, computer or none";
    return 0;
  }
  // The name is optional at this point because a nation with player "none" may keep its default
  // name. A nation that takes part must give one, which is tested below.
  if (ns.name.line && (ns.name.value.empty() || !StoreFieldText(r->name, sizeof(r->name), ns.name.value))) {
    *error = at(ns.name) + "name: must be Shift-JIS text of 1-16 bytes";
    return 0;
  }
  if (!StoreComment(m->comments[n], ns.comment, source, error)) return 0;
  // For a nation that takes no part the remaining keys are not looked at, and the defaults stay in
  // the record.
  if (r->controller == kControllerNone1) return 1;
  if (!ns.name.line) {
    *error = at(ns.name) + "a nation that takes part needs a name";
    return 0;
  }
  // A missing think line means normal, but a line with an empty value is refused.
  if (ns.think.value == "normal" || !ns.think.line) r->thinkLevel = 2;
  else if (ns.think.value == "hard") r->thinkLevel = 3;
  else {
    *error = at(ns.think) + "think: normal or hard";
    return 0;
  }
  long v;
  if (!ParseNumber(ns.funds.value, 1, 9999999, &v)) {
    *error = at(ns.funds) + "funds: a budget of 1-9999999 is needed";
    return 0;
  }
  r->funds = (s32)v;
  // Allies are added to the nation's own bit: nation 1 with "2 3" gets 1 + 2 + 4 = 7. Naming the
  // nation itself is an error, while naming an ally twice changes nothing.
  for (const std::string& word : SplitWords(ns.allies.value)) {
    long a;
    if (!ParseNumber(word, 1, 4, &a) || a == n) {
      *error = at(ns.allies) + "allies: other nations' numbers 1-4";
      return 0;
    }
    r->allianceBits |= (u8)(1 << (a - 1));
  }
  // The range test must come first, because v is then used as an index into the production types.
  if (!ParseNumber(ns.type.value, 0, kProductionTypeSlots - 1, &v) || !ProductionTypeHasWeapons(types.types[v])) {
    *error = at(ns.type) + "type: a production type 0-15 that lists weapons is needed";
    return 0;
  }
  r->productionType = (u8)v;
  // The type's name and weapon lists are copied into the nation, so the record holds them itself.
  // Both copies use the size of the destination, so the source fields must be at least that long.
  memcpy(r->productionTypeName, types.types[v].name, sizeof(r->productionTypeName));
  memcpy(r->producible, types.types[v].lists, sizeof(r->producible));
  return 1;
}

int BuildGrid(const MapSourceData& d, const std::string& source, DatagenMapImage* m, std::string* error) {
  if (d.grid.size() != kMapSize) {
    *error = source + ": the grid has " + std::to_string(d.grid.size()) + " rows instead of 48";
    return 0;
  }
  for (int y = 0; y < kMapSize; y++) {
    const Keyed& row = d.grid[y];
    std::string at = source + ":" + std::to_string(row.line) + ": grid row " + std::to_string(y) + ": ";
    // A row may begin with its number as a reading aid. Digits are not terrain characters, so
    // skipping them loses no cell.
    size_t i = 0;
    while (i < row.value.size() && row.value[i] >= '0' && row.value[i] <= '9') i++;
    // Blanks are dropped so that a row can be grouped for reading. The cell count is taken after
    // that.
    std::string cells;
    for (; i < row.value.size(); i++)
      if (row.value[i] != ' ' && row.value[i] != '\t') cells += row.value[i];
    if (cells.size() != kMapSize) {
      *error = at + std::to_string(cells.size()) + " cells instead of 48";
      return 0;
    }
    for (int x = 0; x < kMapSize; x++) {
      int terrain = TerrainOfChar(cells[x]);
      if (terrain < 0) {
        *error = at + "unknown terrain character '" + cells[x] + "' at x " + std::to_string(x);
        return 0;
      }
      // Hexes lie row by row: x 5 in row 2 has index 2 * 48 + 5 = 101. Site letters put the site
      // kind here, which BuildSites reads next.
      m->hexes[y * kMapSize + x].terrain = (u8)terrain;
    }
  }
  return 1;
}

// Needs the finished grid, because a site line gives position, owner and name but not the kind.
// The two must match one to one: each line needs a site letter, and each site letter needs a line.
int BuildSites(const MapSourceData& d, const std::string& source, DatagenMapImage* m, std::string* error) {
  if (d.sites.size() > kSiteCount) {
    *error = source + ": more than 200 sites";
    return 0;
  }
  const SiteKindRecord* kinds = GetSiteKindTable();
  for (size_t i = 0; i < d.sites.size(); i++) {
    const Keyed& row = d.sites[i];
    std::string at = source + ":" + std::to_string(row.line) + ": site: ";
    std::vector<std::string> words = SplitWords(row.value);
    int x, y;
    long owner;
    // The word count is tested before the words are used. A name is a single word, because a
    // fourth word can be nothing but "victory".
    if (words.size() < 3 || words.size() > 4 || !ParseHexPosition(words[0], &x, &y) ||
        !ParseNumber(words[1], 1, kNeutralOwner, &owner) || (words.size() == 4 && words[3] != "victory")) {
      *error = at + "expected \"x,y owner name [victory]\" with x, y 0-47 and owner 1-5";
      return 0;
    }
    HexCell* cell = &m->hexes[y * kMapSize + x];
    // The site kinds form one unbroken run from capital to naval base, so two comparisons cover
    // them all.
    if (cell->terrain < kSiteCapital || cell->terrain > kSiteNavalBase) {
      *error = at + "the grid has no site at " + words[0];
      return 0;
    }
    // The hex's site number doubles as a mark that a line has already claimed it.
    if (cell->site != kNoIndex) {
      *error = at + "a second site at " + words[0];
      return 0;
    }
    SiteRecord* s = &m->sites[i];
    // The kind table starts at the capital, so kind 10 is row 0 and kind 14 is row 4. Sight,
    // capacity, income and the like come from that row.
    const SiteKindRecord& k = kinds[cell->terrain - kSiteCapital];
    memset(s, 0, sizeof(*s));
    s->kind = cell->terrain;
    s->owner = (u8)owner;
    s->x = (u8)x;
    s->y = (u8)y;
    s->sightRange = k.sightRange;
    s->serviceFlags = k.serviceFlags;
    s->capacity = k.capacity;
    s->productionMask = k.productionMask;
    // The storage places must hold "none", since the zeros of the memset above would read as entry
    // 0.
    memset(s->stored, kNoIndex, sizeof(s->stored));
    s->income = k.income;
    s->ownIndex = (u8)i;
    s->victoryFlag = words.size() == 4 ? 1 : 0;
    if (!StoreFieldText(s->name, sizeof(s->name), words[2])) {
      *error = at + "name: must be Shift-JIS text of 1-32 bytes";
      return 0;
    }
    s->nameShown = 1;
    // Site and hex point at each other and both carry the owner. CheckSitesAndHexes refuses an
    // image where they differ.
    cell->owner = (u8)owner;
    cell->site = (u8)i;
  }
  // The other direction of the match: a site letter in the grid that no line has claimed.
  for (int i = 0; i < kHexCount; i++) {
    const HexCell& c = m->hexes[i];
    if (c.terrain >= kSiteCapital && c.terrain <= kSiteNavalBase && c.site == kNoIndex) {
      *error = source + ": the site at " + std::to_string(i % kMapSize) + "," + std::to_string(i / kMapSize) +
               " has no line in [sites]";
      return 0;
    }
  }
  return 1;
}

// The compass direction from a hex to its neighbour, or -1.
int NeighbourDirection(int x, int y, int nx, int ny) {
  // Tries each direction in turn and compares positions. Directions that lead off the map are
  // passed over, and a hex that is not adjacent gives -1.
  for (int dir = 0; dir < kHexCompassCount; dir++) {
    int ax, ay;
    if (GetCompassNeighbour(x, y, dir, &ax, &ay) && ax == nx && ay == ny) return dir;
  }
  return -1;
}

// Road bits are not in compass order. This searches the order table for the bit of a direction,
// and gives 0 for a direction that is not in it.
int RoadBitOf(int compass) {
  for (int b = 0; b < 6; b++)
    if (kHexRoadBitOrder[b] == compass) return 1 << b;
  return 0;
}

// Cube coordinates of the odd-row offset layout, for straight hex lines.
void OffsetToCube(int x, int y, double* q, double* r) {
  *q = x - (y - (y & 1)) / 2;
  *r = y;
}

void RoundCube(double q, double r, int* x, int* y) {
  // The three cube coordinates add up to zero, so the third follows from the other two.
  double s = -q - r;
  double rq = (double)lround(q), rr = (double)lround(r), rs = (double)lround(s);
  double dq = fabs(rq - q), dr = fabs(rr - r), ds = fabs(rs - s);
  // Rounding each part alone can break the zero sum, so the part with the largest error is
  // recomputed from the others. For q 0.4, r 0.4, s -0.8 the rounded values are 0, 0, -1; r is
  // recomputed as 1, giving hex 0,1. If s is the worst, nothing changes, since it is not used
  // again.
  if (dq > dr && dq > ds) rq = -rr - rs;
  else if (dr > ds) rr = -rq - rs;
  // Turns the result back into offset columns: q 2, r 3 gives x = 2 + (3 - 1) / 2 = 3.
  int iy = (int)rr;
  *x = (int)rq + (iy - (iy & 1)) / 2;
  *y = iy;
}

// Lays a road from (x0, y0) to (x1, y1) in one hex line, setting the bits of every step.
void LayRoad(DatagenMapImage* m, int x0, int y0, int x1, int y1) {
  double q0, r0, q1, r1;
  OffsetToCube(x0, y0, &q0, &r0);
  OffsetToCube(x1, y1, &q1, &r1);
  // Two equal waypoints give zero steps, so the loop does not run and the division by steps is not
  // reached.
  int steps = GetHexDistance(x0, y0, x1, y1);
  int px = x0, py = y0;
  for (int i = 1; i <= steps; i++) {
    // The share of the way covered, ending at exactly 1. From 0,0 to 4,0 there are four steps, and
    // the first has t = 0.25 and lands on 1,0.
    double t = (double)i / steps;
    int nx, ny;
    // A tiny nudge keeps points on a hex edge from rounding both ways.
    RoundCube(q0 + (q1 - q0) * t + 1e-6, r0 + (r1 - r0) * t + 2e-6, &nx, &ny);
    int dir = NeighbourDirection(px, py, nx, ny);
    // Without a direction there is no bit to set. The previous hex is kept as the start for the
    // next step.
    if (dir < 0) continue;
    m->hexes[py * kMapSize + px].roads |= (u8)RoadBitOf(dir);
    // The opposite direction lies three places further round the six. Both ends need their bit,
    // because CheckSitesAndHexes refuses a road that one side does not return.
    m->hexes[ny * kMapSize + nx].roads |= (u8)RoadBitOf((dir + 3) % 6);
    px = nx;
    py = ny;
  }
}

// Each line is a chain of waypoints joined by straight hex lines. Bits are only added, so crossing
// roads share a hex and keep the directions of both.
int BuildRoads(const MapSourceData& d, const std::string& source, DatagenMapImage* m, std::string* error) {
  for (const Keyed& row : d.roads) {
    std::vector<std::string> words = SplitWords(row.value);
    std::string at = source + ":" + std::to_string(row.line) + ": road: ";
    if (words.size() < 2) {
      *error = at + "a road needs at least two waypoints \"x,y\"";
      return 0;
    }
    int px = 0, py = 0;
    for (size_t i = 0; i < words.size(); i++) {
      int x, y;
      if (!ParseHexPosition(words[i], &x, &y)) {
        *error = at + "\"" + words[i] + "\" is not a hex \"x,y\" on the map";
        return 0;
      }
      // The first waypoint just sets the starting point, and each later one lays a road from its
      // predecessor.
      if (i) LayRoad(m, px, py, x, y);
      px = x;
      py = y;
    }
    // The whole map is scanned after each line. Earlier lines have passed the same scan, so a sea
    // hex with a road must come from this one. Rivers and shallows may carry roads.
    for (int k = 0; k < kHexCount; k++) {
      if (m->hexes[k].roads && m->hexes[k].terrain == kTerrainSea) {
        *error = at + "runs over the sea at " + std::to_string(k % kMapSize) + "," + std::to_string(k / kMapSize);
        return 0;
      }
    }
  }
  return 1;
}

int BuildLabels(const MapSourceData& d, const std::string& source, DatagenMapImage* m, std::string* error) {
  if (d.labels.size() > kGamePlaceLabelCount) {
    *error = source + ": more than 245 place labels";
    return 0;
  }
  for (size_t i = 0; i < d.labels.size(); i++) {
    const Keyed& row = d.labels[i];
    std::vector<std::string> words = SplitWords(row.value);
    int x, y;
    PlaceLabel* l = &m->labels[i];
    // Exactly two words are accepted, so a label's name cannot contain a blank.
    if (words.size() != 2 || !ParseHexPosition(words[0], &x, &y) || !StoreFieldText(l->name, sizeof(l->name), words[1])) {
      *error = source + ":" + std::to_string(row.line) + ": label: expected \"x,y name\" with a name of 1-32 bytes";
      return 0;
    }
    // The type keeps the value of a free label; CheckLabels demands it for every row and tells
    // used labels by their position.
    l->type = 255;
    l->x = (u8)x;
    l->y = (u8)y;
    l->shown = 1;
  }
  return 1;
}

// Counts the owned sites into the header totals, the nations' counts and capital positions,
// as the game does after loading a map.
void CountMapSites(DatagenMapImage* m) {
  // Clearing the old counts lets the function run again on an image already counted. CheckCounts
  // depends on that.
  memset(m->game.siteTotals, 0, sizeof(m->game.siteTotals));
  for (int n = 0; n < kNationCount; n++) {
    memset(m->nations[n].siteCounts, 0, sizeof(m->nations[n].siteCounts));
    m->nations[n].capital = kNoPosition;
  }
  for (int i = kSiteCount - 1; i >= 0; i--) {  // backwards: the first capital in table order wins
    const SiteRecord& s = m->sites[i];
    // An owner of 0 has to be left out, because the nation index below is owner - 1.
    if (s.kind == kSiteFree || s.owner == 0) continue;
    int k = s.kind - kSiteCapital;
    m->game.siteTotals[k]++;
    // Neutral sites enter the map's totals but belong to no nation's count.
    if (s.owner == kNeutralOwner) continue;
    m->nations[s.owner - 1].siteCounts[k]++;
    if (s.kind == kSiteCapital) m->nations[s.owner - 1].capital = MakePositionWord(s.x, s.y);
  }
}

std::string HexName(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// There are two controller values for "none", and both mean that the nation stays out of the game.
int TakesPart(const NationRecord& r) { return r.controller != kControllerNone0 && r.controller != kControllerNone1; }

// A mover for the sea-lane test: a ship that may enter shallows.
WeaponRecord SeaMover() {
  WeaponRecord w;
  memset(&w, 0, sizeof(w));
  w.altitude = 2;
  w.moveType = 4;
  w.abilityFlags = kAbilityShallows;
  return w;
}

// Checks hexes against site records and then site records against hexes. Both passes are needed:
// the first misses a record that no hex points to, the second a hex with a wrong site number.
int CheckSitesAndHexes(const DatagenMapImage& m, const std::string& source, std::string* error) {
  for (int y = 0; y < kMapSize; y++) {
    for (int x = 0; x < kMapSize; x++) {
      const HexCell& c = m.hexes[y * kMapSize + x];
      std::string at = source + ": hex " + HexName(x, y) + ": ";
      if (c.terrain < kTerrainPlain || c.terrain > kSiteNavalBase) {
        *error = at + "terrain " + std::to_string(c.terrain) + " is not a terrain of the map (1-14)";
        return 0;
      }
      // The mask 0xC0 covers bits 6 and 7, which stand for no direction.
      if (c.party != kNoIndex || c.sightMask != 0 || (c.roads & 0xC0)) {
        *error = at + "a map hex holds no party, no sight and road bits 0-5 only";
        return 0;
      }
      int isSite = c.terrain >= kSiteCapital;
      if (!isSite) {
        if (c.owner != 0 || c.site != kNoIndex) {
          *error = at + "only a site's hex has an owner and a site";
          return 0;
        }
      } else {
        // The number is tested against the table size before the record is touched. A site hex
        // with no valid number gets a null pointer and the same message as a mismatch.
        const SiteRecord* s = c.site < kSiteCount ? &m.sites[c.site] : nullptr;
        if (!s || s->kind != c.terrain || s->x != x || s->y != y || s->owner != c.owner) {
          *error = at + "the hex and its site record disagree";
          return 0;
        }
      }
      // For each road bit the neighbour must exist and carry the opposite bit, so a road that runs
      // off the map is refused as well.
      for (int b = 0; b < 6; b++) {
        if (!(c.roads & (1 << b))) continue;
        int nx, ny;
        if (!GetCompassNeighbour(x, y, kHexRoadBitOrder[b], &nx, &ny) ||
            !(m.hexes[ny * kMapSize + nx].roads & RoadBitOf((kHexRoadBitOrder[b] + 3) % kHexCompassCount))) {
          *error = at + "a road bit has no road bit back on the other end";
          return 0;
        }
      }
    }
  }
  int kindsSeen[5] = {0};
  for (int i = 0; i < kSiteCount; i++) {
    const SiteRecord& s = m.sites[i];
    if (s.kind == kSiteFree) continue;
    std::string at = source + ": site " + std::to_string(i) + ": ";
    // The order of the tests matters: the position must be on the map before it is used as a hex
    // index.
    if (s.kind < kSiteCapital || s.kind > kSiteNavalBase || !IsOnMap(s.x, s.y) ||
        m.hexes[s.y * kMapSize + s.x].site != i) {
      *error = at + "not a site of kind 10-14 on its own hex";
      return 0;
    }
    // A capital must belong to a nation, because that nation's capital position is derived from
    // it.
    if (s.owner < 1 || s.owner > kNeutralOwner || (s.kind == kSiteCapital && s.owner == kNeutralOwner)) {
      *error = at + "owner must be a nation 1-4 (or 5, neutral, for a site that is not a capital)";
      return 0;
    }
    // Remembers which of the five kinds occur; a map that lacks one of them is refused at the end.
    kindsSeen[s.kind - kSiteCapital] = 1;
    if (s.kind == kSiteNavalBase) {
      // One neighbouring hex of sea or shallows is enough. Neighbours off the map do not count as
      // water.
      int water = 0;
      for (int dir = 0; dir < kHexCompassCount; dir++) {
        int nx, ny;
        if (GetCompassNeighbour(s.x, s.y, dir, &nx, &ny)) {
          u8 t = m.hexes[ny * kMapSize + nx].terrain;
          water |= t == kTerrainSea || t == kTerrainShallows;
        }
      }
      if (!water) {
        *error = at + "the naval base at " + HexName(s.x, s.y) + " touches no sea or shallows";
        return 0;
      }
    }
  }
  for (int k = 0; k < 5; k++) {
    if (!kindsSeen[k]) {
      *error = source + ": the map has no site of kind " + std::to_string(kSiteCapital + k);
      return 0;
    }
  }
  return 1;
}

int CheckCounts(const DatagenMapImage& m, const std::string& source, std::string* error) {
  // The image is const, so the counts are recomputed in a copy and compared. The copy is made on
  // the heap and must be deleted before the result is returned.
  DatagenMapImage* copy = new DatagenMapImage(m);
  CountMapSites(copy);
  int same = memcmp(copy->game.siteTotals, m.game.siteTotals, sizeof(m.game.siteTotals)) == 0;
  for (int n = 0; n < kNationCount; n++) {
    same &= memcmp(copy->nations[n].siteCounts, m.nations[n].siteCounts, sizeof(m.nations[n].siteCounts)) == 0;
    same &= copy->nations[n].capital == m.nations[n].capital;
  }
  delete copy;
  if (!same) *error = source + ": the site totals, the nations' site counts or capital positions are not those of the sites";
  return same;
}

int CheckNations(const DatagenMapImage& m, const WeaponCatalogue& weapons, const ProductionTypeSet& types,
                 const std::string& source, std::string* error) {
  int taking = 0, enemies = 0;
  for (int n = 1; n <= kNationCount; n++) {
    const NationRecord& r = m.nations[n - 1];
    std::string at = source + ": nation " + std::to_string(n) + ": ";
    // The mask 0xF0 catches bits for nations above 4. This test also applies to nations that take
    // no part.
    if (!(r.allianceBits & (1 << (n - 1))) || (r.allianceBits & 0xF0)) {
      *error = at + "its alliance bits must hold its own bit and nations 1-4 only";
      return 0;
    }
    if (!TakesPart(r)) {
      for (int i = 0; i < kSiteCount; i++) {
        if (m.sites[i].kind != kSiteFree && m.sites[i].owner == n) {
          *error = at + "takes no part but owns site " + std::to_string(i);
          return 0;
        }
      }
      continue;
    }
    taking++;
    // Sixteen bytes of name and a closing zero, since a full name field has no zero of its own.
    char name[17];
    CopyFieldText(name, r.name, sizeof(r.name));
    if (TrimText(name).empty() || r.controller > kControllerComputer) {
      *error = at + "a nation that takes part needs a name and a person or the computer as its player";
      return 0;
    }
    int capitals = 0;
    // Counts the capitals in the site table, because the capital position in the record would hide
    // a second one.
    for (int i = 0; i < kSiteCount; i++) capitals += m.sites[i].kind == kSiteCapital && m.sites[i].owner == n;
    if (capitals != 1) {
      *error = at + "needs exactly one capital (has " + std::to_string(capitals) + ")";
      return 0;
    }
    if (r.funds < 1 || r.funds > 9999999 || r.thinkLevel < 2 || r.thinkLevel > 3 || r.marketRate != 100) {
      *error = at + "budget 1-9999999, think level 2 (normal) or 3 (hard) and market rate 100 are needed";
      return 0;
    }
    // The range is tested first, as the type is the index of the lookup behind it.
    if (r.productionType >= kProductionTypeSlots || !ProductionTypeHasWeapons(types.types[r.productionType])) {
      *error = at + "its production type lists no weapons";
      return 0;
    }
    int listed = 0;
    for (int l = 0; l < 3; l++) {
      for (int i = 0; i < 20; i++) {
        u8 w = r.producible[l][i];
        if (w == kNoIndex) continue;
        const WeaponRecord& wr = weapons.records[w];
        // The list number is also the altitude of the weapons allowed in it, so a weapon of
        // altitude 2 may stand in list 2 and nowhere else.
        if (wr.altitude != l || !(wr.kindFlags & kKindProducible) || wr.price == 0) {
          *error = at + "weapon " + std::to_string(w) + " cannot stand in producible list " + std::to_string(l);
          return 0;
        }
        listed++;
      }
    }
    if (!listed) {
      *error = at + "has no producible weapon";
      return 0;
    }
    for (int o = 1; o <= kNationCount; o++) {
      if (o == n) continue;
      int allied = (r.allianceBits >> (o - 1)) & 1;
      const NationRecord& other = m.nations[o - 1];
      // An alliance must be stated by both sides. If nation 1 lists 2, then nation 2 must take
      // part and list 1.
      if (allied && (!TakesPart(other) || !((other.allianceBits >> (n - 1)) & 1))) {
        *error = at + "is allied with nation " + std::to_string(o) + ", which takes no part or is not allied back";
        return 0;
      }
      // An enemy pair is counted once from each side, so two hostile nations give 2. The test
      // below asks merely whether the number is zero.
      if (!allied && TakesPart(other)) enemies++;
    }
  }
  if (taking < 2 || !enemies) {
    *error = source + ": at least two nations must take part, and two of them must be enemies";
    return 0;
  }
  return 1;
}

int CheckLabels(const DatagenMapImage& m, const std::string& source, std::string* error) {
  for (int i = 0; i < kGamePlaceLabelCount; i++) {
    const PlaceLabel& l = m.labels[i];
    // One set coordinate is enough to count as used, so a label with half a position fails the map
    // test instead of passing as free.
    int used = l.x != kNoIndex || l.y != kNoIndex;
    if (l.type != 255 || (used && (!IsOnMap(l.x, l.y) || l.name[0] == 0))) {
      *error = source + ": place label " + std::to_string(i) + " is neither free nor a named label on the map";
      return 0;
    }
  }
  return 1;
}

// Floods the land from each capital with the probe weapon and compares the results. With reach
// "land" every other participating capital must be reached, allies included. With "transport" no
// enemy capital may be.
int CheckReach(const DatagenMapImage& m, const WeaponCatalogue& weapons, int reach, const std::string& source,
               std::string* error) {
  const WeaponRecord& probe = weapons.records[kReachProbeWeapon];
  // Stays empty for nations that take no part, so each use below comes after a TakesPart test.
  std::vector<u8> land[kNationCount];
  for (int n = 0; n < kNationCount; n++) {
    if (!TakesPart(m.nations[n])) continue;
    u16 c = m.nations[n].capital;
    FloodReachableHexes(m, probe, PositionX(c), PositionY(c), &land[n]);
  }
  std::vector<u8> firstSea;
  for (int n = 0; n < kNationCount; n++) {
    if (!TakesPart(m.nations[n])) continue;
    for (int o = 0; o < kNationCount; o++) {
      if (o == n || !TakesPart(m.nations[o])) continue;
      u16 c = m.nations[o].capital;
      int reached = land[n][PositionY(c) * kMapSize + PositionX(c)];
      int allied = (m.nations[n].allianceBits >> o) & 1;
      if (reach == kReachByLand && !reached) {
        *error = source + ": the capital of nation " + std::to_string(o + 1) + " cannot be reached over land from nation " +
                 std::to_string(n + 1) + "'s";
        return 0;
      }
      // Allies may share a land mass on a transport map; the sea has to lie between enemies.
      if (reach == kReachByTransport && reached && !allied) {
        *error = source + ": nation " + std::to_string(n + 1) + " reaches the capital of nation " + std::to_string(o + 1) +
                 " over land, but the map is meant to need transport";
        return 0;
      }
    }
    if (reach != kReachByTransport) continue;
    int airBase = -1, navalBase = -1;
    for (int i = 0; i < kSiteCount; i++) {
      const SiteRecord& s = m.sites[i];
      // Nations count from 0 here and owners from 1. A base that the capital cannot reach over
      // land does not count.
      if (s.kind == kSiteFree || s.owner != n + 1 || !land[n][s.y * kMapSize + s.x]) continue;
      // Keeps the first match in table order, so the naval base tested for its sea is the one
      // listed first.
      if (s.kind == kSiteAirBase && airBase < 0) airBase = i;
      if (s.kind == kSiteNavalBase && navalBase < 0) navalBase = i;
    }
    if (airBase < 0 || navalBase < 0) {
      *error = source + ": nation " + std::to_string(n + 1) + " needs an air base and a naval base on its capital's land";
      return 0;
    }
    const SiteRecord& base = m.sites[navalBase];
    // The first participating nation's naval base sets the sea, and the bases of later nations
    // must lie in the same flooded area.
    if (firstSea.empty()) {
      FloodReachableHexes(m, SeaMover(), base.x, base.y, &firstSea);
    } else if (!firstSea[base.y * kMapSize + base.x]) {
      *error = source + ": the naval base at " + HexName(base.x, base.y) + " lies on another sea than the first nation's";
      return 0;
    }
  }
  return 1;
}

}  // namespace

// A breadth-first flood that asks whether a hex can be entered at all. Move costs are not added
// up, so distance plays no part. The starting hex counts as reached whatever its terrain.
void FloodReachableHexes(const DatagenMapImage& map, const WeaponRecord& mover, int x, int y, std::vector<u8>* reached) {
  reached->assign(kHexCount, 0);
  // Off the map the result is still a full-sized list of zeros, so callers can index it.
  if (!IsOnMap(x, y)) return;
  const TerrainRecord* terrain = GetConstantTerrainTable();
  int t = mover.moveType;
  std::deque<int> queue;
  (*reached)[y * kMapSize + x] = 1;
  queue.push_back(y * kMapSize + x);
  while (!queue.empty()) {
    int cell = queue.front();
    queue.pop_front();
    for (int dir = 0; dir < kHexCompassCount; dir++) {
      int nx, ny;
      if (!GetCompassNeighbour(cell % kMapSize, cell / kMapSize, dir, &nx, &ny)) continue;
      int k = ny * kMapSize + nx;
      // A hex is marked when it is queued, so each enters the queue once at most and the loop
      // ends.
      if ((*reached)[k]) continue;
      const HexCell& c = map.hexes[k];
      int cost;
      // The road is considered before the terrain, so a river hex with a road can be entered
      // without the river ability. Move types 0 and 4 take no notice of roads.
      if (t != 0 && t != 4 && (c.roads & 0x3F)) cost = terrain[kTerrainRoad].moveCost[t];
      else if ((c.terrain == kTerrainRiver && !(mover.abilityFlags & kAbilityRivers)) ||
               (c.terrain == kTerrainShallows && !(mover.abilityFlags & kAbilityShallows)))
        cost = 255;
      else cost = terrain[c.terrain & 15].moveCost[t];
      // A cost of 255 means the hex cannot be entered; any other value lets the flood pass.
      if (cost == 255) continue;
      (*reached)[k] = 1;
      queue.push_back(k);
    }
  }
}

int CheckMapPlayability(const DatagenMapImage& m, const WeaponCatalogue& weapons, const ProductionTypeSet& types,
                  int reach, const std::string& source, std::string* error) {
  if (memcmp(m.header.magic, "ZRMAP20", 8) != 0 || m.header.kind != 0 || m.header.writtenByHeaderWriter != 0 ||
      m.header.version != kMapSourceVersion) {
    *error = source + ": the file header must be \"ZRMAP20\", kind 0, version 100";
    return 0;
  }
  // Thirty-two bytes of title and a closing zero, because a title may fill its field completely.
  char title[33];
  CopyFieldText(title, m.game.title, sizeof(m.game.title));
  if (TrimText(title).empty() || m.game.turnLimit < 1 || m.game.turnLimit > 100 || m.game.turn != 0 ||
      m.game.started != 0 || m.game.nationInCharge != 0 || m.game.mapSize != kMapSize || m.game.level > 9) {
    *error = source + ": the map header needs a title, a turn limit of 1-100, level 0-9 and no game in progress";
    return 0;
  }
  for (int i = 0; i < kMapSourceComments; i++) {
    if (memchr(m.comments[i], 0, kMapSourceCommentSize) == nullptr) {
      *error = source + ": comment " + std::to_string(i) + " is not zero-terminated";
      return 0;
    }
  }
  // The order matters. CheckCounts indexes by site kind and owner, which the first check has
  // brought into range, and CheckReach starts from capital positions that the checks before it
  // have confirmed.
  return CheckSitesAndHexes(m, source, error) && CheckCounts(m, source, error) &&
         CheckNations(m, weapons, types, source, error) && CheckLabels(m, source, error) &&
         CheckReach(m, weapons, reach, source, error);
}

// Reads the text, sets the defaults, fills the image part by part and then checks it as a whole.
// The caller's image is assigned on success alone and is left as it was after an error.
int ConvertMapSource(const std::string& text, const std::string& source, const WeaponCatalogue& weapons,
                     const ProductionTypeSet& types, std::vector<u8>* image, std::string* error) {
  MapSourceData d;
  if (!ReadMapSections(text, source, &d, error)) return 0;
  DatagenMapImage* m = new DatagenMapImage;
  ClearMapImage(m);
  int reach = kReachByLand;
  int ok = BuildMapHeader(d, source, m, &reach, error);
  // Once ok is 0 no later step runs, so the message of the first failure is not overwritten.
  for (int n = 1; ok && n <= kNationCount; n++) ok = BuildNation(d.nations[n - 1], n, types, source, m, error);
  ok = ok && BuildGrid(d, source, m, error) && BuildSites(d, source, m, error) && BuildRoads(d, source, m, error) &&
       BuildLabels(d, source, m, error);
  if (ok) {
    // Counting needs the finished sites and must come before the check, which compares the stored
    // counts with fresh ones.
    CountMapSites(m);
    // The mask keeps the index within the sixteen entries of the class table.
    for (int i = 0; i < kHexCount; i++) m->graphics[i] = kTerrainGraphicClass[m->hexes[i].terrain & 15];
    ok = CheckMapPlayability(*m, weapons, types, reach, source, error);
  }
  if (ok) image->assign(reinterpret_cast<const u8*>(m), reinterpret_cast<const u8*>(m) + sizeof(*m));
  // Reached on success and on failure alike, as no path returns between the allocation and this
  // line.
  delete m;
  return ok;
}
