#include "orvane/core/finalization.hpp"

#include <cstring>

#include "orvane/core/exceptions.hpp"

namespace orvane {

namespace {
Finalizable* Global_List = nullptr;
void Do_Nothing() {}
}  // namespace

bool Runtime_Finalized = false;
void (*Finalize_Global_List)() = Do_Nothing;

void Finalize_Program() {
  if (Runtime_Finalized) return;
  // Set first, so a shutdown that fails and ends up here again does not run twice.
  Runtime_Finalized = true;
  Finalize_Global_List();
}

void Register_Global_Cleanup(Finalizable& Object) {
  if (Object.Registered) return;
  Object.Registered = true;
  Object.Next_Cleanup = Global_List;
  Global_List = &Object;
}

void Finalize_Global_Cleanup() {
  Exception_Occurrence First;
  bool Failed = false;
  for (Finalizable* Object = Global_List; Object != nullptr; Object = Object->Next_Cleanup) {
    try {
      Object->Finalize();
    } catch (...) {
      if (!Failed) Save_Current_Exception(First);
      Failed = true;
    }
  }
  if (!Failed) return;
  if (First.Msg_Length != 0) Raise_Exception(Program_Error, Exception_Message(First));

  // Longer than any message can be; Raise_Exception cuts it to 200.
  char Text[300];
  std::size_t Length = 0;
  for (std::string_view Part :
       {std::string_view("exception "), Exception_Name(First), std::string_view(" raised during finalization")}) {
    Part = Part.substr(0, sizeof Text - Length);
    std::memcpy(Text + Length, Part.data(), Part.size());
    Length += Part.size();
  }
  Raise_Exception(Program_Error, std::string_view(Text, Length));
}

}  // namespace orvane
