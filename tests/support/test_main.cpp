// The main of every test program: the tests, or one probe body when the command line names one.
#include <gtest/gtest.h>

#include "support/probe.hpp"

int main(int argc, char** argv) {
  int Status;
  if (orvane::testing::Run_Named_Probe(argc, argv, Status)) return Status;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
