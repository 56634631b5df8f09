// dialog_runner.cpp -- forwarding to the dialog runner: the installed one, else the platform's.
#include "dialogs/dialog_runner.h"

#include "support/seeded_random.h"

namespace {

// Each forwarder asks Runner() for the current table and calls the matching entry if it is set, so
// callers need not know which build they run in. The table is chosen again at each call, so
// SetDialogRunner takes effect at once.
const DialogRunner* g_installed = nullptr;

const DialogRunner& Runner() {
  static const DialogRunner kNone = {};
  // An installed table replaces the platform's as a whole: an entry left null in it does not fall
  // back to the platform's.
  if (g_installed) return *g_installed;
  const DialogRunner* platform = GetPlatformDialogRunner();
  return platform ? *platform : kNone;
}

}  // namespace

// Only the pointer is kept, so the table must outlive its installation.
void SetDialogRunner(const DialogRunner* runner) { g_installed = runner; }

int RunFileDialog(WindowRef owner, const FileDialogRequest* request, char* path, int size) {
  if (path && size > 0) path[0] = 0;
  if (!request || !path || size <= 0 || !Runner().runFileDialog) return 0;
  int result = Runner().runFileDialog(owner, request, path, size);
  path[size - 1] = 0;
  // A result of 1 with an empty path counts as cancelled.
  return result == 1 && path[0] ? 1 : 0;
}

void* GetMapPreviewHook() { return Runner().mapPreviewHook ? Runner().mapPreviewHook() : nullptr; }

// An answer of -1 passes through unchanged, so a nonzero result does not by itself mean OK.
int RunConditionsDialog(WindowRef owner, int mode) {
  return Runner().runConditionsDialog ? Runner().runConditionsDialog(owner, mode) : 0;
}

int RunConfirmDialog(WindowRef owner, int which) {
  return Runner().runConfirmDialog ? Runner().runConfirmDialog(owner, which) : 0;
}

void RunnerCloseGame() {
  if (Runner().closeGame) Runner().closeGame();
}
void RunnerResetToLocalGame() {
  if (Runner().resetToLocalGame) Runner().resetToLocalGame();
}
void RunnerSetWaitCursor(int on) {
  if (Runner().setWaitCursor) Runner().setWaitCursor(on);
}
int RunnerRenderMapPictures(WindowRef window, const char* path) {
  return Runner().renderMapPictures ? Runner().renderMapPictures(window, path) : 0;
}
void RunnerSetViewGeometry(int mapSize, int hexPixels) {
  if (Runner().setViewGeometry) Runner().setViewGeometry(mapSize, hexPixels);
}
void RunnerBuildPlaceNameIndex() {
  if (Runner().buildPlaceNameIndex) Runner().buildPlaceNameIndex();
}
void RunnerOpenGameWindows() {
  if (Runner().openGameWindows) Runner().openGameWindows();
}
int RunnerSendPhaseStep(WindowRef frame) {
  // Returns before anything is sent, so a caller that runs the step itself on 0 does not run it
  // twice.
  if (!Runner().sendPhaseStep) return 0;
  Runner().sendPhaseStep(frame);
  return 1;
}
void RunnerCancelPendingOrder() {
  if (Runner().cancelPendingOrder) Runner().cancelPendingOrder();
}
void RunnerSeedLocalRandom() {
  if (Runner().newLocalGameSeed) SetLocalRandomSeed(Runner().newLocalGameSeed());
}
