// parameter_files.cpp -- loading the parameter files and reading and writing "product.zrp".
#include "game/parameter_files.h"

#include <cstring>
#include <string>
#include <vector>

#include "display/error_box.h"
#include "game/game_tables.h"
#include "graphics/program_folder.h"
#include "support/disk_file.h"

const char kWeaponFileName[] = "WEAPON.PRM";
const char kThinkCommandFileName[] = "THINKCMD.PRM";
const char kProductFileName[] = "product.zrp";

namespace {

std::string ProgramFile(const char* name) { return std::string(GetProgramFolder()) + name; }

// Reads at most `size` bytes from `offset` of the file into `buffer`; a short file fills what
// it has. 1, or 0 when the file cannot be opened or read.
int ReadFilePart(const std::string& path, int32_t offset, void* buffer, uint32_t size) {
  DiskFile file;
  if (!file.OpenDiskFileWithMode(path.c_str(), kDiskModeReadExisting, nullptr)) return 0;
  if (file.SeekDiskFile(offset, 0) < 0) return 0;
  return file.ReadDiskFile(buffer, size) >= 0;
}

int WeaponError() {
  ShowMessageBox(nullptr, "Weapon Error", "ERROR", kMbOk);
  return 0;
}

}  // namespace

int LoadProductionTypes() { return ReadProductExp(nullptr, GetProductionTypeTable()); }

int LoadParameterFiles() {
  if (!LoadProductionTypes()) return WeaponError();
  WeaponRecord* weapons = LockWeaponTable();
  // The header goes to its own buffer: a file shorter than it never leaves header bytes in
  // the first weapon.
  std::string weaponFile = ProgramFile(kWeaponFileName);
  int ok = ReadFilePart(weaponFile, 16, weapons, sizeof(WeaponRecord) * kWeaponCount);
  UnlockWeaponTable();
  if (!ok) return WeaponError();
  if (!ReadFilePart(ProgramFile(kThinkCommandFileName), 0, GetThinkCommandTable(), kThinkCommandFileSize))
    return WeaponError();
  SetTerrainTable(GetConstantTerrainTable());
  return 1;
}

int ReadProductExp(WindowRef owner, ProductionType* buffer) {
  (void)owner;
  if (!buffer) return 0;
  std::string path = ProgramFile(kProductFileName);
  DiskFile file;
  if (!file.OpenDiskFileWithMode(path.c_str(), kDiskModeReadExisting, nullptr)) {
    ShowErrorMessage(kProductFileName, 101);
    return 0;
  }
  const int32_t got = file.SeekDiskFile(16, 0) < 0 ? -1 : file.ReadDiskFile(buffer, kProductTableBytes);
  file.CloseDiskFile();
  if (got < 0) {
    ShowErrorMessage(kProductFileName, 102);
    return 0;
  }
  if (got < kProductTableBytes) {
    // What arrived is kept; the rest holds no weapon (weapon 0 would be offered in every list).
    u8* bytes = reinterpret_cast<u8*>(buffer);
    for (int i = got; i < kProductTableBytes; i++) bytes[i] = i % (int)sizeof(ProductionType) < 16 ? 0 : kNoIndex;
    ShowErrorMessage(kProductFileName, kProductShortFileError);
  }
  return 1;
}

int WriteProductExp(WindowRef owner, const ProductionType* buffer) {
  (void)owner;
  if (!buffer) return 0;
  std::string path = ProgramFile(kProductFileName);
  int32_t length = GetDiskFileSize(path.c_str());
  if (length < 0) {  // the game never creates the file
    ShowErrorMessage(kProductFileName, 101);
    return 0;
  }
  std::vector<u8> whole((size_t)(length < kProductFileSize ? kProductFileSize : length), 0);
  uint32_t got = 0;
  if (!ReadWholeFile(path.c_str(), whole.data(), (uint32_t)length, &got)) {
    ShowErrorMessage(kProductFileName, 101);
    return 0;
  }
  memcpy(whole.data() + 16, buffer, kProductTableBytes);
  if (!WriteFileReplacing(path.c_str(), whole.data(), (uint32_t)whole.size())) {
    ShowErrorMessage(kProductFileName, 103);
    return 0;
  }
  return 1;
}
