// native_paths.h -- native build only: Windows-style paths on a case-sensitive file system.
//
// The programs name their files with backslashes and in any letter case ("WEAPON.PRM" may be
// "weapon.prm" on disk); Windows matches names case-insensitively, so the native stand-ins do
// the same: separators become '/', and each path element is matched without regard to case
// when the exact name does not exist.
#pragma once

#include <string>

std::string ResolveNativePath(const char* path);
