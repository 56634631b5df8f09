// production_types.cpp -- parses production_types.txt and writes product.zrp.
#include "tools/datagen/production_types.h"

#include <cstring>

#include "tools/datagen/source_text.h"

namespace {

// Turns the text sections into the fixed records of product.zrp. ParseProductionTypes walks the
// lines once; the current section number decides which record a key line fills, and list entries
// are looked up in a catalogue that must already be parsed. A key's position in kListKeys is both
// the list number in the record and the altitude its weapons must have: 0 air, 1 ground, 2 sea.
// BuildProductionFile then copies the records byte for byte. After an error the set may be partly
// filled.
const char* const kListKeys[3] = {"air", "ground", "sea"};

}  // namespace

int ParseProductionTypes(const std::string& text, const std::string& source, const WeaponCatalogue& weapons,
                         ProductionTypeSet* out, std::string* error) {
  memset(out->types, 0, sizeof(out->types));
  for (int t = 0; t < kProductionTypeSlots; t++) {
    // Weapon 0 is a real entry, so unused places must hold kNoIndex and not the zero of the memset
    // above.
    memset(out->types[t].lists, kNoIndex, sizeof(out->types[t].lists));
    out->names[t].clear();
  }
  int seen[kProductionTypeSlots] = {0};
  int current = -1;
  for (const SourceLine& line : SplitSourceLines(text)) {
    if (IsCommentOrBlank(line.text)) continue;
    std::string at = source + ":" + std::to_string(line.number) + ": ";
    std::string t = TrimText(line.text);
    if (t[0] == '[') {
      long n;
      // The size test comes first because substr(6) needs at least six characters. For "[type
      // 12]", 9 characters long, substr(6, 2) gives "12".
      if (t.size() < 8 || t.compare(0, 6, "[type ") != 0 || t.back() != ']' ||
          !ParseNumber(t.substr(6, t.size() - 7), 0, kProductionTypeSlots - 1, &n)) {
        *error = at + "expected a section [type 0] to [type 15]";
        return 0;
      }
      if (seen[n]) {
        *error = at + "type " + std::to_string(n) + " is given twice";
        return 0;
      }
      seen[n] = 1;
      current = (int)n;
      continue;
    }
    size_t eq = t.find('=');
    // current stays -1 until the first section, so a key line above it is refused here.
    if (current < 0 || eq == std::string::npos) {
      *error = at + "expected \"key = value\" inside a [type N] section";
      return 0;
    }
    std::string key = TrimText(t.substr(0, eq));
    std::string value = TrimText(t.substr(eq + 1));
    ProductionType* type = &out->types[current];
    at += "type " + std::to_string(current) + ": ";
    if (key == "name") {
      if (value.empty() || !StoreFieldText(type->name, sizeof(type->name), value)) {
        *error = at + "name: must be Shift-JIS text of 1-16 bytes";
        return 0;
      }
      out->names[current] = value;
      continue;
    }
    int list = 0;
    while (list < 3 && key != kListKeys[list]) list++;
    if (list == 3) {
      *error = at + "unknown key \"" + key + "\"";
      return 0;
    }
    // An empty value gives no entries and leaves the list as it is; a trailing comma gives an
    // empty entry, which the name lookup refuses.
    std::vector<std::string> entries = SplitText(value, ',');
    if (entries.size() > kProductionListLength) {
      *error = at + key + ": more than 20 weapons";
      return 0;
    }
    for (size_t i = 0; i < entries.size(); i++) {
      int w = FindWeaponByName(weapons, entries[i]);
      if (w < 0) {
        *error = at + key + ": no weapon \"" + entries[i] + "\" in the catalogue";
        return 0;
      }
      const WeaponRecord& r = weapons.records[w];
      if (!(r.kindFlags & kKindProducible) || r.price == 0 || r.serial == kNoIndex) {
        *error = at + key + ": weapon " + std::to_string(w) + " (" + entries[i] + ") is not producible";
        return 0;
      }
      if (r.altitude != list) {
        *error = at + key + ": weapon " + std::to_string(w) + " (" + entries[i] + ") does not belong to the " + key + " list";
        return 0;
      }
      // Indices are compared, not texts, so one weapon given once by name and once by number still
      // counts as twice.
      for (size_t k = 0; k < i; k++) {
        if (type->lists[list][k] == w) {
          *error = at + key + ": weapon " + std::to_string(w) + " (" + entries[i] + ") is listed twice";
          return 0;
        }
      }
      type->lists[list][i] = (u8)w;
    }
  }
  // All 16 sections must be present and named, but their lists may be empty.
  for (int n = 0; n < kProductionTypeSlots; n++) {
    if (!seen[n] || out->names[n].empty()) {
      *error = source + ": type " + std::to_string(n) + " is missing or has no name";
      return 0;
    }
  }
  return 1;
}

int ProductionTypeHasWeapons(const ProductionType& type) {
  for (int l = 0; l < 3; l++)
    for (int i = 0; i < kProductionListLength; i++)
      if (type.lists[l][i] != kNoIndex) return 1;
  return 0;
}

std::vector<u8> BuildProductionFile(const ProductionTypeSet& set) {
  std::vector<u8> bytes(kProductionFileBytes, 0);
  FileHeader header;
  memset(&header, 0, sizeof(header));
  // Seven letters and the terminating zero make the 8 bytes.
  memcpy(header.magic, "ZRPRDCT", 8);
  memcpy(bytes.data(), &header, sizeof(header));
  memcpy(bytes.data() + sizeof(header), set.types, sizeof(set.types));
  return bytes;
}
