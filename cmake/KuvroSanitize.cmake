# KUVRO_SANITIZE builds everything below this folder (libraries, test programs,
# test support, benchmarks, the program) with AddressSanitizer and
# UndefinedBehaviorSanitizer. Undefined behaviour is not recovered from: the
# first report ends the process, so a test that reaches it fails.
#
# KUVRO_SANITIZER_ENVIRONMENT holds the sanitizers' options every test runs
# with (empty without KUVRO_SANITIZE): a report prints its stack and fails the
# test, and leak reports leave out the one-time allocations of the libraries
# below Kuvro listed in tests/sanitize/leaks.supp.
set(KUVRO_SANITIZER_ENVIRONMENT)

if(KUVRO_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    message(FATAL_ERROR "KUVRO_SANITIZE needs GCC or Clang")
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # The sanitizers' usual optimisation level, and (KUVRO_LINE_TABLES_ONLY)
  # line tables for their stacks: the sanitized build compiles in about half
  # the time of -O2 -g.
  add_compile_options(-O1)
  add_link_options(-fsanitize=address,undefined)

  set(KUVRO_LEAK_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/sanitize/leaks.supp)
  list(APPEND KUVRO_SANITIZER_ENVIRONMENT
       "ASAN_OPTIONS=abort_on_error=0:halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
       "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
       "LSAN_OPTIONS=suppressions=${KUVRO_LEAK_SUPPRESSIONS}:print_suppressions=0")
endif()
