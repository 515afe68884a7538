// What an x86-64 instruction says about the fault it raised, decoded from its bytes: whether it is
// privileged, and where the divisor of a division lives. Pure functions, so every form can be
// checked on byte sequences; reading the bytes and the registers is the caller's part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orvane::detail::x86_64 {

// The longest instruction the processor accepts.
constexpr std::size_t Longest_Instruction = 15;

// The general registers in the order the instruction encoding numbers them (rax, rcx, rdx, rbx,
// rsp, rbp, rsi, rdi, r8 .. r15), and the address of the instruction.
struct Registers {
  std::uint64_t General[16];
  std::uint64_t Instruction_Pointer;
};

// The divisor of a div or idiv: its value when it is a register, its address when it is memory.
struct Divisor {
  unsigned Size;  // in bytes: 1, 2, 4 or 8
  bool In_Memory;
  std::uint64_t Value;    // when not In_Memory: the register's low Size bytes
  std::uint64_t Address;  // when In_Memory
};

// The divisor of the div or idiv that Code begins with (the bytes at the instruction pointer, as
// many as could be read). Nothing when Code is not such an instruction, is cut short, or addresses
// its operand through the FS or GS segment, whose base is not among the registers.
std::optional<Divisor> Decode_Divisor(std::span<const std::uint8_t> Code, const Registers& Machine);

// Whether Code begins with an instruction that only the kernel may run, or that this mode forbids
// user code (the time-stamp and counter reads, the descriptor-table stores): the ones whose
// general-protection fault is a privileged-instruction fault.
bool Is_Privileged(std::span<const std::uint8_t> Code);

}  // namespace orvane::detail::x86_64
