// test_support.h -- small helpers shared by the native tests.
#pragma once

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

 private:
  std::string root_;
};

// The ready-to-run program folder the build fills (data files, maps, pictures).
std::string DistFolder();
// The source tree.
std::string SourceFolder();
// This build's own folder (the plain and the sanitizer builds each have theirs).
std::string BuildFolder();
