// Undo and redo: the snapshots a press takes, the menu states of the four states, undo after
// dialog changes, presses off the map, the generate command, and the files gone at the end.
#include "editor/edit_document.h"
#include "editor/edit_undo.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

// Drives the editor with presses and menu commands, then checks the snapshot files on disk, the
// menu switches and the map itself. A press saves the undo state before it edits; undo loads it,
// removes that file and leaves a redo file, and redo goes the other way. Tests call NewDocument
// first, so that they begin with neither file present.
class UndoTest : public EditorTest {
 protected:
  void Press(int x, int y) {
    MapPoint at = ClientPointOfHex(x, y);
    EditViewLeftDown(World().view, at);
    EditViewLeftUp(World().view, at);
  }
  int UndoOn() { return World().menuEnabled[kCmdUndo]; }
  int RedoOn() { return World().menuEnabled[kCmdRedo]; }
  bool UndoFile() { return DiskFileExists(GetUndoFilePath().c_str()); }
  bool RedoFile() { return DiskFileExists(GetRedoFilePath().c_str()); }
  int Terrain(int x, int y) { return MapData::GetImageHex(x, y)->terrain; }
};

TEST_F(UndoTest, EditUndoRedoFollowTheFourStates) {
  NewDocument();
  EXPECT_FALSE(UndoFile());
  EXPECT_FALSE(RedoFile());
  EXPECT_EQ(UndoOn(), 0);
  EXPECT_EQ(RedoOn(), 0);

  Press(5, 5);  // an edit: the sea hex becomes plain
  EXPECT_EQ(Terrain(5, 5), kTerrainPlain);
  EXPECT_TRUE(UndoFile());
  // Pins the exact size of a snapshot, so a change to what it stores shows up here.
  EXPECT_EQ(GetDiskFileSize(GetUndoFilePath().c_str()), 99870);
  EXPECT_FALSE(RedoFile());
  EXPECT_EQ(UndoOn(), 1);
  EXPECT_EQ(RedoOn(), 0);

  // Drops the redraws sent by the press, so that the count of 1 below belongs to the undo alone.
  World().ClearSent();
  EditorCommand(main_, kCmdUndo, 0);
  EXPECT_EQ(Terrain(5, 5), kTerrainSea);
  EXPECT_FALSE(UndoFile());
  EXPECT_TRUE(RedoFile());
  EXPECT_EQ(UndoOn(), 0);
  EXPECT_EQ(RedoOn(), 1);
  EXPECT_EQ(World().CountSent(kEditMapView, WM_EDIT_REDRAW), 1);

  // A second undo is not possible: nothing happens, not even to the layers.
  MapData::GetOverlaySlots(1, 1)[0] = 33;
  // The 33 was planted after the redo snapshot was taken, so loading any snapshot here would wipe
  // it.
  EditorCommand(main_, kCmdUndo, 0);
  EXPECT_EQ(MapData::GetOverlaySlots(1, 1)[0], 33);
  EXPECT_TRUE(RedoFile());

  EditorCommand(main_, kCmdRedo, 0);
  EXPECT_EQ(Terrain(5, 5), kTerrainPlain);
  EXPECT_TRUE(UndoFile());
  EXPECT_FALSE(RedoFile());
  EXPECT_EQ(UndoOn(), 1);
  EXPECT_EQ(RedoOn(), 0);

  EditorCommand(main_, kCmdUndo, 0);  // undo is on again after a redo
  EXPECT_EQ(Terrain(5, 5), kTerrainSea);
}

TEST_F(UndoTest, UndoAfterADialogChangeReturnsToTheMapBeforeTheLastPress) {
  NewDocument();
  MapData::SetName("BEFORE");
  Press(5, 5);
  MapData::SetName("BY DIALOG");  // dialogs take no snapshot
  // The press saved the map while it was still named "BEFORE", so one undo takes back both the
  // edit and the later name.
  EditorCommand(main_, kCmdUndo, 0);
  EXPECT_STREQ(MapData::GetName().c_str(), "BEFORE");
  EXPECT_EQ(Terrain(5, 5), kTerrainSea);
}

TEST_F(UndoTest, APressOffTheMapStillReplacesTheUndoStateAndDropsRedo) {
  NewDocument();
  Press(5, 5);
  EditorCommand(main_, kCmdUndo, 0);
  ASSERT_TRUE(RedoFile());
  MapData::SetName("NOW");
  const int flags = EditViewLeftDown(World().view, MapPoint{2, 1});  // hex (-1, -1)
  EXPECT_EQ(flags & kViewRepaint, 0);
  EXPECT_EQ(World().view->capture, 0);
  EXPECT_FALSE(RedoFile());
  EXPECT_EQ(RedoOn(), 0);
  ASSERT_TRUE(UndoFile());
  MapData::SetName("LATER");
  // The earlier undo had used up its file, so "NOW" can only come from a snapshot taken by the
  // press off the map.
  EditorCommand(main_, kCmdUndo, 0);
  EXPECT_STREQ(MapData::GetName().c_str(), "NOW");
}

TEST_F(UndoTest, GenerateTakesASnapshotFirst) {
  NewDocument();
  // Writes the terrain directly, without a press, so the snapshot undone below can only be the one
  // the generate command took.
  MapData::GetImageHex(10, 10)->terrain = kTerrainPlain;
  EditorCommand(main_, kCmdGenerate, 0);
  EXPECT_NE(MapData::GetShoreSlots(9, 10)[1], 0);
  EXPECT_TRUE(IsEditorDocumentModified());
  EditorCommand(main_, kCmdUndo, 0);
  EXPECT_EQ(MapData::GetShoreSlots(9, 10)[1], 0);
}

TEST_F(UndoTest, ClosingTheSessionDeletesBothFiles) {
  NewDocument();
  Press(5, 5);
  EditorCommand(main_, kCmdUndo, 0);
  Press(6, 6);
  // The press at (6, 6) dropped the redo file, so it is saved again by hand to have both files
  // present at the close.
  SaveRedoSnapshot(main_);
  ASSERT_TRUE(UndoFile());
  ASSERT_TRUE(RedoFile());
  EndEditorSession(main_);
  EXPECT_FALSE(UndoFile());
  EXPECT_FALSE(RedoFile());
}

TEST_F(UndoTest, OpeningADocumentClearsTheSnapshots) {
  NewDocument();
  Press(5, 5);
  ASSERT_TRUE(UndoFile());
  // Queues No for the box raised because the press left the document modified.
  World().boxAnswers = {kIdNo};
  NewEditorDocument(main_);
  EXPECT_FALSE(UndoFile());
  EXPECT_EQ(UndoOn(), 0);
}

}  // namespace
}  // namespace edittest
