// test_support.cpp -- temporary folders and the well-known folders of the build.
#include "tests/core/test_support.h"
#include "tav_build_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  char pattern[] = "/tmp/tavtest-XXXXXX";
  const char* made = mkdtemp(pattern);
  root_ = made ? made : "/tmp";
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (root_ != "/tmp") fs::remove_all(root_, ec);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
  fs::path p = fs::path(root_) / name;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string TempFolder::Read(const std::string& name) const {
  std::ifstream in(fs::path(root_) / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string DistFolder() {
  const char* env = getenv("TAV_DIST_DIR");
  return env && *env ? env : TAV_DIST_DIR;
}

std::string SourceFolder() { return TAV_SOURCE_DIR; }

std::string BuildFolder() { return TAV_BUILD_DIR; }
