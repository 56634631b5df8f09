// map_source.h -- the readable map sources (data/maps/*.txt: a small header and a hex grid in
// characters) into map files (".ozm", 41,870 bytes), and the checks that keep a map playable.
//
// A source has sections, each opened by a line in brackets; '#' begins a comment line:
//   [map]        title, turns (1-100), level (0-9), fog (on/off), types (on/off: the players
//                may choose a production type), reach (land: every capital reaches every other
//                over land; transport: no enemy capital can be reached over land, and each
//                nation has an air base and a naval base on its own land, all on one sea),
//                comment (each line adds a line)
//   [nation N]   N 1-4: name, player (human/computer/none), think (normal/hard), funds,
//                allies (nation numbers), type (production type 0-15; its lists become the
//                nation's producible weapons), comment
//   [sites]      one site per line: "x,y owner name" (owner 1-4, 5 neutral), "victory" after
//                the name marks a victory-condition site; its kind is the grid's character
//   [labels]     one place label per line: "x,y name"
//   [roads]      one road per line: waypoints "x,y x,y ..."; the road runs in hex lines from
//                waypoint to waypoint and gets its road bits on both ends of every step
//   [grid]       48 lines of 48 cells (blanks between cells and a leading row number are
//                ignored): . plain, : desert, , wasteland, f forest, h hill, ^ mountain,
//                r river, ~ sea, - shallows, C capital, c city, A air base, B army base,
//                N naval base
#pragma once

#include <string>
#include <vector>

#include "game/game_records.h"
#include "tools/datagen/production_types.h"
#include "tools/datagen/weapon_catalogue.h"

enum {
  kMapSourceImageSize = 41870,
  kMapSourceComments = 5,
  kMapSourceCommentSize = 512,
  kMapSourceVersion = 100,
};

#pragma pack(push, 1)
// The game's map file image, section by section.
struct DatagenMapImage {
  FileHeader header;                              // "ZRMAP20", kind 0, byte 9 = 0, version 100
  char comments[kMapSourceComments][kMapSourceCommentSize];  // 0 the map's, 1-4 one per nation
  GameHeader game;
  SiteRecord sites[kSiteCount];
  NationRecord nations[kNationCount];
  HexCell hexes[kHexCount];                       // index y * 48 + x
  u8 graphics[kHexCount];                         // the graphic layer: terrain class per hex
  PlaceLabel labels[kGamePlaceLabelCount];
};
#pragma pack(pop)
static_assert(sizeof(DatagenMapImage) == kMapSourceImageSize, "map image size");
static_assert(offsetof(DatagenMapImage, game) == 2576 && offsetof(DatagenMapImage, sites) == 2662 &&
                  offsetof(DatagenMapImage, nations) == 15462 && offsetof(DatagenMapImage, hexes) == 15942 &&
                  offsetof(DatagenMapImage, graphics) == 29766 && offsetof(DatagenMapImage, labels) == 32070,
              "map image sections");

// How the capitals must reach each other (the source's "reach").
enum MapReach { kReachByLand = 0, kReachByTransport = 1 };

// Converts one map source (`source` names it in messages) into a map image and checks it
// (CheckMapPlayability). Returns 1, or 0 with a message naming the file and line or hex.
int ConvertMapSource(const std::string& text, const std::string& source, const WeaponCatalogue& weapons,
                     const ProductionTypeSet& types, std::vector<u8>* image, std::string* error);

// The playability checks of a map image: terrain, sites and their hexes, counts and capital
// positions, nations, alliances, weapon lists, roads, naval bases, labels and the reach rule.
// Returns 1, or 0 with a message (prefixed by `source`).
int CheckMapPlayability(const DatagenMapImage& map, const WeaponCatalogue& weapons, const ProductionTypeSet& types,
                  int reach, const std::string& source, std::string* error);

// Marks in `reached` (2,304 cells) every hex a weapon can reach from (x, y) over any number of
// turns, by the movement rules' entry costs (roads, rivers, shallows, impassable terrain).
void FloodReachableHexes(const DatagenMapImage& map, const WeaponRecord& mover, int x, int y, std::vector<u8>* reached);
