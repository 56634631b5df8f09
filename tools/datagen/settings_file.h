// settings_file.h -- the ready-to-run settings file "ovwin.ini" and the base folder's layout.
#pragma once

#include <string>

// The base folder as the game sees it, with a trailing backslash: a Windows path ("C:\x" or
// "C:/x") is kept with backslashes; an absolute POSIX path becomes its Wine drive Z: form
// ("/a/b" -> "Z:\a\b\"). Returns 1, or 0 when the folder is relative or too long for the
// settings record's 259-byte folder fields once a sub-folder and a file name are added.
int MakeBaseFolderPath(const std::string& outFolder, std::string* base, std::string* error);

// The text of ovwin.ini (CR LF line ends): section "DI dar Udizuza" with the version, the base
// folder in "CDROMDrive", the weapon photographs' folder "real\" in "WeaponPath" and every switch
// at its default.
std::string BuildSettingsText(const std::string& baseFolder);

// The sub-folders of the base folder (and the program folder's "save") that the game uses.
extern const char* const kBaseSubFolders[];
