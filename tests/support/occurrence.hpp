// Test helpers: checking raised occurrences, temporary files and running programs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "orvane/core/exceptions.hpp"

// Expects Statement to raise an occurrence of Identity whose message is exactly Message.
#define EXPECT_OCCURRENCE(Statement, Identity, Message)                              \
  do {                                                                               \
    bool Raised_ = false;                                                            \
    try {                                                                            \
      Statement;                                                                     \
    } catch (const ::orvane::Exception_Occurrence& X_) {                             \
      Raised_ = true;                                                                \
      EXPECT_EQ(::orvane::Exception_Name(X_), ::orvane::Exception_Name(Identity));   \
      EXPECT_EQ(std::string(::orvane::Exception_Message(X_)), std::string(Message)); \
    }                                                                                \
    EXPECT_TRUE(Raised_) << "no occurrence raised by: " #Statement;                  \
  } while (false)
