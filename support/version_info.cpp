// version_info.cpp -- the version reader object and the portable search of a version block.
#include "support/version_info.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const kLanguageTable[3] = {"", "041104b0", "040904E4"};
const char* const kKeyTable[13] = {
    "",           "Comments",     "CompanyName",      "FileDescription", "FileVersion",
    "InternalName", "LegalCopyright", "LegalTrademarks", "OriginalFilename", "PrivateBuild",
    "ProductName",  "ProductVersion", "SpecialBuild",
};

enum { kNodeHeader = 6 };

uint16_t ReadWord(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
size_t Align4(size_t offset) { return (offset + 3) & ~(size_t)3; }
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// One node of the block: [begin, end) and where its value and children start.
struct Node {
  size_t begin, end;
  size_t value, valueBytes;  // value offset and size in bytes
  size_t children;           // offset of the first child
  size_t key;                // offset of the UTF-16 key
  size_t keyChars;           // characters of the key without its terminator
};

// Reads the node at `offset` inside [offset, limit). Returns false when it does not fit.
bool ReadNode(const std::vector<uint8_t>& b, size_t offset, size_t limit, Node* n) {
  if (offset + kNodeHeader > limit) return false;
  size_t length = ReadWord(&b[offset]);
  size_t valueLength = ReadWord(&b[offset + 2]);
  int type = ReadWord(&b[offset + 4]);
  if (length < kNodeHeader || offset + length > limit) return false;
  n->begin = offset;
  n->end = offset + length;
  n->key = offset + kNodeHeader;
  size_t p = n->key;
  while (p + 2 <= n->end && ReadWord(&b[p]) != 0) p += 2;
  if (p + 2 > n->end) return false;  // key without terminator
  n->keyChars = (p - n->key) / 2;
  n->value = Align4(p + 2);
  n->valueBytes = type == 1 ? valueLength * 2 : valueLength;
  if (n->value > n->end) n->value = n->end;
  if (n->value + n->valueBytes > n->end) n->valueBytes = n->end - n->value;
  n->children = Align4(n->value + n->valueBytes);
  return true;
}

// Whether the node's key equals `name` (length `len`), ASCII case-insensitively.
bool KeyMatches(const std::vector<uint8_t>& b, const Node& n, const char* name, size_t len) {
  if (n.keyChars != len) return false;
  for (size_t i = 0; i < len; ++i) {
    uint16_t c = ReadWord(&b[n.key + 2 * i]);
    if (c >= 0x80 || LowerAscii((char)c) != LowerAscii(name[i])) return false;
  }
  return true;
}

}  // namespace

const char* GetVersionLanguageCode(int index) { return index >= 0 && index < 3 ? kLanguageTable[index] : ""; }
const char* GetVersionKeyName(int index) { return index >= 0 && index <= 12 ? kKeyTable[index] : nullptr; }

VersionInfo::VersionInfo(const char* path) {
  InitVersionInfo();
  SelectVersionLanguage(1);
  ReadVersionBlock(path);
}

VersionInfo::~VersionInfo() = default;

void VersionInfo::InitVersionInfo() {
  block_.clear();
  lastValue_.reset();
}

void VersionInfo::SelectVersionLanguage(int index) {
  languageIndex_ = index;
  ApplyVersionLanguage();
}

void VersionInfo::ApplyVersionLanguage() { SetVersionLanguageText(GetVersionLanguageCode(languageIndex_)); }

void VersionInfo::SetVersionLanguageText(const char* text) {
  strncpy(languageText_, text, sizeof languageText_ - 1);
  languageText_[sizeof languageText_ - 1] = 0;
}

void VersionInfo::ReadVersionBlock(const char* path) {
  std::vector<uint8_t> block;
  if (ReadFileVersionBlock(path, &block)) block_.swap(block);
}

void VersionInfo::SetVersionBlock(const void* block, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(block);
  block_.assign(bytes, bytes + size);
}

const char* VersionInfo::GetVersionString(int keyIndex) {
  const char* key = GetVersionKeyName(keyIndex);
  if (!key) return nullptr;
  char path[64];
  snprintf(path, sizeof path, "\\StringFileInfo\\%s\\%s", languageText_, key);
  return QueryVersionValue(path);
}

const char* VersionInfo::QueryVersionValue(const char* path) {
  if (block_.empty() || !path) return nullptr;
  Node node;
  if (!ReadNode(block_, 0, block_.size(), &node)) return nullptr;
  const char* p = path;
  while (*p == '\\') ++p;
  while (*p) {
    const char* end = strchr(p, '\\');
    size_t len = end ? (size_t)(end - p) : strlen(p);
    Node child;
    bool found = false;
    for (size_t at = node.children; at < node.end; at = Align4(child.end)) {
      if (!ReadNode(block_, at, node.end, &child)) break;
      if (KeyMatches(block_, child, p, len)) {
        found = true;
        break;
      }
    }
    if (!found) return nullptr;
    node = child;
    p += len;
    while (*p == '\\') ++p;
  }
  // The text value: UTF-16 up to its terminator or the value's end.
  size_t chars = node.valueBytes / 2;
  std::unique_ptr<char[]> copy(new char[chars + 1]);
  size_t n = 0;
  for (; n < chars; ++n) {
    uint16_t c = ReadWord(&block_[node.value + 2 * n]);
    if (c == 0) break;
    copy[n] = c < 0x80 ? (char)c : '?';
  }
  copy[n] = 0;
  lastValue_.swap(copy);  // the previous copy is freed here
  return lastValue_.get();
}
