// settings_file.h -- the ready-to-run settings file "ovwin.ini" and the base folder's layout.
#pragma once

#include <string>

// The text of ovwin.ini (CR LF line ends): section "DI dar Udizuza" with the version, the weapon
// photographs' folder "real\" in "WeaponPath" (for the editor) and every switch at its default.
// It names no base folder ("CDROMDrive"): the game then takes its own program folder, so the
// ready-to-run folder works wherever it is copied.
std::string BuildSettingsText();

// The sub-folders of the base folder (and the program folder's "save") that the game uses.
extern const char* const kBaseSubFolders[];
