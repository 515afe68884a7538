// Runs a fuzz target over saved inputs, without libFuzzer: each argument is a file, or a directory
// whose files are all run. Used to keep the seed corpus and every crash found passing in the
// ordinary test suite; a failing input aborts inside the target.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Bytes, std::size_t Size);

namespace {

void Replay(const std::filesystem::path& Input) {
  std::ifstream Stream(Input, std::ios::binary);
  const std::vector<char> Bytes{std::istreambuf_iterator<char>(Stream), {}};
  std::printf("%s\n", Input.c_str());
  std::fflush(stdout);
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  int Replayed = 0;
  for (int I = 1; I < argc; ++I) {
    const std::filesystem::path Argument = argv[I];
    // A target without saved crashes has no regression directory.
    if (!std::filesystem::exists(Argument)) continue;
    std::vector<std::filesystem::path> Inputs;
    if (std::filesystem::is_directory(Argument)) {
      for (const auto& Entry : std::filesystem::directory_iterator(Argument))
        if (Entry.is_regular_file()) Inputs.push_back(Entry.path());
    } else {
      Inputs.push_back(Argument);
    }
    std::sort(Inputs.begin(), Inputs.end());
    for (const auto& Input : Inputs) {
      Replay(Input);
      ++Replayed;
    }
  }
  std::printf("%d inputs replayed\n", Replayed);
  return Replayed > 0 ? 0 : 1;
}
