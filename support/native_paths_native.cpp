// native_paths_native.cpp -- case-insensitive resolution of Windows-style paths.
#include "support/native_paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace {
// Rebuilds a path element by element, listing a directory only where the exact name is not found.
// A path that exists once its separators are changed is returned without the walk.
bool Exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}
}  // namespace

std::string ResolveNativePath(const char* path) {
  std::string p(path ? path : "");
  for (char& c : p)
    if (c == '\\') c = '/';
  if (p.empty() || Exists(p)) return p;
  // Walk the elements, matching each without regard to case.
  std::string result = p[0] == '/' ? "/" : "";
  size_t start = p[0] == '/' ? 1 : 0;
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    std::string part = p.substr(start, end - start);
    if (!part.empty()) {
      std::string dir = result.empty() ? "." : result;
      std::string candidate = result + part;
      if (!Exists(candidate)) {
        if (DIR* d = opendir(dir.c_str())) {
          while (dirent* e = readdir(d)) {
            // The first match in directory order wins when several names differ only in case.
            if (strcasecmp(e->d_name, part.c_str()) == 0) {
              candidate = result + e->d_name;
              break;
            }
          }
          closedir(d);
        }
      }
      // An element without a match is kept as written, so a file yet to be created still gets its
      // directory resolved.
      result = candidate;
      if (end < p.size()) result += '/';
    }
    start = end + 1;
  }
  return result;
}
