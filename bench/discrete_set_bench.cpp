// FruitSet's operations against std::bitset<7>, the standard library's set of seven flags. Each
// case runs one operation over a table of operand pairs and stores every result to memory, so
// neither side is folded away or vectorised across pairs, and they differ only in the operation.
#include <benchmark/benchmark.h>

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "driver/orvane.hpp"

namespace {

using orvane::Fruit;
using orvane::FruitSet;
using Bitset = std::bitset<7>;

constexpr std::size_t Pairs = 512;

template <class Set>
struct Operands {
  std::array<Set, Pairs> Left, Right;
  std::array<Fruit, Pairs> Element;
};

// The same pseudo-random members for both kinds of set.
std::uint32_t Next_Random(std::uint32_t& Seed) { return Seed = Seed * 1664525u + 1013904223u; }

template <class Set>
void Fill(Operands<Set>& Data) {
  std::uint32_t Seed = 12345;
  for (std::size_t I = 0; I < Pairs; ++I) {
    const std::uint32_t L = Next_Random(Seed) >> 25, R = Next_Random(Seed) >> 25;
    for (int F = 0; F < 7; ++F) {
      if constexpr (std::is_same_v<Set, Bitset>) {
        Data.Left[I][F] = (L >> F) & 1;
        Data.Right[I][F] = (R >> F) & 1;
      } else {
        Data.Left[I].Components[F] = (L >> F) & 1;
        Data.Right[I].Components[F] = (R >> F) & 1;
      }
    }
    Data.Element[I] = static_cast<Fruit>(Next_Random(Seed) % 7);
  }
}

template <class Set>
Operands<Set>& Data() {
  static Operands<Set> Table = [] {
    Operands<Set> T{};
    Fill(T);
    return T;
  }();
  return Table;
}

// Makes Value exist in memory here. DoNotOptimize would keep a bitset in a register and a struct in
// memory; this treats both alike.
template <class T>
inline void Keep(const T& Value) {
  asm volatile("" : : "m"(Value));
}

// Runs Operation(Left, Right, Element) -> Set over every pair.
template <class Set, class Operation>
void Run_Set_Result(benchmark::State& State, Operation Op) {
  Operands<Set>& D = Data<Set>();
  for (auto _ : State) {
    for (std::size_t I = 0; I < Pairs; ++I) {
      const Set Result = Op(D.Left[I], D.Right[I], D.Element[I]);
      Keep(Result);
    }
  }
  State.SetItemsProcessed(static_cast<std::int64_t>(State.iterations() * Pairs));
}

// Runs Test(Left, Right) -> bool over every pair.
template <class Set, class Test>
void Run_Comparison(benchmark::State& State, Test T) {
  Operands<Set>& D = Data<Set>();
  for (auto _ : State) {
    for (std::size_t I = 0; I < Pairs; ++I) {
      const bool Answer = T(D.Left[I], D.Right[I]);
      Keep(Answer);
    }
  }
  State.SetItemsProcessed(static_cast<std::int64_t>(State.iterations() * Pairs));
}

using Set_Type = FruitSet::Set_Type;
std::size_t Pos(Fruit F) { return static_cast<std::size_t>(F); }

// Bitset has no subset test of its own: the usual idiom is (L & ~R) == 0, (L & R) == L and friends.
bool Subset(const Bitset& L, const Bitset& R) { return (L & ~R).none(); }
bool Proper_Subset(const Bitset& L, const Bitset& R) { return L != R && Subset(L, R); }

void Union_FruitSet(benchmark::State& S) {
  Run_Set_Result<Set_Type>(S, [](const Set_Type& L, const Set_Type& R, Fruit) { return L + R; });
}
void Union_Bitset(benchmark::State& S) {
  Run_Set_Result<Bitset>(S, [](const Bitset& L, const Bitset& R, Fruit) { return L | R; });
}
void Intersection_FruitSet(benchmark::State& S) {
  Run_Set_Result<Set_Type>(S, [](const Set_Type& L, const Set_Type& R, Fruit) { return L * R; });
}
void Intersection_Bitset(benchmark::State& S) {
  Run_Set_Result<Bitset>(S, [](const Bitset& L, const Bitset& R, Fruit) { return L & R; });
}
void Difference_FruitSet(benchmark::State& S) {
  Run_Set_Result<Set_Type>(S, [](const Set_Type& L, const Set_Type& R, Fruit) { return L - R; });
}
void Difference_Bitset(benchmark::State& S) {
  Run_Set_Result<Bitset>(S, [](const Bitset& L, const Bitset& R, Fruit) { return L & ~R; });
}
// Both sides check the element: FruitSet raises Constraint_Error, bitset::set and reset throw
// std::out_of_range.
void Add_FruitSet(benchmark::State& S) {
  Run_Set_Result<Set_Type>(S, [](const Set_Type& L, const Set_Type&, Fruit E) { return L + E; });
}
void Add_Bitset(benchmark::State& S) {
  Run_Set_Result<Bitset>(S, [](const Bitset& L, const Bitset&, Fruit E) { return Bitset(L).set(Pos(E)); });
}
void Remove_FruitSet(benchmark::State& S) {
  Run_Set_Result<Set_Type>(S, [](const Set_Type& L, const Set_Type&, Fruit E) { return L - E; });
}
void Remove_Bitset(benchmark::State& S) {
  Run_Set_Result<Bitset>(S, [](const Bitset& L, const Bitset&, Fruit E) { return Bitset(L).reset(Pos(E)); });
}
void Subset_FruitSet(benchmark::State& S) {
  Run_Comparison<Set_Type>(S, [](const Set_Type& L, const Set_Type& R) { return L <= R; });
}
void Subset_Bitset(benchmark::State& S) {
  Run_Comparison<Bitset>(S, [](const Bitset& L, const Bitset& R) { return Subset(L, R); });
}
void Proper_Subset_FruitSet(benchmark::State& S) {
  Run_Comparison<Set_Type>(S, [](const Set_Type& L, const Set_Type& R) { return L < R; });
}
void Proper_Subset_Bitset(benchmark::State& S) {
  Run_Comparison<Bitset>(S, [](const Bitset& L, const Bitset& R) { return Proper_Subset(L, R); });
}
void Superset_FruitSet(benchmark::State& S) {
  Run_Comparison<Set_Type>(S, [](const Set_Type& L, const Set_Type& R) { return L >= R; });
}
void Superset_Bitset(benchmark::State& S) {
  Run_Comparison<Bitset>(S, [](const Bitset& L, const Bitset& R) { return Subset(R, L); });
}
void Proper_Superset_FruitSet(benchmark::State& S) {
  Run_Comparison<Set_Type>(S, [](const Set_Type& L, const Set_Type& R) { return L > R; });
}
void Proper_Superset_Bitset(benchmark::State& S) {
  Run_Comparison<Bitset>(S, [](const Bitset& L, const Bitset& R) { return Proper_Subset(R, L); });
}

}  // namespace

BENCHMARK(Union_FruitSet);
BENCHMARK(Union_Bitset);
BENCHMARK(Intersection_FruitSet);
BENCHMARK(Intersection_Bitset);
BENCHMARK(Difference_FruitSet);
BENCHMARK(Difference_Bitset);
BENCHMARK(Add_FruitSet);
BENCHMARK(Add_Bitset);
BENCHMARK(Remove_FruitSet);
BENCHMARK(Remove_Bitset);
BENCHMARK(Subset_FruitSet);
BENCHMARK(Subset_Bitset);
BENCHMARK(Proper_Subset_FruitSet);
BENCHMARK(Proper_Subset_Bitset);
BENCHMARK(Superset_FruitSet);
BENCHMARK(Superset_Bitset);
BENCHMARK(Proper_Superset_FruitSet);
BENCHMARK(Proper_Superset_Bitset);

BENCHMARK_MAIN();
