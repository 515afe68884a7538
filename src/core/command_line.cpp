/*
 * Keeps the pointers main received for arguments and environment, without copying them, and
 * answers queries by index: a count, the length of entry N and a copy of its bytes.
 * Store_Command_Line must come first; before it every count and every length is 0.
 */
#include "orvane/core/command_line.hpp"

#include <cstring>

namespace orvane {

namespace {

int Argument_Count = 0;
char** Arguments = nullptr;
char** Environment = nullptr;

const char* Nth(char** Vector, int Count, int N) {
  return Vector != nullptr && N >= 0 && N < Count ? Vector[N] : nullptr;
}

int Count_Entries(char** Vector) {
  int Count = 0;
  while (Vector != nullptr && Vector[Count] != nullptr) ++Count;
  return Count;
}

int Length_Of(const char* Text) { return Text ? static_cast<int>(std::strlen(Text)) : 0; }

void Copy(char* Target, const char* Text) {
  // No terminating NUL is copied, so the target needs exactly Len_Arg or Len_Env bytes; an index
  // out of range copies nothing.
  if (Text) std::memcpy(Target, Text, std::strlen(Text));
}

}  // namespace

void Store_Command_Line(int Argc, char** Argv, char** Envp) {
  Argument_Count = Argc;
  Arguments = Argv;
  Environment = Envp;
}

int Arg_Count() { return Argument_Count; }
int Len_Arg(int N) { return Length_Of(Nth(Arguments, Argument_Count, N)); }
void Fill_Arg(char* A, int N) { Copy(A, Nth(Arguments, Argument_Count, N)); }

int Env_Count() { return Count_Entries(Environment); }
int Len_Env(int N) { return Length_Of(Nth(Environment, Env_Count(), N)); }
void Fill_Env(char* E, int N) { Copy(E, Nth(Environment, Env_Count(), N)); }

}  // namespace orvane
