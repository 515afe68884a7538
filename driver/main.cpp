/*
 * Runs the Orvane report procedure through Run_Main, passing along the process arguments and
 * environment.
 */
#include "driver/orvane.hpp"
#include "orvane/frame/startup.hpp"

// Run_Main's result is the process exit status.
int main(int argc, char** argv, char** envp) { return orvane::Run_Main(argc, argv, envp, orvane::Orvane); }
