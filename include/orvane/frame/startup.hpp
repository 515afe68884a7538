// The program frame: entry, initialisation in a fixed order, one run of the main procedure, the
// run-once shutdown, and the exit status.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

namespace orvane {

using Main_Procedure = void (*)();

namespace detail {
// Run_Main with the body as a function of its own and the object it calls.
int Run_Main_Calling(int Argc, char** Argv, char** Envp, void (*Call)(void* Body), void* Body);
}  // namespace detail

// Everything main does: stores the command line, resets the floating-point environment, installs
// fault handling, runs Initialize_Program, Main_Program and Finalize_Program, and returns the exit
// status. An occurrence, any other C++ exception or a fault that escapes takes the unhandled path
// and never returns here.
int Run_Main(int Argc, char** Argv, char** Envp, Main_Procedure Main_Program);

// The same with any callable that takes no arguments, a capturing lambda among them; what it
// returns is not used. The callable is called in place, not copied.
template <class Body_Type>
requires std::invocable<Body_Type&>
int Run_Main(int Argc, char** Argv, char** Envp, Body_Type&& Body) {
  using Callable = std::remove_reference_t<Body_Type>;
  return detail::Run_Main_Calling(
      Argc, Argv, Envp, [](void* Object) { std::invoke(*static_cast<Callable*>(Object)); },
      const_cast<void*>(static_cast<const volatile void*>(std::addressof(Body))));
}

// The initialisation steps, in order: settings, the thread's occurrence record, the identities,
// the clean-up machinery, the file layer's clean-up object, the text layer.
void Initialize_Program();

// The value Run_Main returns after a normal run; 0 unless set.
void Set_Exit_Status(int Status);

}  // namespace orvane
