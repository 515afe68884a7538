/* The C copy that the Get_Line benchmarks are measured against: the file named first to the file
   named second, line by line, with fgets and fputs through a 64 KiB line buffer (a longer line is
   taken in pieces). */
#include <stdio.h>

int main(int argc, char** argv) {
  static char Line[65536];
  if (argc != 3) return 2;
  FILE* In = fopen(argv[1], "r");
  FILE* Out = fopen(argv[2], "w");
  if (In == NULL || Out == NULL) return 1;
  while (fgets(Line, sizeof Line, In) != NULL) fputs(Line, Out);
  const int Failed = ferror(In) | fclose(In) | fclose(Out);
  return Failed ? 1 : 0;
}
