# How this project builds its own targets: the warnings and sanitizers of orvane_options, which
# each target links privately, and orvane_link_static. Nothing here reaches a project that uses
# orvane, and no CMAKE_<LANG>_FLAGS is changed.

if(ORVANE_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ORVANE_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
endif()
if(NOT ORVANE_FUZZ_SANITIZERS MATCHES "^(address,undefined|undefined)$")
  message(FATAL_ERROR "ORVANE_FUZZ_SANITIZERS is address,undefined or undefined, not ${ORVANE_FUZZ_SANITIZERS}")
endif()

add_library(orvane_options INTERFACE)
target_compile_options(orvane_options INTERFACE -Wall -Wextra -Wpedantic $<$<BOOL:${ORVANE_WERROR}>:-Werror>)

# The sanitizers of a sanitizer build, or of a fuzz build: both, as CI runs them, or
# UndefinedBehaviorSanitizer alone for long fuzz campaigns, where AddressSanitizer's cost of each C++
# throw dominates. The first finding ends the run. A fuzz build also gives everything libFuzzer's
# coverage.
set(orvane_sanitizers "")
if(ORVANE_SANITIZE)
  set(orvane_sanitizers "address,undefined")
elseif(ORVANE_FUZZ)
  set(orvane_sanitizers "${ORVANE_FUZZ_SANITIZERS}")
endif()
if(orvane_sanitizers)
  target_compile_options(orvane_options INTERFACE -fsanitize=${orvane_sanitizers} -fno-sanitize-recover=all
    -fno-omit-frame-pointer $<$<BOOL:${ORVANE_FUZZ}>:-fsanitize=fuzzer-no-link>)
  target_link_options(orvane_options INTERFACE -fsanitize=${orvane_sanitizers})
endif()

# A static program loads no shared objects at start-up, which is most of what a short run costs.
# Sanitizers need their shared runtime, so a sanitizer build always links dynamically.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_LINK_OPTIONS -static)
check_cxx_source_compiles("int main() { try { throw 1; } catch (int) {} }" ORVANE_CAN_LINK_STATIC)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
option(ORVANE_STATIC "Link the programs that measure whole runs statically" ${ORVANE_CAN_LINK_STATIC})

# orvane_link_static(<target>): links the program statically where ORVANE_STATIC asks and no
# sanitizer forbids it.
function(orvane_link_static target)
  if(ORVANE_STATIC AND NOT orvane_sanitizers)
    target_link_options(${target} PRIVATE -static)
  endif()
endfunction()
