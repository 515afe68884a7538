// The run-once shutdown and the global clean-up list: objects whose Finalize runs at shutdown, most
// recent first.
#pragma once

namespace orvane {

// True once the shutdown has begun; never goes back to false.
extern bool Runtime_Finalized;
// The shutdown clean-up; does nothing until start-up installs the real one.
extern void (*Finalize_Global_List)();

// Runs Finalize_Global_List the first time it is called, and nothing after that.
void Finalize_Program();

class Finalizable {
 public:
  virtual void Finalize() = 0;

 protected:
  constexpr Finalizable() = default;
  ~Finalizable() = default;

 private:
  friend void Register_Global_Cleanup(Finalizable& Object);
  friend void Finalize_Global_Cleanup();
  Finalizable* Next_Cleanup = nullptr;
  bool Registered = false;
};

// Puts Object at the head of the list; an object already on it stays where it is.
void Register_Global_Cleanup(Finalizable& Object);

// Finalizes every registered object from the most recent. When one raises (an occurrence or any
// other exception, taken as Save_Current_Exception takes it), the rest are still finalized (their
// errors ignored), then Program_Error is raised with the first one's message, or "exception NAME
// raised during finalization" when that message is empty.
void Finalize_Global_Cleanup();

}  // namespace orvane
