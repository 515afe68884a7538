/* The floor for a whole run: the report's 223 bytes in the same 90 write(2) calls on fd 1, and
   nothing else. Built static, it costs what the platform's start-up, those writes and exit cost. */
#include <string.h>
#include <unistd.h>

static void Out(const char* Text) { (void)!write(1, Text, strlen(Text)); }

static void Names(void) {
  static const char* const Fruits[] = {"APPLE", "BERRY", "CHERRY", "PLUM", "PEACH", "APRICOT", "MANGO"};
  for (int F = 0; F < 7; ++F) {
    Out(Fruits[F]);
    for (size_t K = strlen(Fruits[F]); K < 10; ++K) Out(" ");
  }
  Out("\n");
}

int main(void) {
  Out(" apple is in setA is: ");
  Out("TRUE");
  Out("\n");
  Out(" ford is in setD is: ");
  Out("FALSE");
  Out(" apple is in setB is: ");
  Out("FALSE");
  Out("\n");
  Names();
  Names();
  return 0;
}
