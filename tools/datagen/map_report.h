// map_report.h -- tavdatagen's look into a map: loads a map file (".ozm") with the game's own
// loader, or the map image of an editor's working map (".tmt"), and lists what the map holds
// (name, nations, sites, terrain, roads), so scripts can check a map that the editor wrote.
#pragma once

#include <string>

// Loads the map at `path` into the game tables (which the caller has allocated): a map file
// through LoadMapFileIntoTables, a working map ("ZRTMPMP") by its image's first 41,870 bytes
// through the same checks. Returns 1 and the report, or 0 with a message naming the file and why
// it was refused.
int ReadMapReport(const std::string& path, std::string* report, std::string* error);

// The report of the tables, one fact a line (texts are the map's own Shift-JIS bytes):
//   map "<name>" limit <turns> typechange <0/1> level <n> fog <0/1>
//   nation <n> controller <c> funds <f> type <t> alliance <bits> name "<name>"
//   site <row> kind <k> owner <o> at <x>,<y> victory <0/1> shown <0/1> name "<name>"
//   label <index> at <x>,<y> shown <0/1> name "<text>"   (each place label standing on a hex)
//   terrain <code> <hexes>        (each code 0-15 that some hex has)
//   roads <hexes with a road>
//   road <x>,<y> bits <road bits> terrain <code>   (each hex with a road)
std::string FormatMapReport();
