// version_info.h -- reads one string of a program file's version-information resource (the
// game session builds its version tag from "FileVersion").
//
// The block is the resource as the file holds it (VS_VERSIONINFO: nodes of length, value
// length, type, a UTF-16 key, the value and the child nodes, each aligned to 4 bytes). Reading
// the block from a file is platform work (version_info_win32.cpp; the native build has no
// version resources and reads none); finding a value in it is portable and checked against
// the block's bounds, so a damaged block gives null, never an overrun. Values are returned as
// single-byte text: ASCII characters as they are, any other character as '?'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class VersionInfo {
 public:
  // ConstructVersionInfo: language index 1 ("041104b0") and the version block of the file at
  // `path`, or of the running program when `path` is null. A file without a block gives an
  // object whose queries return null.
  explicit VersionInfo(const char* path);
  // DeleteVersionInfo / DestroyVersionInfo: frees the block and the last value copy.
  virtual ~VersionInfo();

  // The value of string `keyIndex` (1-12, "Comments" to "SpecialBuild"; 4 is "FileVersion") of
  // the selected language: "\StringFileInfo\" + language + "\" + key. Null when not found.
  const char* GetVersionString(int keyIndex);
  // The text value at a query path (case-insensitive, '\' separated). Null when there is no
  // block or no such value; otherwise a new copy owned by the object, which frees the previous
  // copy (so two queries give two separate copies, the first freed by the second).
  const char* QueryVersionValue(const char* path);

  // Adopts `size` bytes as the version block (the file readers and the tests use it).
  void SetVersionBlock(const void* block, size_t size);
  bool HasVersionBlock() const { return !block_.empty(); }
  const char* GetLanguageText() const { return languageText_; }

 private:
  void InitVersionInfo();
  void SelectVersionLanguage(int index);
  void ApplyVersionLanguage();
  void SetVersionLanguageText(const char* text);
  void ReadVersionBlock(const char* path);  // platform file reading

  int languageIndex_ = 0;
  char languageText_[16] = {};
  std::vector<uint8_t> block_;
  std::unique_ptr<char[]> lastValue_;
};

// The language table: 0 "", 1 "041104b0", 2 "040904E4".
const char* GetVersionLanguageCode(int index);
// The key table: 0 "", 1-12 the standard string names; null outside 0-12.
const char* GetVersionKeyName(int index);

// Reads the raw version block of the file at `path` (null: the running program) into `out`.
// Returns 1, or 0 when the file has none. One implementation per platform.
int ReadFileVersionBlock(const char* path, std::vector<uint8_t>* out);
