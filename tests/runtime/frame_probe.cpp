// A program with the same entry as orvane whose main procedure is picked by its first argument, so
// tests can watch whole runs of the frame: shutdown, the report, faults and the exit status.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "driver/orvane.hpp"
#include "runtime/exceptions.hpp"
#include "runtime/finalization.hpp"
#include "runtime/report.hpp"
#include "runtime/startup.hpp"
#include "textio/output.hpp"

namespace {

using namespace orvane;

// Faults the compiler can neither see through nor remove.

volatile std::uintptr_t Address_3 = 3;

void Read_Address_3() { (void)*reinterpret_cast<volatile const char*>(Address_3); }

// Aligned, and the page above it can be read.
void Write_Read_Only_Page() {
  const long Page = sysconf(_SC_PAGESIZE);
  void* Pages = mmap(nullptr, 2 * static_cast<std::size_t>(Page), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (Pages == MAP_FAILED) _exit(120);
  *static_cast<volatile char*>(Pages) = 1;
}

// A sanitizer would report the division before it faults. The GNU attribute spelling, which g++
// and clang++ both take; [[gnu::no_sanitize]] is g++'s alone.
__attribute__((no_sanitize("undefined"))) void Divide_By_Zero() {
  volatile int Numerator = 1;
  volatile int Zero = 0;
  volatile int Quotient = Numerator / Zero;
  (void)Quotient;
}

volatile bool Keep_Recursing = true;

int Recurse(int Depth) {
  volatile char Frame[512];
  Frame[0] = static_cast<char>(Depth);
  if (!Keep_Recursing) return 0;
  return Recurse(Depth + 1) + Frame[0];
}

void Overflow_Stack() {
  // An unlimited stack would take all memory before it overflows.
  rlimit Limit;
  getrlimit(RLIMIT_STACK, &Limit);
  if (Limit.rlim_cur == RLIM_INFINITY || Limit.rlim_cur > 8 << 20) Limit.rlim_cur = 8 << 20;
  setrlimit(RLIMIT_STACK, &Limit);
  Recurse(0);
}

// For runs that end by a signal: no core file, and an end in 10 seconds should they loop.
void Bounded() {
  rlimit None{0, 0};
  setrlimit(RLIMIT_CORE, &None);
  alarm(10);
}

class Failing_Cleanup final : public Finalizable {
 public:
  void Finalize() override { Raise_Exception(Data_Error, ""); }
};
class Faulting_Cleanup final : public Finalizable {
 public:
  void Finalize() override { Write_Read_Only_Page(); }
};
class Counting_Cleanup final : public Finalizable {
 public:
  void Finalize() override { (void)!write(2, "clean-up\n", 9); }
};
constinit Failing_Cleanup Failing;
constinit Faulting_Cleanup Faulting;
constinit Counting_Cleanup Counting;

struct Probe {
  std::string_view Name;
  void (*Before)();  // before Run_Main, when not null
  Main_Procedure Body;
  void (*After)();  // after Run_Main returned, when not null
};

const Probe Probes[] = {
    {"unfinished-line", nullptr, [] { Put("partial"); }, nullptr},
    {"raise-after-unfinished-line", nullptr,
     [] {
       Put("partial");
       volatile int Invalid = 9;
       (void)(FruitSet::Empty_Set + static_cast<Fruit>(Invalid));
       Put("after");
     },
     nullptr},
    {"line-mark-fails", nullptr,
     [] {
       Put("partial");
       const int Full = open("/dev/full", O_WRONLY);
       if (Full < 0 || dup2(Full, 1) < 0) _exit(120);
     },
     nullptr},
    // Registered after the file layer, so finalized before it.
    {"clean-up-fails", nullptr,
     [] {
       Register_Global_Cleanup(Failing);
       Put("partial");
     },
     nullptr},
    {"finalize-twice", nullptr,
     [] {
       Register_Global_Cleanup(Counting);
       Put("partial");
       Finalize_Program();
       Finalize_Program();
     },
     nullptr},
    {"exit-status", nullptr, [] { Set_Exit_Status(3); }, nullptr},
    {"stack-overflow", nullptr, Overflow_Stack, nullptr},
    {"read-address-3", nullptr, Read_Address_3, nullptr},
    {"write-read-only-page", nullptr, Write_Read_Only_Page, nullptr},
    {"divide-by-zero", nullptr, Divide_By_Zero, nullptr},
    {"illegal-instruction", nullptr, [] { __builtin_trap(); }, nullptr},
    {"fault-after-unfinished-line", nullptr,
     [] {
       Put("partial");
       Read_Address_3();
     },
     nullptr},
    // Registered before the file layer, so finalized after it: the line is completed first.
    {"fault-during-shutdown", [] { Register_Global_Cleanup(Faulting); }, [] { Put("partial"); }, nullptr},
    {"fault-then-fault-during-shutdown", [] { Register_Global_Cleanup(Faulting); },
     [] {
       Put("partial");
       Read_Address_3();
     },
     nullptr},
    // A report that faults every time it is written: the process must end, not loop.
    {"fault-in-report", Bounded,
     [] {
       stderr = reinterpret_cast<std::FILE*>(8);
       Rcheck_04("frame_probe", 1);
     },
     nullptr},
    {"fault-after-main", Bounded, [] {}, Read_Address_3},
};

}  // namespace

int main(int argc, char** argv, char** envp) {
  const std::string_view Wanted = argc > 1 ? argv[1] : "";
  for (const Probe& P : Probes) {
    if (P.Name != Wanted) continue;
    if (P.Before != nullptr) P.Before();
    const int Status = Run_Main(argc, argv, envp, P.Body);
    if (P.After != nullptr) P.After();
    return Status;
  }
  return 120;
}
