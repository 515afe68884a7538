// Real files for tests that open channels by name: a scratch directory removed with what it holds,
// and whole-file reads and writes.
#pragma once

#include <string>

namespace orvane::testing {

// A new directory under the test's temporary directory, removed with its contents at the end.
class Scratch_Directory {
 public:
  Scratch_Directory();
  ~Scratch_Directory();
  Scratch_Directory(const Scratch_Directory&) = delete;
  Scratch_Directory& operator=(const Scratch_Directory&) = delete;

  const std::string& Path() const { return Directory; }
  // The path of Name inside the directory.
  std::string operator/(const std::string& Name) const { return Directory + "/" + Name; }

 private:
  std::string Directory;
};

// A new file holding Bytes under the test's temporary directory, its name starting with Prefix;
// the caller removes it.
std::string New_File(const std::string& Prefix, const std::string& Bytes = "");

std::string Read_File(const std::string& Path);
void Write_File(const std::string& Path, const std::string& Bytes);
bool Exists(const std::string& Path);

}  // namespace orvane::testing
