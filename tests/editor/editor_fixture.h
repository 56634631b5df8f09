// editor_fixture.h -- the fixture of the editor's native tests: a fresh program folder, the
// editor's buffers, a map view state, and recording fakes of the editor's windows, menu, file
// dialogs, dialogs and message boxes.
//
// The fake windows are the slots' handles (slot + 1) * 16 cast to a WindowRef. Messages to the
// map view go to the fixture's EditViewState the way the view's window procedure passes them on;
// every message sent is recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dialogs/dialog_runner.h"  // FileDialogRequest
#include "editor/edit_map_buffer.h"
#include "editor/edit_ui_hooks.h"
#include "editor/edit_view.h"
#include "editor/edit_windows.h"
#include "game/map_data.h"
#include "tests/core/map_test_support.h"

namespace edittest {

struct SentMessage {
  int slot;
  unsigned message;
  uintptr_t wParam;
  intptr_t lParam;
};

struct ShownBox {
  std::string text;
  std::string caption;
  unsigned type;
};

// What the fakes saw and what they answer.
struct FakeEditorWorld {
  std::set<int> visible;                   // slots whose window is shown
  std::vector<SentMessage> sent;
  std::map<int, int> menuEnabled;          // command id -> 1/0 (absent: never set)
  std::map<int, int> menuChecked;
  std::map<int, int> popupEnabled;         // menu-bar position -> 1/0
  std::map<std::pair<int, int>, int> buttonChecked;  // (slot, control) -> 1/0
  std::map<std::pair<int, int>, int> controlEnabled;
  std::map<std::pair<int, int>, std::string> controlText;
  std::vector<int> destroyed;              // slots destroyed
  std::deque<std::string> fileAnswers;     // paths the file dialog returns; "" cancels
  std::vector<FileDialogRequest> fileRequests;
  std::vector<std::string> fileFilters;
  std::vector<std::string> fileFolders;    // the initial folder of each request
  std::deque<int> boxAnswers;              // message box answers in order; empty: Yes / OK
  std::vector<ShownBox> boxes;
  std::vector<std::string> texts;          // texts drawn on the canvas
  int placeLabelResult = 0;                // answers of the label dialogs
  int siteLabelResult = 0;
  std::vector<std::pair<int, int>> placeLabelCalls;
  std::vector<int> siteLabelCalls;
  std::vector<int> pens;                   // items shown in the tool window
  std::map<int, std::pair<int, int>> origins;  // slot -> top-left corner on the screen
  std::map<int, std::pair<int, int>> sizes;    // slot -> outer size (set up for the tool windows)
  PixelRect mainClient = PixelRect(4, 42, 772, 580);  // the main window's client area on the screen
  PixelRect workArea = PixelRect(0, 0, 1024, 768);
  std::vector<int> moved;                  // slots moved, in order
  EditViewState* view = nullptr;

  int CountSent(int slot, unsigned message) const;
  void ClearSent() { sent.clear(); }
};

FakeEditorWorld& World();
WindowRef FakeWindow(int slot);
int SlotOfWindow(WindowRef window);

// A fresh program folder (the temporary folder), the buffers, a map view with all windows in
// their slots (hidden), the fakes installed and the session started: no document open. The
// folder's "OVEDIT.INI" holds a saved layout with every tool window hidden at (0, 0), as an
// editor used before has it (a test of the first start removes it).
class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A document as NewEditorDocument makes it, with the view shown.
  void NewDocument();
  // The canvas pixel at the centre of hex (x, y) at the current hex size, relative to the
  // view's client (the origin taken off).
  MapPoint ClientPointOfHex(int x, int y) const;
  // Writes a map file of the current layout holding the current map at `name`.
  std::string WriteMapFile(const std::string& name);

  maptest::MapTempDir dir_;
  WindowRef main_ = nullptr;
};

}  // namespace edittest
