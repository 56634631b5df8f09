// The help pages: shipped into the program folder's "help" folder where the help commands open
// "help\index.htm", every link leading to a page and a place that exist, and a page whose link
// leads nowhere refused by the generator.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/core/datagen_test_support.h"
#include "tools/datagen/help_pages.h"

namespace fs = std::filesystem;

namespace {

TEST(HelpPages, TheProgramFolderHoldsTheIndexAndEveryLinkResolves) {
  const std::string shipped = DistFolder() + "/help";
  ASSERT_TRUE(fs::is_regular_file(shipped + "/index.htm")) << "no help/index.htm in " << DistFolder();
  std::string error;
  EXPECT_EQ(CheckHelpLinks(shipped, &error), 1) << error;
  TempFolder out;
  ASSERT_EQ(RunGenerator(SourceFolder() + "/data", out.Root(), &error), 1) << error;
  const std::string page = out.Read("help/index.htm");
  EXPECT_EQ(page, ReadShippedSource("help/index.htm"));
  // The page covers what a new player looks for.
  for (const char* place : {"id=\"start\"", "id=\"move\"", "id=\"attack\"", "id=\"occupy\"", "id=\"produce\"",
                            "id=\"keys\"", "id=\"network\"", "id=\"auto\"", "id=\"editor\""})
    EXPECT_NE(page.find(place), std::string::npos) << place;
}

TEST(HelpPages, LinksThatLeadNowhereAreRefused) {
  struct Case {
    const char* what;
    const char* index;  // index.htm; a page "other.htm" with the place "here" lies beside it
    const char* named;  // what the message must name ("" when the pages are sound)
  } cases[] = {
      {"sound pages", "<a href=\"#a\">a</a><h2 id=\"a\"></h2><a href='other.htm#here'>o</a><img src=\"other.htm\">", ""},
      {"a missing place", "<a href=\"#nowhere\">x</a>", "#nowhere"},
      {"a missing page", "<a href=\"gone.htm\">x</a>", "gone.htm"},
      {"a missing place on another page", "<a href=\"other.htm#there\">x</a>", "other.htm#there"},
      {"a missing picture", "<img src=\"map.png\">", "map.png"},
      {"a link out of the folder", "<a href=\"../ovwin.ini\">x</a>", "leaves"},
      {"a web address", "<a href=\"http://example.com/\">x</a>", "leaves"},
  };
  for (const Case& c : cases) {
    TempFolder help;
    help.Write("index.htm", c.index);
    help.Write("other.htm", "<p id=\"here\">other</p><a href=\"index.htm\">back</a>");
    std::string error;
    const bool sound = !*c.named;
    EXPECT_EQ(CheckHelpLinks(help.Root(), &error), sound ? 1 : 0) << c.what;
    if (!sound) {
      EXPECT_NE(error.find(c.named), std::string::npos) << c.what << ": " << error;
      EXPECT_NE(error.find("index.htm"), std::string::npos) << c.what << ": " << error;
    }
  }
  TempFolder empty;
  std::string error;
  EXPECT_EQ(CheckHelpLinks(empty.Root(), &error), 0);
  EXPECT_NE(error.find("index.htm"), std::string::npos) << error;
}

}  // namespace
