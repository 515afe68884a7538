#include "support/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvane::testing {

Scratch_Directory::Scratch_Directory() : Directory(::testing::TempDir() + "orvane_files_XXXXXX") {
  if (mkdtemp(Directory.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
}

Scratch_Directory::~Scratch_Directory() {
  // A test may have taken permissions away; they come back so everything can go.
  std::error_code Ignored;
  for (const auto& Entry : std::filesystem::recursive_directory_iterator(Directory, Ignored))
    if (Entry.is_directory(Ignored)) chmod(Entry.path().c_str(), 0700);
  chmod(Directory.c_str(), 0700);
  std::filesystem::remove_all(Directory, Ignored);
}

std::string Read_File(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream Bytes;
  Bytes << In.rdbuf();
  return Bytes.str();
}

void Write_File(const std::string& Path, const std::string& Bytes) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out << Bytes;
  EXPECT_TRUE(Out.good()) << Path;
}

bool Exists(const std::string& Path) { return access(Path.c_str(), F_OK) == 0; }

}  // namespace orvane::testing
