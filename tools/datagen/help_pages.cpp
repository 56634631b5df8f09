// help_pages.cpp -- checking and shipping the help pages.
#include "tools/datagen/help_pages.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <vector>

#include "tools/datagen/source_text.h"

namespace fs = std::filesystem;

namespace {

// The values of every attribute `name`="..." in an HTML text (double or single quotes).
std::vector<std::string> AttributeValues(const std::string& html, const std::string& name) {
  // Collects quoted values in text order and keeps duplicates. CheckHelpLinks uses it for href,
  // src and id alike.
  std::vector<std::string> values;
  // Each search resumes one character after the last match, so a rejected match cannot stall the
  // loop.
  for (size_t at = html.find(name + "="); at != std::string::npos; at = html.find(name + "=", at + 1)) {
    if (at > 0 && (isalnum((unsigned char)html[at - 1]) || html[at - 1] == '-')) continue;  // "data-href" etc.
    size_t open = at + name.size() + 1;
    // A value counts when its quote stands directly after the equals sign. The same quote
    // character must close it, so a double-quoted value may hold an apostrophe.
    if (open >= html.size() || (html[open] != '"' && html[open] != '\'')) continue;
    size_t close = html.find(html[open], open + 1);
    // With no closing quote there is no end to cut at, so the scan stops and keeps the values
    // found so far.
    if (close == std::string::npos) break;
    values.push_back(html.substr(open + 1, close - open - 1));
  }
  return values;
}

// One test for a colon covers schemes and drive letters, wherever it stands in the link. An empty
// target is allowed here and later resolves to the page itself.
bool LeavesTheFolder(const std::string& target) {
  if (target.find(':') != std::string::npos || target.find("..") != std::string::npos) return true;
  return !target.empty() && (target[0] == '/' || target[0] == '\\');
}

}  // namespace

int CheckHelpLinks(const std::string& folder, std::string* error) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::path(folder) / "index.htm", ec)) {
    *error = folder + ": no index.htm";
    return 0;
  }
  std::vector<fs::path> pages;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".htm") pages.push_back(e.path());
  // Directory iteration has no defined order. Sorting makes the first reported problem the same on
  // each run.
  std::sort(pages.begin(), pages.end());
  for (const fs::path& page : pages) {
    std::string html;
    if (!ReadSourceFile(page.string(), &html, error)) return 0;
    std::vector<std::string> links = AttributeValues(html, "href"), sources = AttributeValues(html, "src");
    links.insert(links.end(), sources.begin(), sources.end());
    for (const std::string& link : links) {
      const std::string where = "help/" + page.filename().string() + ": link \"" + link + "\"";
      if (LeavesTheFolder(link)) {
        *error = where + " leaves the help folder";
        return 0;
      }
      size_t hash = link.find('#');
      // "units.htm#tank" splits into file "units.htm" and place "tank". Without a '#', substr(0,
      // npos) keeps the whole link and the place stays empty.
      std::string file = link.substr(0, hash), place = hash == std::string::npos ? "" : link.substr(hash + 1);
      // A bare "#top" has no file part and points into the page being checked. Other targets are
      // resolved against the folder, which is where every checked page lies.
      fs::path target = file.empty() ? page : fs::path(folder) / file;
      if (!fs::is_regular_file(target, ec)) {
        *error = where + " names no file of the help folder";
        return 0;
      }
      if (place.empty()) continue;
      std::string targetHtml;
      if (!ReadSourceFile(target.string(), &targetHtml, error)) return 0;
      // The target is searched for id attributes, and the comparison is exact, so "#Tank" does not
      // match id="tank".
      std::vector<std::string> ids = AttributeValues(targetHtml, "id");
      if (std::find(ids.begin(), ids.end(), place) == ids.end()) {
        *error = where + " names no place \"" + place + "\" in " + target.filename().string();
        return 0;
      }
    }
  }
  return 1;
}

int RunHelpModule(DatagenContext* c, std::string* error) {
  const std::string source = c->dataFolder + "/help";
  // The links are checked before the first copy, so a broken link stops the module with no help
  // file written.
  if (!CheckHelpLinks(source, error)) return 0;
  std::vector<fs::path> files;
  std::error_code ec;
  // The listing does not descend into sub-folders. Files of every extension are taken, so images
  // travel with the pages.
  for (const fs::directory_entry& e : fs::directory_iterator(source, ec))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files) {
    std::string bytes;
    if (!ReadSourceFile(p.string(), &bytes, error) ||
        !WriteOutputFile(*c, "help/" + p.filename().string(), bytes.data(), bytes.size(), error))
      return 0;
  }
  return 1;
}
