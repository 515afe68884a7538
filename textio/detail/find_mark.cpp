#include "textio/detail/find_mark.hpp"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ORVANE_FIND_MARK_AVX2 1
#endif

namespace orvane::detail {

namespace {

constexpr char LM = 10;
constexpr char PM = 12;

#ifdef ORVANE_FIND_MARK_AVX2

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

#endif

const char* Find_Either(const char* First, std::size_t Size) {
#ifdef ORVANE_FIND_MARK_AVX2
  if (__builtin_cpu_supports("avx2")) return Find_Either_AVX2(First, Size);
#endif
  const char* const Line_Mark = static_cast<const char*>(std::memchr(First, LM, Size));
  const std::size_t Before = Line_Mark == nullptr ? Size : static_cast<std::size_t>(Line_Mark - First);
  const char* const Page_Mark = static_cast<const char*>(std::memchr(First, PM, Before));
  return Page_Mark != nullptr ? Page_Mark : Line_Mark;
}

}  // namespace

const char* Find_Mark(const char* First, std::size_t Size, bool Page_Marks) {
  if (!Page_Marks) return static_cast<const char*>(std::memchr(First, LM, Size));
  return Find_Either(First, Size);
}

}  // namespace orvane::detail
