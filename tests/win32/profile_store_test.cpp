// The Windows settings store: private-profile files agree with the portable INI code, a
// read-only file is written by neither, and the registry's install folder is the fallback for
// the base folder (the registry put back as it was, however the test ends).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A settings file made read-only is left byte for byte by both writers: the system's private
// profile (which Wine would rewrite in place) and the portable one.
TEST(ProfileStoreWin32, AReadOnlyFileIsLeftAlone) {
  std::string file = TempFolderPath() + "locked.ini";
  SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(file.c_str());
  ASSERT_EQ(IniWriteString(file.c_str(), "DI dar Udizuza", "MusicSw", "0"), 1);
  ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
  const ProfileStore* store = GetPlatformProfileStore();
  EXPECT_EQ(store->writeString(file.c_str(), "DI dar Udizuza", "MusicSw", "1"), 0);
  EXPECT_EQ(IniWriteString(file.c_str(), "DI dar Udizuza", "MusicSw", "1"), 0);
  char out[16];
  EXPECT_EQ(store->readString(file.c_str(), "DI dar Udizuza", "MusicSw", out, sizeof out), 1);
  EXPECT_STREQ(out, "0");
  EXPECT_NE(GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(store->writeString(file.c_str(), "DI dar Udizuza", "MusicSw", "1"), 1);
  DeleteFileA(file.c_str());
}

// The install folder's registry value as the test found it, put back however the test ends: a
// value the prefix did not have is deleted, and so are the keys of its path the test created.
class InstallValueGuard {
 public:
  InstallValueGuard() {
    const std::string path = kInstallRegistryKey;
    for (size_t end = path.find('\\'); ; end = path.find('\\', end + 1)) {
      const std::string key = path.substr(0, end);
      if (!KeyExists(key)) missingKeys_.push_back(key);  // shortest first
      if (end == std::string::npos) break;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kInstallRegistryKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
      DWORD size = sizeof old_;
      hadValue_ = RegQueryValueExA(key, kInstallRegistryValue, nullptr, &oldType_, old_, &size) == ERROR_SUCCESS;
      oldSize_ = size;
      RegCloseKey(key);
    }
  }
  ~InstallValueGuard() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kInstallRegistryKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
      if (hadValue_)
        RegSetValueExA(key, kInstallRegistryValue, 0, oldType_, old_, oldSize_);
      else
        RegDeleteValueA(key, kInstallRegistryValue);
      RegCloseKey(key);
    }
    for (size_t i = missingKeys_.size(); i-- > 0;) RegDeleteKeyA(HKEY_LOCAL_MACHINE, missingKeys_[i].c_str());
  }

 private:
  static bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  std::vector<std::string> missingKeys_;
  bool hadValue_ = false;
  DWORD oldType_ = 0, oldSize_ = 0;
  BYTE old_[1024] = {};
};

class ProfileStoreRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = GetProgramFolder();
    folder_ = TempFolderPath();
    DeleteFileA((folder_ + "ovwin.ini").c_str());
  }
  void TearDown() override {
    DeleteFileA((folder_ + "ovwin.ini").c_str());
    SetProgramFolder(previous_.c_str());
    FreeGameData();
  }
  InstallValueGuard guard_;  // made before SetUp, undone after TearDown
  std::string previous_, folder_;
};

TEST_F(ProfileStoreRegistry, RegistryInstallFolderIsTheBaseFallback) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kInstallRegistryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  const char value[] = "C:\\inst";
  const LONG set =
      RegSetValueExA(key, kInstallRegistryValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
  RegCloseKey(key);
  ASSERT_EQ(set, ERROR_SUCCESS);
  ASSERT_EQ(AllocGameData(), 1);
  SetProgramFolder(folder_.c_str());
  EXPECT_EQ(ReadSettings(), 1);
  EXPECT_STREQ(GetSettings()->baseFolder, "C:\\inst\\");
  EXPECT_STREQ(GetFolderPath(kFolderZr, nullptr), "C:\\inst\\run\\");
  EXPECT_EQ(WriteSettings(), 1);  // creates the file, which now names the base folder
  char out[64];
  GetPrivateProfileStringA("DI dar Udizuza", "CDROMDrive", "", out, sizeof out, (folder_ + "ovwin.ini").c_str());
  EXPECT_STREQ(out, "C:\\inst\\");
}

}  // namespace
