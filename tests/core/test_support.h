// test_support.h -- small helpers shared by the native tests.
#pragma once

#include <functional>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& Root() const { return root_; }
  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const;  // creates folders
  std::string Read(const std::string& name) const;
  // Puts a folder at every staging name of the file `name`: a safe write of it cannot stage and
  // fails before it touches the file.
  void BlockStaging(const std::string& name) const;

 private:
  std::string root_;
};

// How many of the staging names of the file `path` hold anything: 0 once every safe write of it
// has ended.
int CountStagingEntries(const std::string& path);

// Runs `task` in a child process as an ordinary user, so that the system refuses what it refuses
// a person (the tests may run as root, whom it lets read and write every file): user and group
// 65534 when this process is root, else this process's own user. Returns the task's result
// (0-254) as the child's exit status, or -1 when the child could not be started, could not leave
// root, or did not exit by itself. The child shares nothing back but that status.
int RunAsOrdinaryUser(const std::function<int()>& task);

// The ready-to-run program folder the build fills (data files, maps, pictures).
std::string DistFolder();
// The source tree.
std::string SourceFolder();
// This build's own folder (the plain and the sanitizer builds each have theirs).
std::string BuildFolder();
