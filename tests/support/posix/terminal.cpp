/*
 * Opens a pseudo-terminal pair for tests of terminal input. The master end is where the test types
 * and hangs up; the slave end is the terminal side. Each setup step throws runtime_error with
 * errno if it fails. Close_Slave and Hang_Up set their descriptor to -1, so calling either again,
 * or the destructor after them, does nothing more.
 */
#include "support/terminal.hpp"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace orvane::testing {

namespace {

void Check(bool Ok, const char* What) {
  if (!Ok) throw std::runtime_error(std::string(What) + ": " + std::to_string(errno));
}

}  // namespace

Pseudo_Terminal::Pseudo_Terminal() {
  // O_NOCTTY keeps the test program from taking this as its controlling terminal.
  Master_Fd = posix_openpt(O_RDWR | O_NOCTTY);
  Check(Master_Fd >= 0, "posix_openpt");
  // A program started later must not hold the master end, or closing it here hangs nothing up.
  Check(fcntl(Master_Fd, F_SETFD, FD_CLOEXEC) == 0, "fcntl");
  // The slave cannot be opened until grantpt and unlockpt succeed.
  Check(grantpt(Master_Fd) == 0 && unlockpt(Master_Fd) == 0, "grantpt");
  const char* Name = ptsname(Master_Fd);
  Check(Name != nullptr, "ptsname");
  Slave_Fd = open(Name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  Check(Slave_Fd >= 0, "open slave");
}

Pseudo_Terminal::~Pseudo_Terminal() {
  Close_Slave();
  Hang_Up();
}

char Pseudo_Terminal::End_Of_Input() const {
  termios Settings{};
  // This reads from the slave when it is open and otherwise from the master, so it still works
  // after Close_Slave.
  Check(tcgetattr(Slave_Fd >= 0 ? Slave_Fd : Master_Fd, &Settings) == 0, "tcgetattr");
  return static_cast<char>(Settings.c_cc[VEOF]);
}

void Pseudo_Terminal::Type(std::string_view Text) {
  while (!Text.empty()) {
    // Writes until all of Text is sent. EINTR is retried; a write of 0 bytes or any other error
    // throws.
    const ssize_t N = write(Master_Fd, Text.data(), Text.size());
    if (N < 0 && errno == EINTR) continue;
    Check(N > 0, "write to the terminal");
    Text.remove_prefix(static_cast<std::size_t>(N));
  }
}

void Pseudo_Terminal::Close_Slave() {
  if (Slave_Fd >= 0) close(Slave_Fd);
  Slave_Fd = -1;
}

void Pseudo_Terminal::Hang_Up() {
  // Closing the master hangs up the terminal for whoever holds the slave end.
  if (Master_Fd >= 0) close(Master_Fd);
  Master_Fd = -1;
}

}  // namespace orvane::testing
