// The help pages: shipped into the program folder's "help" folder where the help commands open
// "help\index.htm", every link leading to a page and a place that exist, and a page whose link
// leads nowhere refused by the generator. What the help page and the README say of network play
// names the windows, controls and texts as the game's screens show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "network/game_session.h"
#include "network/net_setup.h"
#include "tests/core/datagen_test_support.h"
#include "tests/core/net_test_support.h"
#include "tools/datagen/help_pages.h"
#include "tools/datagen/source_text.h"

namespace fs = std::filesystem;

namespace {

// 1 when the text holds a character beyond ASCII (a Japanese one, in these UTF-8 files).
bool HoldsJapanese(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (unsigned char)c >= 0x80; });
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text from `start` up to the next `end` after it (or the end of the text); "" without `start`.
std::string Section(const std::string& text, const std::string& start, const std::string& end) {
  size_t from = text.find(start);
  if (from == std::string::npos) return "";
  size_t to = text.find(end, from + start.size());
  return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// A menu item's or control's text as the screen reads it: without its accelerator ("(&N)" or
// "&"), its key ("\tCtrl+N") and the dots of an item that opens a dialog.
std::string ScreenText(std::string text) {
  const size_t tab = text.find("\\t");
  if (tab != std::string::npos) text.erase(tab);
  text = std::regex_replace(text, std::regex("\\(&.\\)"), "");
  text = std::regex_replace(text, std::regex("&"), "");
  if (text.size() > 3 && text.compare(text.size() - 3, 3, "...") == 0) text.erase(text.size() - 3);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Every text of the game's resource scripts: captions, controls, menu items and strings, except
// those of the controls in `renamed` (dialog and control id), which the program names itself.
std::set<std::string> ResourceTexts(const std::set<std::pair<std::string, int>>& renamed) {
  std::set<std::string> texts;
  const std::regex dialog("^(\\w+)\\s+DIALOGEX\\b");
  const std::regex control("^\\s*[A-Z]+\\s+\"((?:[^\"]|\"\")*)\",\\s*(-?\\d+)\\s*,");
  const std::regex quoted("\"((?:[^\"]|\"\")*)\"");
  for (const auto& entry : fs::directory_iterator(SourceFolder() + "/resources")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("tavrin_", 0) != 0 || entry.path().extension() != ".rc") continue;
    std::istringstream in(ReadText(entry.path().string()));
    std::string line, current;
    while (std::getline(in, line)) {
      std::smatch m;
      if (line.rfind("//", 0) == 0 || line.rfind("#", 0) == 0) continue;
      if (std::regex_search(line, m, dialog)) current = m[1];
      if (std::regex_search(line, m, control) && renamed.count({current, std::stoi(m[2])})) continue;
      for (auto it = std::sregex_iterator(line.begin(), line.end(), quoted); it != std::sregex_iterator(); ++it)
        texts.insert(ScreenText((*it)[1]));
    }
  }
  return texts;
}

// The string constants of the game's sources (texts the program sets at run time), comments
// left out.
std::vector<std::string> SourceStrings() {
  std::vector<std::string> strings;
  for (const char* folder : {"support", "graphics", "game", "display", "dialogs", "network"}) {
    for (const auto& entry : fs::directory_iterator(SourceFolder() + "/" + folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      const std::string code = ReadText(entry.path().string());
      for (size_t i = 0; i < code.size(); i++) {
        if (code.compare(i, 2, "//") == 0) {
          i = code.find('\n', i);
          if (i == std::string::npos) break;
        } else if (code.compare(i, 2, "/*") == 0) {
          i = code.find("*/", i + 2);
          if (i == std::string::npos) break;
          i++;
        } else if (code[i] == '\'') {
          for (i++; i < code.size() && code[i] != '\''; i++)
            if (code[i] == '\\') i++;
        } else if (code[i] == '"') {
          std::string text;
          for (i++; i < code.size() && code[i] != '"'; i++) {
            if (code[i] == '\\' && i + 1 < code.size()) i++;
            text += code[i];
          }
          strings.push_back(text);
        }
      }
    }
  }
  return strings;
}

// 1 when `name` is what `text` shows, a format's "%s" standing for a word (a name) and its
// numbers for a number or "N". A format counts only by its own words: one of nothing but
// conversions and punctuation ("%s", "%s %s") shows no name in particular.
bool Shows(const std::string& text, const std::string& name) {
  if (text == name) return true;
  if (text.find('%') == std::string::npos) return false;
  std::string pattern;
  bool words = false;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == '%' && i + 1 < text.size()) {
      size_t j = i + 1;
      while (j < text.size() && (isdigit((unsigned char)text[j]) || text[j] == '-')) j++;
      if (j < text.size() && text[j] == 's') {
        pattern += "([^ ]+)";
      } else if (j < text.size() && (text[j] == 'd' || text[j] == 'u')) {
        pattern += "([0-9]+|N)";
      } else {
        return false;
      }
      i = j;
    } else {
      words = words || isalpha((unsigned char)text[i]) || (unsigned char)text[i] >= 0x80;
      if (strchr("\\^$.|?*+()[]{}", text[i])) pattern += '\\';
      pattern += text[i];
    }
  }
  return words && std::regex_match(name, std::regex(pattern));
}

// What the game's screens show: the resource scripts' texts, with the host selection's search and
// join buttons as the session names them when the dialog opens; the texts the program sets; and
// the title of the system's own file dialog, which the network map picker keeps.
struct ScreenTexts {
  std::set<std::string> resources;
  std::vector<std::string> program;
  bool Has(const std::string& name) const {
    if (resources.count(name) || name == u8"開く") return true;
    for (const std::string& text : program)
      if (Shows(text, name)) return true;
    return false;
  }
};

ScreenTexts GameScreenTexts() {
  ScreenTexts screen;
  screen.resources = ResourceTexts({{"104", kSetupSearch}, {"104", kSetupOk}});  // 104: the host selection
  screen.program = SourceStrings();
  // The buttons' names are the program's (Shift-JIS at run time): the source texts they come from.
  FakeDialogUi ui;
  FakeControl list, search, join;
  GameDirectPlaySession session;
  session.SetSessionButtons(&search, &join);
  session.ResetSessionSearchList(&list, &search, &join);
  for (const std::string& shown : {search.text, join.text}) {
    bool found = false;
    for (const std::string& text : screen.program) {
      std::string sjis;
      if (ConvertToShiftJis(text, &sjis) && sjis == shown) {
        screen.resources.insert(text);
        found = true;
        break;
      }
    }
    EXPECT_TRUE(found) << "a button's name is no text of the sources";
  }
  return screen;
}

// The names a help page's text gives in 「」 and in menu paths ("ファイル → ネットワークゲーム").
std::vector<std::string> HelpNames(std::string text) {
  text = std::regex_replace(text, std::regex("<[^>]*>"), "");
  std::vector<std::string> names;
  for (size_t at = text.find(u8"「"); at != std::string::npos; at = text.find(u8"「", at + 1)) {
    const size_t end = text.find(u8"」", at);
    if (end == std::string::npos) break;
    names.push_back(text.substr(at + 3, end - at - 3));
  }
  for (const char* stop : {u8"「", u8"」", u8"（", u8"）", u8"：", u8"、", u8"。", "\n"})
    for (size_t at = text.find(stop); at != std::string::npos; at = text.find(stop, at))
      text.replace(at, strlen(stop), " ");
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  for (size_t i = 0; i < words.size(); i++) {
    if (words[i] != u8"→") continue;
    if (i > 0) names.push_back(words[i - 1]);
    if (i + 1 < words.size()) names.push_back(words[i + 1]);
  }
  return names;
}

// The names the README's text gives in Japanese: every double-quoted text that holds any, and
// every other word that does (a word ends at blanks and ASCII punctuation; a sentence's full
// stop is no part of it, a name's dots are).
std::vector<std::string> ReadmeNames(std::string text) {
  std::vector<std::string> names;
  text = std::regex_replace(text, std::regex("`[^`]*`"), " ");
  for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at)) {
    const size_t end = text.find('"', at + 1);
    if (end == std::string::npos) break;
    const std::string quoted = text.substr(at + 1, end - at - 1);
    if (HoldsJapanese(quoted)) names.push_back(quoted);
    text.replace(at, end - at + 1, " ");
  }
  for (char& c : text)
    if (strchr(",;:()", c)) c = ' ';
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    const bool dots = word.size() > 3 && word.compare(word.size() - 3, 3, "...") == 0;  // "検索中..." is a name
    while (!dots && !word.empty() && strchr(".!?", word.back())) word.pop_back();
    if (word != u8"→" && HoldsJapanese(word)) names.push_back(word);
  }
  return names;
}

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

// The network set-up as the help page and the README describe it: every window, control, list
// item and message they name is one the game shows (no template's text the program replaces,
// such as the host selection's search button's), and both say that a network game cannot be
// saved.
TEST(HelpPages, NetworkPlayIsDescribedAsTheScreensShowIt) {
  const ScreenTexts screen = GameScreenTexts();
  ASSERT_TRUE(screen.resources.count(u8"ホスト選択")) << "the resource scripts were not read";
  ASSERT_FALSE(screen.program.empty());
  const std::string help = Section(ReadShippedSource("help/index.htm"), "<h2 id=\"network\">", "<h2 ");
  const std::string readme = Section(ReadText(SourceFolder() + "/README.md"), "Network play", "\n## ");
  ASSERT_FALSE(help.empty());
  ASSERT_FALSE(readme.empty());
  const struct {
    const char* where;
    std::vector<std::string> names;
  } documents[] = {{"help/index.htm", HelpNames(help)}, {"README.md", ReadmeNames(readme)}};
  for (const auto& d : documents) {
    EXPECT_GT(d.names.size(), 20u) << d.where;
    for (const std::string& name : d.names) EXPECT_TRUE(screen.Has(name)) << d.where << " names \"" << name << "\"";
  }
  // The save commands are greyed in a network game and Ctrl+S does nothing: both say so where
  // they describe it, naming the two commands.
  EXPECT_NE(help.find(u8"ネットワークゲームは保存できません"), std::string::npos);
  EXPECT_NE(readme.find("cannot be saved"), std::string::npos);
  for (const std::string command : {u8"上書きでゲーム保存", u8"名前を付けてゲーム保存"}) {
    ASSERT_TRUE(screen.resources.count(command)) << command;
    EXPECT_NE(help.find(command), std::string::npos) << command;
    EXPECT_NE(readme.find(command), std::string::npos) << command;
  }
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
