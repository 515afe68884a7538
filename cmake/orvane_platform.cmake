# The platform the build targets: orvane_os (linux or windows) and orvane_processor (x86_64,
# aarch64 or other), which pick the platform folders of the library and of the tests. Any other
# system stops here.

# The processor the compiler targets, which CMAKE_SYSTEM_PROCESSOR does not tell when a cross
# compiler is named without a toolchain file.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#ifndef __x86_64__\n#error\n#endif\nint main() {}" ORVANE_TARGETS_X86_64)
check_cxx_source_compiles("#ifndef __aarch64__\n#error\n#endif\nint main() {}" ORVANE_TARGETS_AARCH64)
if(ORVANE_TARGETS_X86_64)
  set(orvane_processor x86_64)
elseif(ORVANE_TARGETS_AARCH64)
  set(orvane_processor aarch64)
else()
  set(orvane_processor other)
endif()

if(WIN32)
  set(orvane_os windows)
  # The fault handler resumes the faulting thread through its x86-64 machine context.
  if(NOT orvane_processor STREQUAL x86_64)
    message(FATAL_ERROR "orvane builds for Windows on x86-64 only")
  endif()
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(orvane_os linux)
else()
  message(FATAL_ERROR "orvane builds for Linux (x86-64, aarch64) and Windows (x86-64); "
    "\"${CMAKE_SYSTEM_NAME}\" is not one of them")
endif()
