// Finding marks on x86-64: with AVX2, where the processor has it, one pass finds either mark, where
// memchr would take two.
#include <cpuid.h>
#include <immintrin.h>

#include "textio/detail/find_mark.hpp"

namespace orvane::detail {

namespace {

constexpr char LM = 10;
constexpr char PM = 12;

// The marks 0x0A and 0x0C are two of the four bytes (with 0x08 and 0x0E) that bits 1 and 2 cleared
// turn into 0x08: one AND and one compare a vector find all four, and the other two are passed
// over. Half the work of two memchr, where a line is long.
__attribute__((target("avx2"))) inline __m256i Candidates(const char* At) {
  const __m256i Bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(At));
  return _mm256_cmpeq_epi8(_mm256_and_si256(Bytes, _mm256_set1_epi8(~0x06)), _mm256_set1_epi8(0x08));
}

// The first mark among the candidates of the 32 bytes at At; null when they are all 0x08 or 0x0E.
__attribute__((target("avx2"))) inline const char* First_Mark(const char* At, __m256i Found) {
  for (unsigned Hits = static_cast<unsigned>(_mm256_movemask_epi8(Found)); Hits != 0; Hits &= Hits - 1) {
    const char* const Byte = At + __builtin_ctz(Hits);
    if (*Byte == LM || *Byte == PM) return Byte;
  }
  return nullptr;
}

__attribute__((target("avx2"))) const char* Find_Either_AVX2(const char* First, std::size_t Size) {
  std::size_t Done = 0;
  for (; Size - Done >= 128; Done += 128) {
    const char* const Next = First + Done;
    const __m256i A = Candidates(Next), B = Candidates(Next + 32), C = Candidates(Next + 64),
                  D = Candidates(Next + 96);
    const __m256i Any = _mm256_or_si256(_mm256_or_si256(A, B), _mm256_or_si256(C, D));
    if (_mm256_testz_si256(Any, Any)) continue;
    if (const char* Mark = First_Mark(Next, A)) return Mark;
    if (const char* Mark = First_Mark(Next + 32, B)) return Mark;
    if (const char* Mark = First_Mark(Next + 64, C)) return Mark;
    if (const char* Mark = First_Mark(Next + 96, D)) return Mark;
  }
  for (; Size - Done >= 32; Done += 32)
    if (const char* Mark = First_Mark(First + Done, Candidates(First + Done))) return Mark;
  if (Done == Size) return nullptr;
  // The last bytes, in the 32 that end the run when there are as many: those before Done hold no
  // mark, so the first one found is the first after them.
  if (Size >= 32) return First_Mark(First + Size - 32, Candidates(First + Size - 32));
  for (const char* Next = First; Next != First + Size; ++Next)
    if (*Next == LM || *Next == PM) return Next;
  return nullptr;
}

// Whether the processor has AVX2 and the system saves its registers. Asked here, at the first scan,
// rather than through __builtin_cpu_supports, whose start-up code every run would pay for.
bool Has_AVX2() {
  unsigned A, B, C, D;
  if (__get_cpuid(1, &A, &B, &C, &D) == 0 || (C & bit_OSXSAVE) == 0 || (C & bit_AVX) == 0) return false;
  unsigned Saved_Low, Saved_High;
  asm("xgetbv" : "=a"(Saved_Low), "=d"(Saved_High) : "c"(0));
  if ((Saved_Low & 0x6) != 0x6) return false;  // the XMM and YMM state
  return __get_cpuid_count(7, 0, &A, &B, &C, &D) != 0 && (B & bit_AVX2) != 0;
}

}  // namespace

const char* Find_Mark(const char* First, std::size_t Size, bool Page_Marks) {
  static const bool AVX2 = Has_AVX2();
  // A line mark alone is what memchr finds best.
  if (Page_Marks && AVX2) return Find_Either_AVX2(First, Size);
  return Find_Mark_Portably(First, Size, Page_Marks);
}

}  // namespace orvane::detail
