// Enumeration text I/O against the C library doing the same job: Fruit_IO.Put with width 10 of a
// million values to a channel on a regular file, against fprintf(f, "%-10s", name); Fruit_IO.Get
// from strings, against a strncasecmp lookup; a million Fruit_IO.Get from a channel on a regular
// file, against fscanf(f, "%15s") and the same lookup. Then Get from strings on declared types of
// 7, 100 and 1,000 literals, through their index and through the linear search over the same
// tables; and a loop over a declared type's Values against the loop over its positions.
#include <benchmark/benchmark.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <strings.h>

#include <unistd.h>

#include "driver/orvane.hpp"
#include "orvane/names/declared_enumeration.hpp"
#include "orvane/names/values.hpp"
#include "orvane/textio/channel.hpp"

// Ten, a hundred, a thousand identifiers of Prefix and digits, expanded before a declaration takes
// them, through ORVANE_BENCH_DECLARE.
#define ORVANE_BENCH_10(P) P##0, P##1, P##2, P##3, P##4, P##5, P##6, P##7, P##8, P##9
#define ORVANE_BENCH_100(P)                                                                       \
  ORVANE_BENCH_10(P##0), ORVANE_BENCH_10(P##1), ORVANE_BENCH_10(P##2), ORVANE_BENCH_10(P##3),     \
      ORVANE_BENCH_10(P##4), ORVANE_BENCH_10(P##5), ORVANE_BENCH_10(P##6), ORVANE_BENCH_10(P##7), \
      ORVANE_BENCH_10(P##8), ORVANE_BENCH_10(P##9)
#define ORVANE_BENCH_1000(P)                                                                          \
  ORVANE_BENCH_100(P##0), ORVANE_BENCH_100(P##1), ORVANE_BENCH_100(P##2), ORVANE_BENCH_100(P##3),     \
      ORVANE_BENCH_100(P##4), ORVANE_BENCH_100(P##5), ORVANE_BENCH_100(P##6), ORVANE_BENCH_100(P##7), \
      ORVANE_BENCH_100(P##8), ORVANE_BENCH_100(P##9)
#define ORVANE_BENCH_DECLARE(...) ORVANE_ENUMERATION(__VA_ARGS__)

// Names of five characters, as long as a fruit's on average: LIT00 .. LIT99, LT000 .. LT999.
ORVANE_BENCH_DECLARE(Hundred, ORVANE_BENCH_100(Lit));
ORVANE_BENCH_DECLARE(Thousand, ORVANE_BENCH_1000(Lt));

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

// What a C program would hold: the names as NUL-terminated strings, and their lengths.
constexpr const char* C_Names[] = {"APPLE", "BERRY", "CHERRY", "PLUM", "PEACH", "APRICOT", "MANGO"};
constexpr std::size_t C_Lengths[] = {5, 5, 6, 4, 5, 7, 5};

// The C way to read a name: skip blanks, take the identifier, compare it with each name ignoring
// case. -1 when it names no fruit.
int C_Lookup(const char* Text) {
  while (*Text == ' ') ++Text;
  std::size_t Length = 0;
  while (std::isalnum(static_cast<unsigned char>(Text[Length])) || Text[Length] == '_') ++Length;
  for (int F = 0; F < 7; ++F)
    if (C_Lengths[F] == Length && strncasecmp(Text, C_Names[F], Length) == 0) return F;
  return -1;
}

// Names as people type them: any letter case, a blank or two in front, something after.
const std::array<std::string, 8> Typed = {" apple", "Berry ",   "  CHERRY", "plum,",
                                          "Peach",  " apriCOT", "mango x",  "PLUM"};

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

void Get_Fruit_IO_String(benchmark::State& State) {
  for (auto _ : State) {
    for (const std::string& Text : Typed) {
      Fruit Item;
      orvane::Positive Last;
      orvane::Fruit_IO.Get(Text, Item, Last);
      benchmark::DoNotOptimize(Item);
      benchmark::DoNotOptimize(Last);
    }
  }
  State.SetItemsProcessed(static_cast<std::int64_t>(State.iterations() * Typed.size()));
}

void Get_strncasecmp(benchmark::State& State) {
  for (auto _ : State) {
    for (const std::string& Text : Typed) {
      int Item = C_Lookup(Text.c_str());
      benchmark::DoNotOptimize(Item);
    }
  }
  State.SetItemsProcessed(static_cast<std::int64_t>(State.iterations() * Typed.size()));
}

// A regular file holding a million names, seven to a line, as the program's report writes them.
const char* Names_Path() {
  static char Path[] = "/tmp/orvane-names-XXXXXX";
  static const bool Made = [] {
    const int Fd = mkstemp(Path);
    if (Fd < 0) std::abort();
    close(Fd);
    std::atexit([] { std::remove(Path); });
    orvane::File_Type File = nullptr;
    orvane::Open(File, orvane::Out_File, std::fopen(Path, "w"));
    for (int I = 0; I < Values; ++I) {
      orvane::Fruit_IO.Put(File, Nth_Fruit(I), 10);
      if (I % 7 == 6) orvane::New_Line(File);
    }
    orvane::Close(File);
    return true;
  }();
  return Made ? Path : nullptr;
}

void Get_Fruit_IO_Channel(benchmark::State& State) {
  for (auto _ : State) {
    orvane::File_Type File = nullptr;
    orvane::Open(File, orvane::In_File, std::fopen(Names_Path(), "r"));
    for (int I = 0; I < Values; ++I) {
      Fruit Item;
      orvane::Fruit_IO.Get(File, Item);
      benchmark::DoNotOptimize(Item);
    }
    orvane::Close(File);
  }
  State.SetItemsProcessed(State.iterations() * Values);
}

void Get_fscanf(benchmark::State& State) {
  for (auto _ : State) {
    std::FILE* F = std::fopen(Names_Path(), "r");
    char Word[16];
    for (int I = 0; I < Values; ++I) {
      if (std::fscanf(F, "%15s", Word) != 1) std::abort();
      int Item = C_Lookup(Word);
      benchmark::DoNotOptimize(Item);
    }
    std::fclose(F);
  }
  State.SetItemsProcessed(State.iterations() * Values);
}

// Get from strings with an instance: eight texts typed as people type them.
template <class Enum>
void Get_Strings(benchmark::State& State, const orvane::Enumeration_IO<Enum>& IO,
                 const std::array<std::string, 8>& Texts) {
  for (auto _ : State) {
    for (const std::string& Text : Texts) {
      Enum Item;
      orvane::Positive Last;
      IO.Get(Text, Item, Last);
      benchmark::DoNotOptimize(Item);
      benchmark::DoNotOptimize(Last);
    }
  }
  State.SetItemsProcessed(static_cast<std::int64_t>(State.iterations() * Texts.size()));
}

const std::array<std::string, 8> Typed_100 = {" lit07", "Lit23 ", "  LIT50", "lit99,",
                                              "Lit42",  " lIT77", "lit30 x", "LIT01"};
const std::array<std::string, 8> Typed_1000 = {" lt007", "Lt123 ", "  LT500", "lt999,",
                                               "Lt042",  " lT777", "lt300 x", "LT001"};

// The instances of the declared types, and instances over the same tables that look names up
// with the linear search.
constinit orvane::Enumeration_IO<Hundred> Hundred_IO("channel", "string");
constinit orvane::Enumeration_IO<Thousand> Thousand_IO("channel", "string");

template <class Enum>
std::optional<Enum> Searched(std::string_view Text) {
  using Tables = orvane::Enumeration_Tables<Enum>;
  std::optional<int> Position;
  if constexpr (sizeof(typename Tables::Start) == 1)
    Position = orvane::Find_Enumeration_8(Tables::Names, Tables::Starts, Tables::Count - 1, Text);
  else
    Position = orvane::Find_Enumeration_16(Tables::Names, Tables::Starts, Tables::Count - 1, Text);
  if (!Position) return std::nullopt;
  return static_cast<Enum>(*Position);
}
template <class Enum>
constexpr orvane::Enumeration_IO<Enum> Searching_IO(orvane::Enumeration_Tables<Enum>::Width,
                                                    orvane::Enumeration_Tables<Enum>::Image, Searched<Enum>,
                                                    "channel", "string");

void Get_Declared_7(benchmark::State& State) { Get_Strings(State, orvane::Fruit_IO, Typed); }
void Get_Declared_100(benchmark::State& State) { Get_Strings(State, Hundred_IO, Typed_100); }
void Get_Declared_1000(benchmark::State& State) { Get_Strings(State, Thousand_IO, Typed_1000); }
void Get_Searched_7(benchmark::State& State) { Get_Strings(State, Searching_IO<Fruit>, Typed); }
void Get_Searched_100(benchmark::State& State) { Get_Strings(State, Searching_IO<Hundred>, Typed_100); }
void Get_Searched_1000(benchmark::State& State) { Get_Strings(State, Searching_IO<Thousand>, Typed_1000); }

// A loop over a declared type's Values against the loop written by hand over its positions, each
// value cast back; the 1,000 values of Thousand an iteration.
void Loop_Values_1000(benchmark::State& State) {
  for (auto _ : State)
    for (const Thousand T : orvane::Enumeration_Tables<Thousand>::Values) benchmark::DoNotOptimize(T);
}
void Loop_Positions_1000(benchmark::State& State) {
  for (auto _ : State)
    for (int P = 0; P <= static_cast<int>(orvane::Enumeration_Tables<Thousand>::Last); ++P) {
      const Thousand T = static_cast<Thousand>(P);
      benchmark::DoNotOptimize(T);
    }
}

}  // namespace

BENCHMARK(Put_Fruit_IO)->Unit(benchmark::kMillisecond);
BENCHMARK(Put_fprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(Get_Fruit_IO_String);
BENCHMARK(Get_strncasecmp);
BENCHMARK(Get_Fruit_IO_Channel)->Unit(benchmark::kMillisecond);
BENCHMARK(Get_fscanf)->Unit(benchmark::kMillisecond);
BENCHMARK(Get_Declared_7);
BENCHMARK(Get_Declared_100);
BENCHMARK(Get_Declared_1000);
BENCHMARK(Get_Searched_7);
BENCHMARK(Get_Searched_100);
BENCHMARK(Get_Searched_1000);
BENCHMARK(Loop_Values_1000);
BENCHMARK(Loop_Positions_1000);

BENCHMARK_MAIN();
