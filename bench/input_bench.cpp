// Reading characters against the C library doing the same job: a million Get(File, Item) from a
// channel on a regular file of short lines, against getc over the same file, passing the line
// marks as Get does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "orvane/textio/channel.hpp"
#include "orvane/textio/input.hpp"

namespace {

constexpr int Characters = 1'000'000;

// A regular file of lines of 9 characters, a million characters in all and a line mark after
// each line; removed at exit.
const char* Text_Path() {
  static char Path[] = "/tmp/orvane-text-XXXXXX";
  static const bool Made = [] {
    const int Fd = mkstemp(Path);
    if (Fd < 0) std::abort();
    close(Fd);
    std::atexit([] { std::remove(Path); });
    std::FILE* F = std::fopen(Path, "w");
    for (int I = 0; I < Characters; ++I) {
      std::fputc('a' + I % 26, F);
      if (I % 9 == 8) std::fputc('\n', F);
    }
    std::fclose(F);
    return true;
  }();
  return Made ? Path : nullptr;
}

void Get_Character(benchmark::State& State) {
  for (auto _ : State) {
    orvane::File_Type File = nullptr;
    orvane::Open(File, orvane::In_File, std::fopen(Text_Path(), "r"));
    for (int I = 0; I < Characters; ++I) {
      char Item;
      orvane::Get(File, Item);
      benchmark::DoNotOptimize(Item);
    }
    orvane::Close(File);
  }
  State.SetItemsProcessed(State.iterations() * Characters);
}

void Get_getc(benchmark::State& State) {
  for (auto _ : State) {
    std::FILE* F = std::fopen(Text_Path(), "r");
    for (int I = 0; I < Characters; ++I) {
      int Item;
      do Item = getc(F);
      while (Item == '\n');
      if (Item == EOF) std::abort();
      benchmark::DoNotOptimize(Item);
    }
    std::fclose(F);
  }
  State.SetItemsProcessed(State.iterations() * Characters);
}

}  // namespace

BENCHMARK(Get_Character)->Unit(benchmark::kMillisecond);
BENCHMARK(Get_getc)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
