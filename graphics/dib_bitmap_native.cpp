// dib_bitmap_native.cpp -- native stand-ins for DIB sections, the system palette and the
// program's bitmap resources.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"
#include "graphics/dib_bitmap_native.h"
#include "support/native_paths.h"

#include "tav_build_paths.h"

namespace {

// Finds bitmap resources by name in two steps. The first call of Store scans the resource scripts
// once into a map from name to picture file; a file's bytes are read only when
// PlatformFindBitmapResource first asks for them, and are then kept. Bytes set through
// SetNativeBitmapResource go into the same byte map, which is searched first, so they take the
// place of a script's file. Pixel stores are plain zeroed heap blocks whose handle is the bits
// pointer itself.
std::string UpperName(const char* name) {
  std::string s = name;
  // The cast keeps bytes above 127 from reaching toupper as negative values, for which its
  // behaviour is undefined.
  for (char& c : s) c = (char)toupper((unsigned char)c);
  return s;
}

std::string SourceRoot() {
  const char* dir = getenv("TAV_SOURCE_DIR");
  // A variable that is set but empty counts as unset, so the path built into the program is used.
  return dir && *dir ? dir : TAV_SOURCE_DIR;
}

int ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(ResolveNativePath(path.c_str()), std::ios::binary);
  if (!in) return 0;
  std::stringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return 1;
}

// Name -> file of the BITMAP lines of one resource script.
void ParseBitmapLines(const std::string& script, std::map<std::string, std::string>& files) {
  std::ifstream in(script);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, kind;
    // The kind must be written in capitals. The last test drops lines commented out without a
    // space, such as //NAME BITMAP "a.bmp".
    if (!(words >> name >> kind) || kind != "BITMAP" || name.compare(0, 2, "//") == 0) continue;
    size_t q1 = line.find('"');
    size_t q2 = q1 == std::string::npos ? q1 : line.find('"', q1 + 1);
    if (q2 == std::string::npos) continue;
    std::string file = line.substr(q1 + 1, q2 - q1 - 1);
    for (char& c : file) if (c == '\\') c = '/';
    // Erases one slash of a pair until no pair is left: a\\b has become a//b above and ends as
    // a/b.
    for (size_t at; (at = file.find("//")) != std::string::npos;) file.erase(at, 1);  // "a\\b" in a script
    if (file.empty()) continue;
    if (file[0] != '/') {
      // Relative names are found beside the script first, then on the include path.
      std::string beside = std::filesystem::path(script).parent_path().string() + "/" + file;
      // If nothing lies beside the script the name stays relative, and PlatformFindBitmapResource
      // tries its folders later.
      if (std::filesystem::exists(beside)) file = beside;
    }
    // Going through atoi drops leading zeros, so 0012 and 12 both give the key "#12", the form the
    // lookups build too.
    std::string key = isdigit((unsigned char)name[0]) ? "#" + std::to_string(atoi(name.c_str())) : UpperName(name.c_str());
    // emplace keeps an existing entry, so the first script that defines a name wins.
    files.emplace(key, file);
  }
}

struct ResourceStore {
  std::map<std::string, std::string> files;  // from the scripts
  std::map<std::string, std::string> bytes;  // loaded or set by tests
  bool scanned = false;
};

ResourceStore& Store() {
  static ResourceStore store;
  if (!store.scanned) {
    // Set before the scan, so a scan that finds no scripts is not repeated either.
    store.scanned = true;
    // The game's scripts (tavrin*.rc in resources/ and the generated build/art/), in name order.
    std::vector<std::string> scripts;
    for (const char* folder : {"/resources", "/build/art"}) {
      std::error_code ec;
      // With ec a missing folder gives an empty loop instead of an exception.
      for (const auto& entry : std::filesystem::directory_iterator(SourceRoot() + folder, ec)) {
        std::string file = entry.path().filename().string();
        if (file.compare(0, 6, "tavrin") == 0 && file.size() > 3 && file.compare(file.size() - 3, 3, ".rc") == 0) {
          scripts.push_back(entry.path().string());
        }
      }
    }
    // Directory order is unspecified, so sorting makes the winner of a duplicate name repeatable.
    // Whole paths are compared, which puts build/art before resources.
    std::sort(scripts.begin(), scripts.end());
    for (const std::string& script : scripts) ParseBitmapLines(script, store.files);
  }
  return store;
}

}  // namespace

void SetNativeBitmapResource(const char* name, const std::string& bytes) {
  ResourceStore& store = Store();
  std::string key = name[0] == '#' ? "#" + std::to_string(atoi(name + 1)) : UpperName(name);
  if (bytes.empty()) {
    // Both maps must lose the key; otherwise the next lookup would load the script's file again.
    store.bytes.erase(key);
    store.files.erase(key);
  } else {
    store.bytes[key] = bytes;
  }
}

int PlatformFindBitmapResource(const char* name, const uint8_t** data, size_t* size) {
  if (!name || !*name) return 0;
  ResourceStore& store = Store();
  std::string key = name[0] == '#' ? "#" + std::to_string(atoi(name + 1)) : UpperName(name);
  auto it = store.bytes.find(key);
  if (it == store.bytes.end()) {
    auto file = store.files.find(key);
    if (file == store.files.end()) return 0;
    std::string root = SourceRoot(), bytes;
    const std::string& name = file->second;
    // An absolute name is tried as it stands first, then each name under the source root,
    // resources and build/art; the first readable file wins.
    if (!(name[0] == '/' && ReadFile(name, bytes)) && !ReadFile(root + "/" + name, bytes) &&
        !ReadFile(root + "/resources/" + name, bytes) && !ReadFile(root + "/build/art/" + name, bytes)) {
      return 0;
    }
    // A resource holds the packed DIB without the file header.
    if (bytes.size() >= sizeof(BmpFileHeader) && bytes[0] == 'B' && bytes[1] == 'M') bytes.erase(0, sizeof(BmpFileHeader));
    // Map nodes do not move when others are added, so the pointer given out below survives later
    // loads.
    it = store.bytes.emplace(key, bytes).first;
  }
  *data = reinterpret_cast<const uint8_t*>(it->second.data());
  *size = it->second.size();
  return 1;
}

void* PlatformCreateDibSurface(WindowRef, const DibInfo* info, uint8_t** bits) {
  *bits = nullptr;
  uint32_t size = GetDibImageSize(info->header.width, info->header.height, info->header.bitCount);
  if (size == 0) return nullptr;
  *bits = static_cast<uint8_t*>(calloc(1, size));
  // A failed calloc gives null for both the handle and the bits.
  return *bits;
}

void PlatformDeleteDibSurface(void*, uint8_t* bits) { free(bits); }

int PlatformGetSystemPaletteColors(WindowRef, DibColor*) { return 0; }

void* DibBitmap::CreatePalette() const { return nullptr; }
