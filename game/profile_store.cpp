// profile_store.cpp -- the store seam and the portable INI file reader and writer.
#include "game/profile_store.h"

#include <cstring>
#include <string>
#include <vector>

#include "support/disk_file.h"

namespace {

// Each null entry falls back by itself at the moment of the call, so a store that sets only
// readRegistryString still reads and writes files through the platform's functions. All three null
// means the platform's store throughout.
ProfileStore g_store = {nullptr, nullptr, nullptr};

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

bool SameName(const std::string& a, const char* b) {
  size_t n = strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; i++)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

std::string Trim(const std::string& s) {
  size_t begin = s.find_first_not_of(" \t\r\n");
  // Text of nothing but blanks has no first character to keep; substr would throw if it were given
  // npos as its start.
  if (begin == std::string::npos) return "";
  size_t end = s.find_last_not_of(" \t\r\n");
  return s.substr(begin, end - begin + 1);
}

// The file as lines (without their line ends); empty when it is missing or cannot be read.
// `*readable` (when given) is 0 only for a file that is there but cannot be read.
std::vector<std::string> ReadLines(const char* file, int* readable = nullptr) {
  std::vector<std::string> lines;
  if (readable) *readable = 1;
  int32_t size = GetDiskFileSize(file);
  if (size < 0 && readable && DiskFileExists(file)) *readable = 0;
  // An empty file stays readable with no lines, so a write may fill it. A negative size for a file
  // that exists has just been marked unreadable.
  if (size <= 0) return lines;
  std::string text((size_t)size, '\0');
  uint32_t got = 0;
  if (!ReadWholeFile(file, &text[0], (uint32_t)size, &got)) {
    if (readable) *readable = 0;
    return lines;
  }
  // Fewer bytes may arrive than the size promised; the zero padding left over would otherwise
  // become part of the last line.
  text.resize(got);
  size_t start = 0;
  // A final line end adds no empty line: "a\r\n" gives just "a", because start reaches the size,
  // 3. So repeated writes do not make the file grow.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// "[name]" lines give their name; other lines give false.
bool SectionName(const std::string& line, std::string* name) {
  std::string t = Trim(line);
  if (t.size() < 2 || t[0] != '[') return false;
  // Text after the first ']' is ignored and blanks inside the brackets are trimmed: "[ Main ] x"
  // gives "Main".
  size_t close = t.find(']');
  if (close == std::string::npos) return false;
  *name = Trim(t.substr(1, close - 1));
  return true;
}

// "key=value" lines give their key and value; comments and other lines give false.
bool KeyValue(const std::string& line, std::string* key, std::string* value) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == ';') return false;
  // The first '=' splits the line, so "a=b=c" gives the key "a" and the value "b=c".
  size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  *key = Trim(t.substr(0, eq));
  *value = Trim(t.substr(eq + 1));
  return true;
}

}  // namespace

// The table is copied, so the caller's struct may go away after the call; the functions it points
// to must stay valid.
void SetProfileStore(const ProfileStore* store) { g_store = store ? *store : ProfileStore{nullptr, nullptr, nullptr}; }

int ReadProfileString(const char* file, const char* section, const char* key, char* out, int size) {
  if (!out || size <= 0) return 0;
  out[0] = '\0';
  auto read = g_store.readString ? g_store.readString : GetPlatformProfileStore()->readString;
  int n = read ? read(file, section, key, out, size) : 0;
  if (n < 0) n = 0;
  // An installed store may return any number; holding it to 0..size - 1 keeps the final zero
  // inside the buffer. With size 8, a returned 12 becomes 7.
  if (n >= size) n = size - 1;
  out[n] = '\0';
  return n;
}

int WriteProfileString(const char* file, const char* section, const char* key, const char* value) {
  auto write = g_store.writeString ? g_store.writeString : GetPlatformProfileStore()->writeString;
  return write ? write(file, section, key, value) : 0;
}

int ReadRegistryString(const char* subkey, const char* name, char* out, int size) {
  if (!out || size <= 0) return 0;
  out[0] = '\0';
  auto read = g_store.readRegistryString ? g_store.readRegistryString : GetPlatformProfileStore()->readRegistryString;
  int n = read ? read(subkey, name, out, size) : 0;
  if (n < 0) n = 0;
  if (n >= size) n = size - 1;
  out[n] = '\0';
  return n;
}

int IniReadString(const char* file, const char* section, const char* key, char* out, int size) {
  if (!file || !section || !key || !out || size <= 0) return 0;
  out[0] = '\0';
  bool inSection = false;
  for (const std::string& line : ReadLines(file)) {
    std::string name, k, v;
    if (SectionName(line, &name)) {
      inSection = SameName(name, section);
      continue;
    }
    // The first matching key in file order wins, even when the section appears more than once.
    if (!inSection || !KeyValue(line, &k, &v) || !SameName(k, key)) continue;
    // Trimming came before this, so blanks inside the quotes survive. The length test keeps a
    // single quote character from counting as both ends of a pair.
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
    size_t n = v.size() < (size_t)size - 1 ? v.size() : (size_t)size - 1;
    memcpy(out, v.data(), n);
    out[n] = '\0';
    return (int)n;
  }
  return 0;
}

int IniWriteString(const char* file, const char* section, const char* key, const char* value) {
  if (!file || !section || !key || !value) return 0;
  // A file that is there but cannot be read is no empty file: writing one key would replace
  // every other setting in it.
  int readable = 1;
  std::vector<std::string> lines = ReadLines(file, &readable);
  if (!readable) return 0;
  std::string entry = std::string(key) + "=" + value;
  bool inSection = false, done = false;
  size_t lastOfSection = std::string::npos;  // the section's line or its last key: a new key goes after it
  // Stops at the first match, the same line IniReadString would find; later duplicates stay as
  // they are.
  for (size_t i = 0; i < lines.size() && !done; i++) {
    std::string name, k, v;
    if (SectionName(lines[i], &name)) {
      inSection = SameName(name, section);
      if (inSection) lastOfSection = i;
      continue;
    }
    if (!inSection || !KeyValue(lines[i], &k, &v)) continue;
    lastOfSection = i;
    if (SameName(k, key)) {
      // The whole line is replaced, so the key takes the caller's spelling and any spacing around
      // '=' is lost.
      lines[i] = entry;
      done = true;
    }
  }
  if (!done) {
    if (lastOfSection == std::string::npos) {
      // Sets the new section off with a blank line, unless the file is empty or already ends with
      // one.
      if (!lines.empty() && !Trim(lines.back()).empty()) lines.push_back("");
      lines.push_back("[" + std::string(section) + "]");
      lines.push_back(entry);
    } else {
      // Blank lines and comments do not move lastOfSection, so the key lands before them. With
      // "[A]", "x=1", "", "[B]" it is 1, and the new entry goes in at index 2, ahead of the blank
      // line.
      lines.insert(lines.begin() + (long)lastOfSection + 1, entry);
    }
  }
  std::string text;
  // Every line gets "\r\n", the last one too, so a file with bare "\n" ends is converted by its
  // first write.
  for (const std::string& line : lines) text += line + "\r\n";
  return WriteFileReplacing(file, text.data(), (uint32_t)text.size());
}
