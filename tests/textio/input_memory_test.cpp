// Get_Line when memory runs out: this program's operator new refuses, on demand, every block from
// a given size up, as an exhausted heap would.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "orvane/textio/input.hpp"
#include "support/allocation.hpp"
#include "support/occurrence.hpp"
#include "support/streams.hpp"

namespace orvane {
namespace {

using Input_Memory = testing::Channel_Fixture;

// The line cannot grow past what the heap gives: Storage_Error, never std::bad_alloc. The string
// that is filled keeps what was taken, counted in Col; the rest of the line stays in the stream.
TEST_F(Input_Memory, GetLineRaisesStorageErrorWhenTheLineCannotGrow) {
  const std::string Long(100'000, 'x');
  for (bool Into_A_String : {true, false}) {
    SCOPED_TRACE(Into_A_String ? "the form that fills a string" : "the form that gives a string");
    File_Type File = nullptr;
    Open(File, In_File, testing::Temporary_File_Holding(Long + "\nnext\n"));
    std::string Item;
    testing::Refuse_Blocks_From(50'000);
    if (Into_A_String) {
      EXPECT_OCCURRENCE(Get_Line(File, Item), Storage_Error, "textio-input: out of memory");
    } else {
      EXPECT_OCCURRENCE(Item = Get_Line(File), Storage_Error, "textio-input: out of memory");
    }
    testing::Refuse_Blocks_From(SIZE_MAX);
    EXPECT_EQ(File->Line, 1);
    const std::size_t Taken = static_cast<std::size_t>(File->Col - 1);
    EXPECT_GT(Taken, 0u);
    if (Into_A_String) {
      EXPECT_EQ(Item, Long.substr(0, Taken));
    }
    // The rest of the line is still there, then the next line.
    EXPECT_EQ(Get_Line(File), Long.substr(Taken));
    EXPECT_EQ(Get_Line(File), "next");
    Close(File);
  }
}

}  // namespace
}  // namespace orvane
