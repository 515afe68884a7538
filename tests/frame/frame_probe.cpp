// A program with the same entry as orvane whose main procedure is picked by its first argument, so
// tests can watch whole runs of the frame: shutdown, the report, faults and the exit status.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "driver/orvane.hpp"
#include "frame/probe_platform.hpp"
#include "orvane/core/exceptions.hpp"
#include "orvane/core/finalization.hpp"
#include "orvane/frame/report.hpp"
#include "orvane/frame/startup.hpp"
#include "orvane/textio/named_files.hpp"
#include "orvane/textio/output.hpp"
#include "orvane/textio/owned_file.hpp"

namespace {

using namespace orvane;
using namespace orvane::testing;

// Faults the compiler can neither see through nor remove.

volatile std::uintptr_t Address_3 = 3;

void Read_Address_3() { (void)*reinterpret_cast<volatile const char*>(Address_3); }

// Aligned, and the page above it can be read.
void Write_Read_Only_Page() { *static_cast<volatile char*>(Read_Only_Pages()) = 1; }

// A sanitizer would report the division before it faults. The GNU attribute spelling, which g++
// and clang++ both take; [[gnu::no_sanitize]] is g++'s alone.
__attribute__((no_sanitize("undefined"))) void Divide_By_Zero() {
  volatile int Numerator = 1;
  volatile int Zero = 0;
  volatile int Quotient = Numerator / Zero;
  (void)Quotient;
}

#if defined(__x86_64__)
// Instructions only the kernel may run: the processor raises a general-protection fault.
void Halt() { asm volatile("hlt"); }
void Clear_Interrupts() { asm volatile("cli"); }
void Read_Port() { asm volatile("inb $0x80, %%al" ::: "rax"); }
void Write_Port() { asm volatile("outb %%al, %%dx" ::"a"(0), "d"(0x80)); }

// A general-protection fault of an ordinary instruction: a non-canonical address.
void Read_Noncanonical_Address() { asm volatile("movq (%0), %%rax" ::"r"(0x8000'0000'0000'0000) : "rax"); }

// The trap flag makes the instruction after popf trap.
void Single_Step() { asm volatile("pushfq\n\torq $0x100, (%%rsp)\n\tpopfq\n\tnop" ::: "cc", "memory"); }

// Quotients one past the largest of their size: -128 / -1, -32768 / -1, INT_MIN / -1 and
// INT64_MIN / -1, the divisor in a register or in memory; the processor traps as it does for a
// zero divisor.
volatile std::int8_t Minus_One_8 = -1;
volatile std::int32_t Minus_One_32[] = {0, 0, -1};
volatile std::int64_t Minus_One_64[] = {0, -1};
volatile std::uint8_t Zero_8 = 0;

// ah .. bh without a REX prefix.
void Divide_Overflow_8_High_Byte() {
  asm volatile("movw $-128, %%ax\n\tmovb $-1, %%ch\n\tidivb %%ch" ::: "rax", "rcx");
}
// spl .. dil, which need one.
void Divide_Overflow_8_Low_Byte() {
  asm volatile("movw $-128, %%ax\n\tmovb $-1, %%sil\n\tidivb %%sil" ::: "rax", "rsi");
}
void Divide_Overflow_16() {
  asm volatile("movw $-32768, %%ax\n\tcwtd\n\tmovw $-1, %%cx\n\tidivw %%cx" ::: "rax", "rcx", "rdx");
}
void Divide_Overflow_32() {
  asm volatile("movl $0x80000000, %%eax\n\tcltd\n\tmovl $-1, %%r9d\n\tidivl %%r9d" ::: "rax", "rdx", "r9");
}
void Divide_Overflow_64() {
  asm volatile("movabsq $0x8000000000000000, %%rax\n\tcqto\n\tmovq $-1, %%r10\n\tidivq %%r10" ::
                   : "rax", "rdx", "r10");
}
// Relative to the instruction pointer.
void Divide_Overflow_8_Memory() { asm volatile("movw $-128, %%ax\n\tidivb %0" ::"m"(Minus_One_8) : "rax"); }
// On the stack.
void Divide_Overflow_16_Memory() {
  volatile std::int16_t Minus_One = -1;
  asm volatile("movw $-32768, %%ax\n\tcwtd\n\tidivw %0" ::"m"(Minus_One) : "rax", "rdx");
}
// Base, scaled index and displacement.
void Divide_Overflow_32_Memory() {
  asm volatile("movl $0x80000000, %%eax\n\tcltd\n\tidivl 4(%0,%1,4)" ::"r"(Minus_One_32), "r"(std::int64_t{1})
               : "rax", "rdx", "memory");
}
void Divide_Overflow_64_Memory() {
  asm volatile("movabsq $0x8000000000000000, %%rax\n\tcqto\n\tidivq (%0,%1,8)" ::"r"(Minus_One_64),
               "r"(std::int64_t{1})
               : "rax", "rdx", "memory");
}
// Unsigned: 2**32 / 1.
void Divide_Overflow_Unsigned() {
  asm volatile("movl $1, %%edx\n\txorl %%eax, %%eax\n\tmovl $1, %%ecx\n\tdivl %%ecx" ::: "rax", "rcx", "rdx");
}
void Divide_By_Zero_Register() {
  asm volatile("movl $1, %%eax\n\tcltd\n\txorl %%ecx, %%ecx\n\tidivl %%ecx" ::: "rax", "rcx", "rdx");
}
void Divide_By_Zero_Memory() { asm volatile("movw $1, %%ax\n\tdivb %0" ::"m"(Zero_8) : "rax"); }
#endif

#if defined(__x86_64__)
void Breakpoint() { asm volatile("int3"); }
#elif defined(__aarch64__)
void Breakpoint() { asm volatile("brk #0"); }
#endif

volatile bool Keep_Recursing = true;

int Recurse(int Depth) {
  volatile char Frame[512];
  Frame[0] = static_cast<char>(Depth);
  if (!Keep_Recursing) return 0;
  return Recurse(Depth + 1) + Frame[0];
}

void Overflow_Stack() {
  Limit_Stack();
  Recurse(0);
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
  void Finalize() override { std::fputs("clean-up\n", stderr); }
};
// Says it ran, then overflows the stack a second time.
class Overflowing_Cleanup final : public Finalizable {
 public:
  void Finalize() override {
    std::fputs("clean-up\n", stderr);
    Overflow_Stack();
  }
};
// Owners of channels: one in static storage, one on the heap, and one in a frame that a fault
// abandons, deep below anything the shutdown's own frames reach, so that its memory can be looked at
// afterwards. The probe's second argument is the directory of their files.
std::string Directory = ".";
Owned_File Static_Owner;
Owned_File* Heap_Owner = nullptr;
const File_Type* Abandoned_Owner = nullptr;  // the handle inside the abandoned Owned_File
File_Type Abandoned_Channel = nullptr;

[[gnu::noinline]] void Fault_Holding_An_Owned_File() {
  Owned_File Owned;
  Create(Owned, Out_File, Directory + "/abandoned");
  Put(Owned, "abandoned");
  static_assert(sizeof(Owned_File) == sizeof(File_Type));  // the handle is all it holds
  Abandoned_Owner = reinterpret_cast<const File_Type*>(&Owned);
  Abandoned_Channel = Owned;
  Read_Address_3();
}

[[gnu::noinline]] void Far_Down(void (*Then)()) {
  volatile char Padding[256 * 1024];
  // An index the compiler cannot know, so that the whole array takes its room on the stack.
  volatile std::size_t Last = sizeof Padding - 1;
  Padding[Last] = 0;
  Then();
  (void)Padding[Last];
}

// Finalized after the file layer: says what the shutdown did to the owners.
class Owner_Check final : public Finalizable {
 public:
  void Finalize() override {
    std::fputs(*Abandoned_Owner == Abandoned_Channel ? "abandoned owner untouched\n" : "abandoned owner written\n",
               stderr);
    std::fputs(File_Type(Static_Owner) == nullptr ? "static owner emptied\n" : "static owner kept\n", stderr);
    std::fputs(File_Type(*Heap_Owner) == nullptr ? "heap owner emptied\n" : "heap owner kept\n", stderr);
  }
};

constinit Failing_Cleanup Failing;
constinit Faulting_Cleanup Faulting;
constinit Counting_Cleanup Counting;
constinit Overflowing_Cleanup Overflowing;
constinit Owner_Check Owners;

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
       Make_Standard_Output_Fail();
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
    // The second overflow needs the guard page of the first back in place.
    {"stack-overflow-twice", [] { Register_Global_Cleanup(Overflowing); }, Overflow_Stack, nullptr},
    {"read-address-3", nullptr, Read_Address_3, nullptr},
    {"write-read-only-page", nullptr, Write_Read_Only_Page, nullptr},
    {"divide-by-zero", nullptr, Divide_By_Zero, nullptr},
    {"illegal-instruction", nullptr, [] { __builtin_trap(); }, nullptr},
#if defined(__x86_64__) || defined(__aarch64__)
    {"breakpoint", nullptr, Breakpoint, nullptr},
#endif
#if defined(__x86_64__)
    {"single-step", nullptr, Single_Step, nullptr},
    {"privileged-hlt", nullptr, Halt, nullptr},
    {"privileged-cli", nullptr, Clear_Interrupts, nullptr},
    {"privileged-in", nullptr, Read_Port, nullptr},
    {"privileged-out", nullptr, Write_Port, nullptr},
    {"non-canonical-address", nullptr, Read_Noncanonical_Address, nullptr},
    {"divide-overflow-8-high-byte", nullptr, Divide_Overflow_8_High_Byte, nullptr},
    {"divide-overflow-8-low-byte", nullptr, Divide_Overflow_8_Low_Byte, nullptr},
    {"divide-overflow-16", nullptr, Divide_Overflow_16, nullptr},
    {"divide-overflow-32", nullptr, Divide_Overflow_32, nullptr},
    {"divide-overflow-64", nullptr, Divide_Overflow_64, nullptr},
    {"divide-overflow-8-memory", nullptr, Divide_Overflow_8_Memory, nullptr},
    {"divide-overflow-16-memory", nullptr, Divide_Overflow_16_Memory, nullptr},
    {"divide-overflow-32-memory", nullptr, Divide_Overflow_32_Memory, nullptr},
    {"divide-overflow-64-memory", nullptr, Divide_Overflow_64_Memory, nullptr},
    {"divide-overflow-unsigned", nullptr, Divide_Overflow_Unsigned, nullptr},
    {"divide-by-zero-register", nullptr, Divide_By_Zero_Register, nullptr},
    {"divide-by-zero-memory", nullptr, Divide_By_Zero_Memory, nullptr},
#endif
    {"trap-sent", Bound_Run, [] { Trap_Sent_By_Another_Process(); }, nullptr},
    {"software-exception", Bound_Run, [] { Raise_Software_Exception(); }, nullptr},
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
    {"fault-in-report", Bound_Run,
     [] {
       Make_Standard_Error_Fault();
       Rcheck_04("frame_probe", 1);
     },
     nullptr},
    {"fault-after-main", Bound_Run, [] {}, Read_Address_3},
    {"fault-over-owned-files", [] { Register_Global_Cleanup(Owners); },
     [] {
       Create(Static_Owner, Out_File, Directory + "/static");
       Put(Static_Owner, "static");
       Heap_Owner = new Owned_File;
       Create(*Heap_Owner, Out_File, Directory + "/heap");
       Put(*Heap_Owner, "heap");
       Far_Down(Fault_Holding_An_Owned_File);
     },
     nullptr},
    // Fault handling that the system refuses ends the run before the body.
    {"sigaltstack-refused", Refuse_Sigaltstack, [] { Put("body ran"); }, nullptr},
    {"sigaction-refused", Refuse_Sigaction_On_Sigbus, [] { Put("body ran"); }, nullptr},
};

}  // namespace

int main(int argc, char** argv, char** envp) {
  const std::string_view Wanted = argc > 1 ? argv[1] : "";
  if (argc > 2) Directory = argv[2];
  for (const Probe& P : Probes) {
    if (P.Name != Wanted) continue;
    if (P.Before != nullptr) P.Before();
    const int Status = Run_Main(argc, argv, envp, P.Body);
    if (P.After != nullptr) P.After();
    return Status;
  }
  return 120;
}
