// Decoding the few x86-64 instructions whose faults the signal alone leaves ambiguous.
#include "frame/x86_64/instructions.hpp"

namespace orvane::detail::x86_64 {

namespace {

// The prefixes in front of an opcode, as far as the two decoders need them.
struct Prefixes {
  std::size_t Length;
  bool Operand_Size;  // 66
  bool Address_Size;  // 67
  bool Far_Segment;   // 64 or 65: FS or GS
  std::uint8_t Rex;   // 40 .. 4F, or 0
};

std::optional<Prefixes> Read_Prefixes(std::span<const std::uint8_t> Code) {
  Prefixes P{};
  for (std::size_t I = 0; I < Code.size() && I < Longest_Instruction; ++I) {
    const std::uint8_t Byte = Code[I];
    if (Byte >= 0x40 && Byte <= 0x4F) {
      P.Rex = Byte;
      continue;
    }
    switch (Byte) {
      case 0x66: P.Operand_Size = true; break;
      case 0x67: P.Address_Size = true; break;
      case 0x64:
      case 0x65: P.Far_Segment = true; break;
      // The other segments have no base in 64-bit mode; lock and the repeats change nothing here.
      case 0x26:
      case 0x2E:
      case 0x36:
      case 0x3E:
      case 0xF0:
      case 0xF2:
      case 0xF3: break;
      default: P.Length = I; return P;
    }
    // A REX prefix counts only right before the opcode.
    P.Rex = 0;
  }
  return std::nullopt;
}

constexpr std::uint8_t Rex_W = 8;
constexpr std::uint8_t Rex_X = 2;
constexpr std::uint8_t Rex_B = 1;

std::uint64_t Low_Bytes(std::uint64_t Value, unsigned Size) {
  return Size == 8 ? Value : Value & ((std::uint64_t{1} << (8 * Size)) - 1);
}

// The signed little-endian displacement of Size bytes at Code[At], moving At past it.
std::optional<std::int64_t> Displacement(std::span<const std::uint8_t> Code, std::size_t& At, unsigned Size) {
  if (Code.size() < At + Size) return std::nullopt;
  std::uint32_t Raw = 0;
  for (unsigned K = 0; K < Size; ++K) Raw |= std::uint32_t{Code[At + K]} << (8 * K);
  At += Size;
  return Size == 1 ? std::int64_t{static_cast<std::int8_t>(Raw)} : std::int64_t{static_cast<std::int32_t>(Raw)};
}

}  // namespace

std::optional<Divisor> Decode_Divisor(std::span<const std::uint8_t> Code, const Registers& Machine) {
  const std::optional<Prefixes> P = Read_Prefixes(Code);
  if (!P) return std::nullopt;
  std::size_t At = P->Length;
  if (Code.size() < At + 2) return std::nullopt;
  const std::uint8_t Opcode = Code[At];
  const std::uint8_t Mod_Rm = Code[At + 1];
  At += 2;
  const unsigned Mod = Mod_Rm >> 6;
  const unsigned Operation = (Mod_Rm >> 3) & 7;  // 6: div, 7: idiv
  const unsigned Rm = Mod_Rm & 7;
  if ((Opcode != 0xF6 && Opcode != 0xF7) || (Operation != 6 && Operation != 7)) return std::nullopt;
  const unsigned Size = Opcode == 0xF6 ? 1 : (P->Rex & Rex_W) ? 8 : P->Operand_Size ? 2 : 4;

  if (Mod == 3) {
    std::uint64_t Value;
    // Without REX the byte registers 4 to 7 are ah, ch, dh and bh; with it, spl, bpl, sil and dil.
    if (Size == 1 && P->Rex == 0 && Rm >= 4) {
      Value = Machine.General[Rm - 4] >> 8;
    } else {
      Value = Machine.General[Rm | ((P->Rex & Rex_B) ? 8 : 0)];
    }
    return Divisor{Size, false, Low_Bytes(Value, Size), 0};
  }

  if (P->Far_Segment) return std::nullopt;
  std::uint64_t Address = 0;
  bool Wide_Displacement = Mod == 2;
  if (Rm == 4) {
    if (Code.size() < At + 1) return std::nullopt;
    const std::uint8_t Sib = Code[At++];
    const unsigned Index = ((Sib >> 3) & 7) | ((P->Rex & Rex_X) ? 8 : 0);
    if (Index != 4) Address += Machine.General[Index] << (Sib >> 6);  // rsp is never an index
    if ((Sib & 7) == 5 && Mod == 0) {
      Wide_Displacement = true;  // no base
    } else {
      Address += Machine.General[(Sib & 7) | ((P->Rex & Rex_B) ? 8 : 0)];
    }
  } else if (Rm == 5 && Mod == 0) {
    // Relative to the next instruction, which a division ends right after the displacement.
    const std::optional<std::int64_t> Offset = Displacement(Code, At, 4);
    if (!Offset) return std::nullopt;
    Address = Machine.Instruction_Pointer + At + static_cast<std::uint64_t>(*Offset);
    if (P->Address_Size) Address &= 0xFFFF'FFFF;
    return Divisor{Size, true, 0, Address};
  } else {
    Address += Machine.General[Rm | ((P->Rex & Rex_B) ? 8 : 0)];
  }
  if (Mod == 1 || Wide_Displacement) {
    const std::optional<std::int64_t> Offset = Displacement(Code, At, Mod == 1 ? 1 : 4);
    if (!Offset) return std::nullopt;
    Address += static_cast<std::uint64_t>(*Offset);
  }
  if (P->Address_Size) Address &= 0xFFFF'FFFF;
  return Divisor{Size, true, 0, Address};
}

bool Is_Privileged(std::span<const std::uint8_t> Code) {
  const std::optional<Prefixes> P = Read_Prefixes(Code);
  if (!P) return false;
  const std::size_t At = P->Length;
  switch (Code[At]) {
    case 0xF4:  // hlt
    case 0xFA:  // cli
    case 0xFB:  // sti
    case 0x6C:  // ins, outs
    case 0x6D:
    case 0x6E:
    case 0x6F:
    case 0xE4:  // in, out with a port number
    case 0xE5:
    case 0xE6:
    case 0xE7:
    case 0xEC:  // in, out through dx
    case 0xED:
    case 0xEE:
    case 0xEF: return true;
    case 0x0F: break;
    default: return false;
  }
  if (Code.size() < At + 2) return false;
  const std::uint8_t Second = Code[At + 1];
  switch (Second) {
    case 0x06:  // clts
    case 0x07:  // sysret
    case 0x08:  // invd
    case 0x09:  // wbinvd
    case 0x20:  // mov from and to the control and debug registers
    case 0x21:
    case 0x22:
    case 0x23:
    case 0x30:  // wrmsr
    case 0x32:  // rdmsr
    case 0x35:  // sysexit
    case 0x31:  // rdtsc and rdpmc, while the kernel keeps them to itself
    case 0x33: return true;
    case 0x00:
    case 0x01: break;
    default: return false;
  }
  if (Code.size() < At + 3) return false;
  const std::uint8_t Mod_Rm = Code[At + 2];
  const unsigned Operation = (Mod_Rm >> 3) & 7;
  // sldt, str, lldt, ltr.
  if (Second == 0x00) return Operation <= 3;
  // sgdt, sidt, lgdt, lidt, smsw, lmsw, invlpg; in the register forms smsw and lmsw, and xsetbv,
  // swapgs, rdtscp.
  if ((Mod_Rm >> 6) != 3) return Operation != 5;
  return Operation == 4 || Operation == 6 || Mod_Rm == 0xD1 || Mod_Rm == 0xF8 || Mod_Rm == 0xF9;
}

}  // namespace orvane::detail::x86_64
