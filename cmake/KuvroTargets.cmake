# Helpers shared by every folder: one static library per src/ folder, one test
# program per tests/ folder. Sources are collected from the folder itself, so a
# new file needs no edit here.

# KUVRO_WARNINGS goes on every target built from this tree (libraries, test
# programs, test support, benchmarks). With KUVRO_STRICT_WARNINGS (on in CI
# and scripts/test) a shadowed name or any other warning stops the build.
set(KUVRO_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(KUVRO_STRICT_WARNINGS)
  list(APPEND KUVRO_WARNINGS -Wshadow -Werror)
endif()
# The sanitizers' checks confuse GCC's flow analysis: it then warns of
# maybe-uninitialized values inside the standard library's and Qt's headers
# (std::regex, std::variant, std::map). The plain build keeps the warning.
if(KUVRO_SANITIZE)
  list(APPEND KUVRO_WARNINGS -Wno-maybe-uninitialized)
endif()

# kuvro_library(<name> [QT <core|gui|widgets>] [EXCLUDE <subdir>...] LIBS <deps>...)
# QT names the Qt level whose headers are precompiled (core when left out).
function(kuvro_library name)
  cmake_parse_arguments(ARG "" "QT" "EXCLUDE;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${KUVRO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  if(NOT ARG_QT)
    set(ARG_QT core)
  endif()
  kuvro_precompile(${name} ${ARG_QT})
endfunction()

# Test programs compile their sources in batches (unity builds): most of the
# time of a test source goes to reading the same Qt, GoogleTest and GoogleMock
# headers, which a batch reads once. A batch is one translation unit, so
# names in anonymous namespaces must differ between the files of a program.
option(KUVRO_UNITY_TESTS "Compile the sources of each test program in batches" ON)
set(KUVRO_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of a test program (KUVRO_UNITY_TESTS)")

function(kuvro_unity_batches target)
  if(KUVRO_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KUVRO_UNITY_BATCH_SIZE})
    # GCC takes every file of a batch but the first for a header, and warns
    # of a test fixture in an anonymous namespace there.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# kuvro_tests(<name> [NO_UNITY] MAIN <core|gui> LIBS <deps>...)
# Builds every *Test.cpp below the folder into one program and registers its
# tests with ctest. MAIN picks the QCoreApplication or QApplication entry.
# NO_UNITY compiles each source apart (sources whose local helpers share names).
function(kuvro_tests name)
  cmake_parse_arguments(ARG "NO_UNITY" "MAIN" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT ARG_MAIN)
    set(ARG_MAIN core)
  endif()
  add_executable(${name} ${sources})
  if(NOT ARG_NO_UNITY)
    kuvro_unity_batches(${name})
  endif()
  # Under the sanitizers the test sources go unoptimised, in about 60 % of
  # the compile time of -O1; the libraries they test keep -O1, and the
  # sanitizers miss nothing at -O0.
  if(KUVRO_SANITIZE)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  # Every source sees the same printers, so a value prints alike in every file.
  target_compile_options(${name} PRIVATE ${KUVRO_WARNINGS}
                         -include ${PROJECT_SOURCE_DIR}/tests/support/TestPrinters.h)
  target_link_libraries(${name} PRIVATE kuvro_test_main_${ARG_MAIN} ${ARG_LIBS}
                        GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
  # gtest_discover_tests flattens a list value given under PROPERTIES, so an
  # ENVIRONMENT of several variables would keep only the first. Set it from a
  # script that ctest reads after the discovered tests exist.
  set(environment_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  set(environment QT_QPA_PLATFORM=offscreen TZ=Europe/Berlin LC_ALL=C.UTF-8 ${KUVRO_SANITIZER_ENVIRONMENT})
  file(WRITE ${environment_script}
       "if(${name}_TESTS)\n"
       "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT\n"
       "    \"${environment}\")\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_script})
endfunction()

# kuvro_sanitizer_environment([FULL_MALLOC_STACKS])
# Gives every test this folder registered with add_test so far the sanitizers'
# options (see KuvroSanitize.cmake). Call it after the folder's add_test lines.
# FULL_MALLOC_STACKS records each allocation's whole stack, through libraries
# built without frame pointers, so that a leak suppression naming such a
# library can match; it makes every allocation several times slower.
function(kuvro_sanitizer_environment)
  cmake_parse_arguments(ARG "FULL_MALLOC_STACKS" "" "" ${ARGN})
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(NOT tests OR NOT KUVRO_SANITIZER_ENVIRONMENT)
    return()
  endif()
  set(environment ${KUVRO_SANITIZER_ENVIRONMENT})
  if(ARG_FULL_MALLOC_STACKS)
    list(TRANSFORM environment REPLACE "^(ASAN_OPTIONS=.*)$" "\\1:fast_unwind_on_malloc=0")
  endif()
  set_tests_properties(${tests} PROPERTIES ENVIRONMENT "${environment}")
endfunction()
