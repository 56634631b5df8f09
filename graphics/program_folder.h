// program_folder.h -- the program folder: where the parameter files, the settings file, the
// music and the temporary files live.
//
// The Win32 start-up stores the folder of the program file once (InitProgramFolder); native
// tests set any folder. Portable, so the core's loaders can name their files.
#pragma once

enum { kProgramFolderSize = 260 };  // with the trailing backslash and the zero

// Stores `folder` as the program folder, adding a trailing backslash when it ends in neither
// '\' nor '/' (and is not empty); null clears it. Returns 1; returns 0 and keeps the previous
// folder when the folder would not fit in kProgramFolderSize bytes.
int SetProgramFolder(const char* folder);

// The program folder with its trailing backslash; "" until set (the working folder).
const char* GetProgramFolder();
