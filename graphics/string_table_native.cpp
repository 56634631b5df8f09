// string_table_native.cpp -- the native build's string source: the STRINGTABLE blocks of the
// programs' resource scripts, read from the source tree and converted to Shift-JIS.
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "graphics/string_table.h"
#include "support/sjis_text.h"

#include "tav_build_paths.h"

namespace {

// Serves string ids from a resource script instead of a module's resources. The first lookup makes
// Table parse the script once into a static map, and each text is converted to Shift-JIS as it is
// stored. Later lookups only search that map and copy the text out. When no converter can be
// opened, the text stays in UTF-8.
std::string ToShiftJis(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == (iconv_t)-1) return utf8;
  // A CP932 character takes at most two bytes, so twice the input length is enough; the unused
  // tail is cut off after the conversion.
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* dst = &out[0];
  size_t outLeft = out.size();
  iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// Parses `ID, "text"` lines inside STRINGTABLE blocks (numeric ids only).
void ParseScript(const std::string& path, std::map<int, std::string>& table) {
  std::ifstream in(path);
  std::string line;
  bool inTable = false;
  int depth = 0;
  while (std::getline(in, line)) {
    size_t p = line.find_first_not_of(" \t\r");
    if (p == std::string::npos) continue;
    if (!inTable) {
      if (line.compare(p, 11, "STRINGTABLE") == 0) inTable = true, depth = 0;
      continue;
    }
    if (line.compare(p, 5, "BEGIN") == 0 || line[p] == '{') { depth++; continue; }
    if (line.compare(p, 3, "END") == 0 || line[p] == '}') {
      // Only the END that closes the outermost BEGIN leaves the table.
      if (--depth <= 0) inTable = false;
      continue;
    }
    char* end = nullptr;
    long id = strtol(line.c_str() + p, &end, 10);
    // No digits were read, so the line has a symbolic id or is something else, and is passed over.
    if (end == line.c_str() + p) continue;
    size_t q = line.find('"', end - line.c_str());
    if (q == std::string::npos) continue;
    std::string text;
    for (size_t i = q + 1; i < line.size(); i++) {
      char c = line[i];
      if (c == '"') {
        // A doubled quote stands for one quote; a single one ends the text.
        if (i + 1 < line.size() && line[i + 1] == '"') { text += '"'; i++; continue; }
        break;
      }
      // Escapes are resolved while the text is still UTF-8. In Shift-JIS the second byte of a
      // character can equal the backslash.
      if (c == '\\' && i + 1 < line.size()) {
        char e = line[++i];
        text += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
        continue;
      }
      text += c;
    }
    // An id that appears twice keeps its later text.
    table[(int)id] = ToShiftJis(text);
  }
}

const std::map<int, std::string>& Table() {
  static std::map<int, std::string> table;
  static bool loaded = false;
  if (!loaded) {
    // Set before parsing, so a script that cannot be opened leaves an empty table and is not tried
    // again.
    loaded = true;
    const char* dir = getenv("TAV_SOURCE_DIR");
    std::string root = dir && *dir ? dir : TAV_SOURCE_DIR;
    // The program's own texts: its build variant names the script.
    ParseScript(root + "/" + kStringTableScript, table);
  }
  return table;
}

}  // namespace

int PlatformLoadString(int id, char* buffer, int size) {
  const auto& table = Table();
  auto it = table.find(id);
  if (it == table.end() || size <= 0) return 0;
  SjisCopy(buffer, (size_t)size, it->second.c_str());
  return (int)strlen(buffer);
}
