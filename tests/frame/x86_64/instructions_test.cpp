// The x86-64 decoder on byte sequences: every way a division names its divisor, and the privileged
// instructions against their unprivileged neighbours.
#include "frame/x86_64/instructions.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using orvane::detail::x86_64::Decode_Divisor;
using orvane::detail::x86_64::Divisor;
using orvane::detail::x86_64::Is_Privileged;
using orvane::detail::x86_64::Registers;

using Bytes = std::vector<std::uint8_t>;

// Register N has 0x10 + N in its low byte and 0x80 + N in the next, so every byte register is told
// apart from every other.
Registers Machine() {
  Registers R{};
  for (int N = 0; N < 16; ++N) {
    R.General[N] = 0x7060'5040'3020'0000 + (std::uint64_t(0x80 + N) << 8) + std::uint64_t(0x10 + N);
  }
  R.Instruction_Pointer = 0x40'1000;
  return R;
}

enum Reg { Rax, Rcx, Rdx, Rbx, Rsp, Rbp, Rsi, Rdi, R8, R9, R10, R11, R12, R13, R14, R15 };

std::uint64_t G(int N) { return Machine().General[N]; }

Divisor In_Register(unsigned Size, std::uint64_t Value) {
  const std::uint64_t Mask = Size == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * Size)) - 1;
  return {Size, false, Value & Mask, 0};
}
Divisor In_Memory(unsigned Size, std::uint64_t Address) { return {Size, true, 0, Address}; }

std::string Hex(const Bytes& Code) {
  std::string Text;
  for (std::uint8_t B : Code) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    Text += Digits[B >> 4];
    Text += Digits[B & 15];
    Text += ' ';
  }
  return Text;
}

TEST(Divisor_Decoding, FindsTheOperandOfEveryDivisionForm) {
  const std::uint64_t IP = Machine().Instruction_Pointer;
  struct Case {
    Bytes Code;
    std::optional<Divisor> Expected;
  };
  const Case Cases[] = {
      // Registers, by size.
      {{0xF7, 0xF9}, In_Register(4, G(Rcx))},        // idiv ecx
      {{0xF7, 0xF8}, In_Register(4, G(Rax))},        // idiv eax
      {{0xF7, 0xF1}, In_Register(4, G(Rcx))},        // div ecx
      {{0x48, 0xF7, 0xF9}, In_Register(8, G(Rcx))},  // idiv rcx
      {{0x66, 0xF7, 0xF9}, In_Register(2, G(Rcx))},  // idiv cx
      {{0x41, 0xF7, 0xF9}, In_Register(4, G(R9))},   // idiv r9d
      {{0x49, 0xF7, 0xFA}, In_Register(8, G(R10))},  // idiv r10
      {{0xF6, 0xF1}, In_Register(1, G(Rcx))},        // div cl
      {{0xF6, 0xFD}, In_Register(1, G(Rcx) >> 8)},   // idiv ch
      {{0xF6, 0xFF}, In_Register(1, G(Rbx) >> 8)},   // idiv bh
      {{0xF6, 0xFC}, In_Register(1, G(Rax) >> 8)},   // idiv ah
      {{0x40, 0xF6, 0xFD}, In_Register(1, G(Rbp))},  // idiv bpl
      {{0x40, 0xF6, 0xFE}, In_Register(1, G(Rsi))},  // idiv sil
      {{0x41, 0xF6, 0xFD}, In_Register(1, G(R13))},  // idiv r13b
      {{0x64, 0xF7, 0xF9}, In_Register(4, G(Rcx))},  // a segment does not touch a register
      // Prefixes: REX counts only right before the opcode; 66 gives way to REX.W.
      {{0x48, 0x66, 0xF7, 0xF9}, In_Register(2, G(Rcx))},
      {{0x66, 0x48, 0xF7, 0xF9}, In_Register(8, G(Rcx))},
      {{0x3E, 0xF2, 0xF7, 0xF9}, In_Register(4, G(Rcx))},
      // Memory: base, displacement, index, scale.
      {{0xF7, 0x38}, In_Memory(4, G(Rax))},                                  // [rax]
      {{0xF7, 0x7D, 0x08}, In_Memory(4, G(Rbp) + 8)},                        // [rbp+8]
      {{0x41, 0xF7, 0x7D, 0x00}, In_Memory(4, G(R13))},                      // [r13+0]
      {{0xF7, 0xBE, 0x00, 0x01, 0x00, 0x00}, In_Memory(4, G(Rsi) + 0x100)},  // [rsi+0x100]
      {{0xF7, 0xBE, 0xFC, 0xFF, 0xFF, 0xFF}, In_Memory(4, G(Rsi) - 4)},      // [rsi-4]
      {{0x66, 0xF7, 0x7C, 0x24, 0xFE}, In_Memory(2, G(Rsp) - 2)},            // [rsp-2]
      {{0xF7, 0x7C, 0x8E, 0x04}, In_Memory(4, G(Rsi) + G(Rcx) * 4 + 4)},     // [rsi+rcx*4+4]
      {{0x48, 0xF7, 0x3C, 0xCE}, In_Memory(8, G(Rsi) + G(Rcx) * 8)},         // [rsi+rcx*8]
      {{0x4B, 0xF7, 0x3C, 0xCC}, In_Memory(8, G(R12) + G(R9) * 8)},          // [r12+r9*8]
      {{0x42, 0xF7, 0x3C, 0x20}, In_Memory(4, G(Rax) + G(R12))},             // r12 as index
      {{0xF7, 0x3C, 0x25, 0x00, 0x20, 0x00, 0x00}, In_Memory(4, 0x2000)},    // [0x2000]
      {{0xF7, 0x3C, 0x65, 0x10, 0x00, 0x00, 0x00}, In_Memory(4, 0x10)},      // index 4 is none, however scaled
      {{0x41, 0xF7, 0x3C, 0x24}, In_Memory(4, G(R12))},                      // [r12]
      {{0xF6, 0x3D, 0x10, 0x00, 0x00, 0x00}, In_Memory(1, IP + 6 + 0x10)},   // [rip+0x10]
      {{0x41, 0xF6, 0x3D, 0xF0, 0xFF, 0xFF, 0xFF}, In_Memory(1, IP + 7 - 0x10)},  // [rip-0x10]
      {{0x67, 0xF7, 0x78, 0x04}, In_Memory(4, (G(Rax) + 4) & 0xFFFF'FFFF)},       // [eax+4]
      {{0x67, 0xF6, 0x3D, 0x00, 0x00, 0x00, 0x00}, In_Memory(1, (IP + 7) & 0xFFFF'FFFF)},
      {{0x2E, 0xF7, 0x38}, In_Memory(4, G(Rax))},  // cs: has no base
      // Nothing to go by: other instructions, FS and GS, bytes cut short.
      {{0x64, 0xF7, 0x3C, 0x25, 0x00, 0x00, 0x00, 0x00}, std::nullopt},
      {{0x65, 0xF7, 0x38}, std::nullopt},
      {{0xF7, 0xD9}, std::nullopt},              // neg ecx
      {{0xF7, 0xE1}, std::nullopt},              // mul ecx
      {{0xF7, 0xC1, 1, 0, 0, 0}, std::nullopt},  // test ecx, 1
      {{0x0F, 0xAF, 0xC1}, std::nullopt},        // imul eax, ecx
      {{0xF4}, std::nullopt},
      {{}, std::nullopt},
      {{0xF7}, std::nullopt},
      {{0xF7, 0x7C, 0x24}, std::nullopt},
      {{0xF7, 0x3C}, std::nullopt},
      {{0xF6, 0x3D, 0x10, 0x00, 0x00}, std::nullopt},
      {{0xF7, 0xBE, 0x00, 0x01}, std::nullopt},
      {Bytes(15, 0x66), std::nullopt},
      {{0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0xF7, 0xF9},
       std::nullopt},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(Hex(C.Code));
    const std::optional<Divisor> Found = Decode_Divisor(C.Code, Machine());
    ASSERT_EQ(Found.has_value(), C.Expected.has_value());
    if (!Found) continue;
    EXPECT_EQ(Found->Size, C.Expected->Size);
    EXPECT_EQ(Found->In_Memory, C.Expected->In_Memory);
    EXPECT_EQ(Found->Value, C.Expected->Value);
    EXPECT_EQ(Found->Address, C.Expected->Address);
  }
}

TEST(Privileged_Instructions, AreTheOnesUserCodeMayNotRun) {
  struct Case {
    Bytes Code;
    bool Privileged;
  };
  const Case Cases[] = {
      {{0xF4}, true},                    // hlt
      {{0xFA}, true},                    // cli
      {{0xFB}, true},                    // sti
      {{0xE4, 0x80}, true},              // in al, 0x80
      {{0xE7, 0x80}, true},              // out 0x80, eax
      {{0xEC}, true},                    // in al, dx
      {{0x66, 0xED}, true},              // in ax, dx
      {{0xEE}, true},                    // out dx, al
      {{0x6C}, true},                    // insb
      {{0xF3, 0x6E}, true},              // rep outsb
      {{0x48, 0x6F}, true},              // outs with a REX prefix
      {{0x0F, 0x06}, true},              // clts
      {{0x48, 0x0F, 0x07}, true},        // sysretq
      {{0x0F, 0x08}, true},              // invd
      {{0x0F, 0x09}, true},              // wbinvd
      {{0x0F, 0x20, 0xC0}, true},        // mov rax, cr0
      {{0x0F, 0x22, 0xD8}, true},        // mov cr3, rax
      {{0x0F, 0x21, 0xF8}, true},        // mov rax, dr7
      {{0x0F, 0x23, 0xF8}, true},        // mov dr7, rax
      {{0x0F, 0x30}, true},              // wrmsr
      {{0x0F, 0x32}, true},              // rdmsr
      {{0x0F, 0x31}, true},              // rdtsc, when the kernel keeps it
      {{0x0F, 0x33}, true},              // rdpmc, likewise
      {{0x0F, 0x35}, true},              // sysexit
      {{0x0F, 0x00, 0xD0}, true},        // lldt ax
      {{0x0F, 0x00, 0x18}, true},        // ltr [rax]
      {{0x0F, 0x00, 0xC0}, true},        // sldt eax
      {{0x0F, 0x00, 0x08}, true},        // str [rax]
      {{0x0F, 0x01, 0x10}, true},        // lgdt [rax]
      {{0x0F, 0x01, 0x18}, true},        // lidt [rax]
      {{0x0F, 0x01, 0x00}, true},        // sgdt [rax]
      {{0x0F, 0x01, 0x0C, 0x24}, true},  // sidt [rsp]
      {{0x0F, 0x01, 0x38}, true},        // invlpg [rax]
      {{0x0F, 0x01, 0xF0}, true},        // lmsw ax
      {{0x0F, 0x01, 0x30}, true},        // lmsw [rax]
      {{0x0F, 0x01, 0xE0}, true},        // smsw eax
      {{0x0F, 0x01, 0xD1}, true},        // xsetbv
      {{0x0F, 0x01, 0xF8}, true},        // swapgs
      {{0x0F, 0x01, 0xF9}, true},        // rdtscp
      // Their neighbours, which any code may run.
      {{0x90}, false},        // nop
      {{0x8B, 0x00}, false},  // mov eax, [rax]
      {{0x48, 0x8B, 0x04, 0x25, 0, 0, 0, 0x80}, false},
      {{0xCC}, false},              // int3
      {{0xCD, 0x80}, false},        // int 0x80
      {{0xF7, 0xF9}, false},        // idiv ecx
      {{0x0F, 0x0B}, false},        // ud2
      {{0x0F, 0x05}, false},        // syscall
      {{0x0F, 0xA2}, false},        // cpuid
      {{0x0F, 0x00, 0xE0}, false},  // verr ax
      {{0x0F, 0x00, 0x28}, false},  // verw [rax]
      {{0x0F, 0x01, 0xD0}, false},  // xgetbv
      {{0x0F, 0x01, 0xEF}, false},  // wrpkru
      {{0x0F, 0x01, 0xC8}, false},  // monitor
      {{0x0F, 0x01, 0x28}, false},  // rstorssp [rax]
      {{0xC5, 0xF8, 0x77}, false},  // vzeroupper
      // Cut short.
      {{}, false},
      {{0x66}, false},
      {{0x0F}, false},
      {{0x0F, 0x01}, false},
      {{0x0F, 0x00}, false},
      {Bytes(15, 0xF3), false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(Hex(C.Code));
    EXPECT_EQ(Is_Privileged(C.Code), C.Privileged);
  }
}

}  // namespace
