# The sanitizer build (-DTAVRIX_SANITIZE=ON): every target of the project,
# the library, the batch driver, the window program and all tests, is built
# with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer. Any
# report ends the process with a failure, so a test that triggers one fails.
# ctest in this build folder runs with the options below (unless they are
# already set in the environment), the leak suppressions included.

add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
  -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

set(tavrix_sanitizer_environment ${CMAKE_BINARY_DIR}/sanitizer_environment.cmake)
file(WRITE ${tavrix_sanitizer_environment} "\
# Written by sanitize/sanitize.cmake; ctest reads it before running the tests.
if(NOT DEFINED ENV{ASAN_OPTIONS})
  set(ENV{ASAN_OPTIONS} \"detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:halt_on_error=1\")
endif()
if(NOT DEFINED ENV{LSAN_OPTIONS})
  set(ENV{LSAN_OPTIONS} \"suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0\")
endif()
if(NOT DEFINED ENV{UBSAN_OPTIONS})
  set(ENV{UBSAN_OPTIONS} \"print_stacktrace=1:halt_on_error=1\")
endif()
")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${tavrix_sanitizer_environment})
