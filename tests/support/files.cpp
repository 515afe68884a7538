/*
 * Gives tests real files: a scratch directory that is deleted with its contents, new files with
 * unused names, and whole-file binary reads and writes. Names are the test's temporary directory
 * plus a prefix and a random number, with up to 100 tries. A failure is recorded with ADD_FAILURE
 * and the test goes on, so the caller gets an empty path.
 */
#include "support/files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace orvane::testing {

namespace fs = std::filesystem;

Scratch_Directory::Scratch_Directory() {
  std::random_device Random;
  for (int Attempt = 0; Attempt < 100; ++Attempt) {
    std::string Name = ::testing::TempDir() + "orvane_files_" + std::to_string(Random());
    std::error_code Error;
    // create_directory returns false for a name that already exists, and the error_code keeps it
    // from throwing, so a collision only leads to another try.
    if (fs::create_directory(Name, Error)) {
      Directory = Name;
      return;
    }
  }
  // After 100 failed tries, Directory is left empty.
  ADD_FAILURE() << "no scratch directory could be made";
}

Scratch_Directory::~Scratch_Directory() {
  // A test may have taken permissions away; they come back so everything can go.
  std::error_code Ignored;
  // A test may have taken away permissions, which would block deleting entries. owner_all is added
  // back to each entry and then to the top directory, and only then does remove_all run.
  for (const auto& Entry : fs::recursive_directory_iterator(Directory, Ignored))
    fs::permissions(Entry.path(), fs::perms::owner_all, fs::perm_options::add, Ignored);
  fs::permissions(Directory, fs::perms::owner_all, fs::perm_options::add, Ignored);
  fs::remove_all(Directory, Ignored);
}

std::string New_File(const std::string& Prefix, const std::string& Bytes) {
  std::random_device Random;
  for (int Attempt = 0; Attempt < 100; ++Attempt) {
    const std::string Path = ::testing::TempDir() + Prefix + std::to_string(Random());
    std::error_code Error;
    // Names that already exist are skipped; the file is then created by Write_File.
    if (fs::exists(Path, Error)) continue;
    Write_File(Path, Bytes);
    return Path;
  }
  ADD_FAILURE() << "no new file could be made";
  return "";
}

std::string Read_File(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream Bytes;
  // Streams the whole file as raw bytes. A file that cannot be opened gives an empty string.
  Bytes << In.rdbuf();
  return Bytes.str();
}

void Write_File(const std::string& Path, const std::string& Bytes) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out << Bytes;
  // A failed write is a non-fatal test failure that names the path.
  EXPECT_TRUE(Out.good()) << Path;
}

bool Exists(const std::string& Path) {
  std::error_code Ignored;
  return fs::exists(Path, Ignored);
}

}  // namespace orvane::testing
