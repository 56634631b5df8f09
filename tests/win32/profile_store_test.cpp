// The Windows settings store: private-profile files agree with the portable INI code, and the
// registry's install folder is the fallback for the base folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "game/game_tables.h"
#include "game/profile_store.h"
#include "game/settings.h"
#include "graphics/program_folder.h"

namespace {

std::string TempFolderPath() {
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  std::string folder = std::string(dir) + "tav_profile_test\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

TEST(ProfileStoreWin32, PrivateProfilesAgreeWithThePortableIni) {
  std::string file = TempFolderPath() + "agree.ini";
  DeleteFileA(file.c_str());
  const ProfileStore* store = GetPlatformProfileStore();
  ASSERT_EQ(IniWriteString(file.c_str(), "DI dar Udizuza", "CDROMDrive", "C:\\data\\"), 1);
  char out[64];
  EXPECT_EQ(store->readString(file.c_str(), "di dar udizuza", "cdromdrive", out, sizeof out), 8);
  EXPECT_STREQ(out, "C:\\data\\");
  EXPECT_EQ(store->readString(file.c_str(), "DI dar Udizuza", "Missing", out, sizeof out), 0);
  ASSERT_EQ(store->writeString(file.c_str(), "DI dar Udizuza", "MusicSw", "0"), 1);
  EXPECT_EQ(IniReadString(file.c_str(), "DI DAR UDIZUZA", "musicsw", out, sizeof out), 1);
  EXPECT_STREQ(out, "0");
  EXPECT_EQ(store->readRegistryString("Software\\tavrin-no-such-key", "OVTPATH", out, sizeof out), 0);
  DeleteFileA(file.c_str());
}

TEST(ProfileStoreWin32, RegistryInstallFolderIsTheBaseFallback) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kInstallRegistryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  const char value[] = "C:\\inst";
  ASSERT_EQ(RegSetValueExA(key, kInstallRegistryValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value),
            ERROR_SUCCESS);
  ASSERT_EQ(AllocGameData(), 1);
  std::string previous = GetProgramFolder();
  std::string folder = TempFolderPath();
  DeleteFileA((folder + "ovwin.ini").c_str());
  SetProgramFolder(folder.c_str());
  EXPECT_EQ(ReadSettings(), 1);
  EXPECT_STREQ(GetSettings()->baseFolder, "C:\\inst\\");
  EXPECT_STREQ(GetFolderPath(kFolderZr, nullptr), "C:\\inst\\run\\");
  EXPECT_EQ(WriteSettings(), 1);  // creates the file, which now names the base folder
  char out[64];
  GetPrivateProfileStringA("DI dar Udizuza", "CDROMDrive", "", out, sizeof out, (folder + "ovwin.ini").c_str());
  EXPECT_STREQ(out, "C:\\inst\\");
  RegDeleteValueA(key, kInstallRegistryValue);
  RegCloseKey(key);
  DeleteFileA((folder + "ovwin.ini").c_str());
  SetProgramFolder(previous.c_str());
  FreeGameData();
}

}  // namespace
