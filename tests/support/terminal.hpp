// A pseudo-terminal made by a test, for programs whose standard input is a terminal.
#pragma once

#include <string_view>

namespace orvane::testing {

// The master end is the keyboard the test types on; the slave end is the terminal a program reads,
// given to it with Stream_Setup::Shared(Slave()). Both ends are close-on-exec and neither becomes
// the test's controlling terminal. The terminal keeps its default settings: canonical input, so a
// program reads a line once it is typed whole.
class Pseudo_Terminal {
 public:
  // Throws std::runtime_error when the system gives no pseudo-terminal.
  Pseudo_Terminal();
  ~Pseudo_Terminal();
  Pseudo_Terminal(const Pseudo_Terminal&) = delete;
  Pseudo_Terminal& operator=(const Pseudo_Terminal&) = delete;

  int Slave() const { return Slave_Fd; }
  // The character that ends the input when typed at the start of a line (VEOF, normally Ctrl-D).
  char End_Of_Input() const;

  // Writes Text on the master end, as if typed.
  void Type(std::string_view Text);
  // Closes the test's own slave end, once a program has its copy.
  void Close_Slave();
  // Closes the master end: the terminal hangs up.
  void Hang_Up();

 private:
  int Master_Fd = -1;
  int Slave_Fd = -1;
};

}  // namespace orvane::testing
