// test_support.cpp -- temporary folders and their staging names, a task run as an ordinary
// user, and the well-known folders of the build.
#include "tests/core/test_support.h"
#include "tav_build_paths.h"

#include "support/disk_file.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  char pattern[] = "/tmp/tavtest-XXXXXX";
  const char* made = mkdtemp(pattern);
  // mkdtemp fills in the X's with an unused name and creates the folder. On failure it returns
  // null and root_ becomes /tmp itself.
  root_ = made ? made : "/tmp";
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The fallback /tmp belongs to the whole system and must survive. Passing ec reports a failed
  // removal there instead of throwing it out of a destructor.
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

void TempFolder::BlockStaging(const std::string& name) const {
  for (int attempt = 0; attempt < kDiskStagingNames; attempt++)
    fs::create_directories(DiskStagingName(Path(name).c_str(), attempt));
}

int CountStagingEntries(const std::string& path) {
  int count = 0;
  std::error_code ec;
  // With ec passed, a name that cannot be examined counts as absent instead of throwing.
  for (int attempt = 0; attempt < kDiskStagingNames; attempt++)
    count += fs::exists(DiskStagingName(path.c_str(), attempt), ec) ? 1 : 0;
  return count;
}

int RunAsOrdinaryUser(const std::function<int()>& task) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The groups change first, because after setuid the process no longer has the right to change
    // them. Status 255 is kept for failure, which the parent turns into -1.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(255);
    _exit(task() & 0xFF);  // no test teardown, no exit handlers of the parent's in the child
  }
  int status = 0;
  // A child ended by a signal has no exit status, so a crash in the task also gives -1.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

std::string DistFolder() {
  const char* env = getenv("TAV_DIST_DIR");
  // An empty environment variable counts as unset.
  return env && *env ? env : TAV_DIST_DIR;
}

std::string SourceFolder() { return TAV_SOURCE_DIR; }

std::string BuildFolder() { return TAV_BUILD_DIR; }
