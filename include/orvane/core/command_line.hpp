// The command line and environment as main received them. Nothing in this system reads them.
#pragma once

namespace orvane {

void Store_Command_Line(int Argc, char** Argv, char** Envp);

int Arg_Count();
// Length of argument N (0 is the program name); 0 when there is no such argument.
int Len_Arg(int N);
// Copies argument N, without its NUL, to A, which holds Len_Arg(N) characters.
void Fill_Arg(char* A, int N);

int Env_Count();
int Len_Env(int N);
void Fill_Env(char* E, int N);

}  // namespace orvane
