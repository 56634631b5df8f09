// dialog_runner_native.cpp -- the native build shows no dialogs: no platform runner.
#include "dialogs/dialog_runner.h"

const DialogRunner* GetPlatformDialogRunner() { return nullptr; }
