// Enumeration text I/O against the C library doing the same job: Fruit_IO.Put with width 10 of a
// million values to a channel on a regular file, against fprintf(f, "%-10s", name).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "driver/orvane.hpp"
#include "textio/channel.hpp"

namespace {

using orvane::Fruit;

constexpr int Values = 1'000'000;

// A regular file of the benchmark's own, removed at exit.
char Scratch[] = "/tmp/orvane-bench-XXXXXX";

const char* Scratch_Path() {
  static const bool Made = [] {
    const int Fd = mkstemp(Scratch);
    if (Fd < 0) std::abort();
    close(Fd);
    std::atexit([] { std::remove(Scratch); });
    return true;
  }();
  return Made ? Scratch : nullptr;
}

Fruit Nth_Fruit(int I) { return static_cast<Fruit>(I % 7); }

// What a C program would hold: the names as NUL-terminated strings.
constexpr const char* C_Names[] = {"APPLE", "BERRY", "CHERRY", "PLUM", "PEACH", "APRICOT", "MANGO"};

void Put_Fruit_IO(benchmark::State& State) {
  for (auto _ : State) {
    orvane::File_Type File = nullptr;
    orvane::Open(File, orvane::Out_File, std::fopen(Scratch_Path(), "w"));
    for (int I = 0; I < Values; ++I) orvane::Fruit_IO.Put(File, Nth_Fruit(I), 10);
    orvane::Close(File);
  }
  State.SetItemsProcessed(State.iterations() * Values);
}

void Put_fprintf(benchmark::State& State) {
  for (auto _ : State) {
    std::FILE* F = std::fopen(Scratch_Path(), "w");
    for (int I = 0; I < Values; ++I) std::fprintf(F, "%-10s", C_Names[static_cast<int>(Nth_Fruit(I))]);
    std::fclose(F);
  }
  State.SetItemsProcessed(State.iterations() * Values);
}

}  // namespace

BENCHMARK(Put_Fruit_IO)->Unit(benchmark::kMillisecond);
BENCHMARK(Put_fprintf)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
