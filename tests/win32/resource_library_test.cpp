// The resource library yields its three dialog templates.
#include <gtest/gtest.h>
#include <windows.h>

#include "support/resource_library.h"

TEST(ResourceLibrary, HoldsTheThreeTemplates) {
  HINSTANCE lib = GetLibRHandle();
  ASSERT_NE(lib, nullptr);
  for (int id : {kLibTemplateTextInput, kLibTemplateTimedNotice, kLibTemplateLobbyConnect}) {
    EXPECT_NE(FindResourceA(lib, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5)), nullptr) << id;  // RT_DIALOG
  }
}
