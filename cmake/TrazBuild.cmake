# Build helpers shared by every area of the tree: compiler settings for the
# two build forms (Windows cross build, native sanitizer build), the test and
# fuzz-target helpers, and the Wine environment the Windows tests run in.

include_guard(GLOBAL)

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 11)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

if(WIN32)
  set(TRAZ_WINDOWS ON)
  # C99 number formatting in both builds: native and Windows write the same
  # characters (two-digit exponents, %zu, %lld).
  add_compile_definitions(__USE_MINGW_ANSI_STDIO=1 _WIN32_WINNT=0x0601 WINVER=0x0601)
  # Nothing may depend on a runtime DLL outside the build tree.
  add_link_options(-static-libgcc -static-libstdc++ -Wl,-Bstatic,--whole-archive -lwinpthread -Wl,--no-whole-archive,-Bdynamic)
  # Line tables only: a backtrace under Wine still names file and line,
  # and the program and its libraries build in less time.
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
else()
  set(TRAZ_WINDOWS OFF)
endif()

option(TRAZ_SANITIZE "Build with AddressSanitizer and UBSan (native build)" OFF)
option(TRAZ_FUZZ "Build the libFuzzer targets (native clang build)" OFF)

# The sanitizers' compile options, for all code and again for a library's
# source that a test program compiles (traz_gtest_program).
set(TRAZ_SANITIZER_OPTIONS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
if(TRAZ_SANITIZE AND NOT TRAZ_WINDOWS)
  add_compile_options(${TRAZ_SANITIZER_OPTIONS} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # Line tables only: a sanitizer's report still names file and line, and
  # the tree, built beside the Windows tests, takes some 13 % less CPU
  # than with full debug information.
  add_compile_options($<$<CONFIG:Debug>:-g1>)
endif()
if(TRAZ_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # -O1 with line tables only: a libFuzzer report still names file and
  # line, and building the tree and running its targets take less CPU
  # than at -O2 with full debug information.
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-O1> $<$<CONFIG:RelWithDebInfo>:-gline-tables-only>)
endif()

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
  if(NOT TRAZ_WINDOWS)
    # Debug information is kept compressed in objects and programs (the
    # sanitizers' reports still name files and lines): a full native and
    # fuzz build then fits a small disk.
    add_compile_options(-gz)
    add_link_options(-gz)
  endif()
endif()

# Where tests find the source tree (fixtures).  Under Wine the Unix root is
# drive Z:, so Windows tests get the drive-qualified form.
if(TRAZ_WINDOWS)
  set(TRAZ_TEST_SOURCE_DIR "Z:${CMAKE_SOURCE_DIR}")
  set(TRAZ_TEST_BINARY_DIR "Z:${CMAKE_BINARY_DIR}")
else()
  set(TRAZ_TEST_SOURCE_DIR "${CMAKE_SOURCE_DIR}")
  set(TRAZ_TEST_BINARY_DIR "${CMAKE_BINARY_DIR}")
endif()

# The Wine prefix lives in the build tree; no installer prompt may block and
# graphics use the null driver unless a test sets its own DISPLAY.  Every
# Wine process asks the project's own print server (scripts/cups) for its
# printers: a process that found none would drop the queue that Wine added
# for another one, in the middle of its print test.
set(TRAZ_WINE_ENV
  "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix"
  "WINEDEBUG=-all"
  "WINEDLLOVERRIDES=mscoree,mshtml="
  "WINEARCH=win64"
  "CUPS_SERVER=${CMAKE_BINARY_DIR}/cups/cups.sock")

# A Windows test runs its programs through scripts/desktop/wine: Wine in
# the prefix of the desktop that CTest gave the test (traz_desktop_test), or
# in the build tree's prefix for a test that holds none.
if(TRAZ_WINDOWS)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/desktop/wine)
endif()

# traz_desktop_test(<test>... [LOCK <resources...>])
# Tests whose windows take the activation, the focus, the mouse or the
# keyboard: each holds a desktop of its own for its run (a Wine prefix with
# its own server, so its own windows, input and clipboard), handed out by
# CTest from the resource file that scripts/test passes (ctest
# --resource-spec-file build/win/desktops.json, written by
# traz_wine_desktops in scripts/wine-env).  Wine run by the test's own
# scripts finds the desktop's prefix too (scripts/desktop is first in
# PATH).  LOCK names what all desktops share still: the print queue
# (wine_printer), the clipboard (wine_clipboard).
function(traz_desktop_test)
  cmake_parse_arguments(D "" "" "LOCK" ${ARGN})
  if(NOT TRAZ_WINDOWS)
    return()
  endif()
  foreach(t ${D_UNPARSED_ARGUMENTS})
    set_tests_properties(${t} PROPERTIES RESOURCE_GROUPS "desktop:1"
      ENVIRONMENT_MODIFICATION "PATH=path_list_prepend:${CMAKE_SOURCE_DIR}/scripts/desktop")
    if(D_LOCK)
      set_tests_properties(${t} PROPERTIES RESOURCE_LOCK "${D_LOCK}")
    endif()
  endforeach()
endfunction()

# traz_test_code(<target>)
# The compile options of code that only tests run: test programs and the
# fixtures, fakes and stand-ins they link.  The test sources are most of
# the Windows build's compile and link time: they are built unoptimised
# and without debug information (a failure names its file and line
# itself).  Native test code carries line tables only: the sanitizers'
# reports still name files and lines, and the compiles, most of the native
# build, take a fifth less.  Under the sanitizers the tests' own code is not
# instrumented (the runtime checks every library it calls, which is what
# the tests are for; the instrumentation doubled the compile of a test
# file).  The code they test keeps the build type's options, and a
# library's source that a test program compiles itself is instrumented
# (traz_gtest_program).
function(traz_test_code target)
  if(TRAZ_WINDOWS)
    target_compile_options(${target} PRIVATE -O0 -g0)
  else()
    target_compile_options(${target} PRIVATE -g1)
    if(TRAZ_SANITIZE)
      # TRAZ_TESTS_SANITIZED tells the tests that the sanitizers run.
      target_compile_options(${target} PRIVATE -fno-sanitize=all)
      target_compile_definitions(${target} PRIVATE TRAZ_TESTS_SANITIZED=1)
    endif()
  endif()
endfunction()

set(TRAZ_BUILD_GTEST FALSE)
if(NOT TRAZ_FUZZ)
  set(TRAZ_BUILD_GTEST TRUE)
  if(NOT TARGET gtest)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # Test code, like the tests themselves; third-party code that no test
    # examines is built without the sanitizers (the tests link it under
    # them all the same).  Optimising it costs more compile than it saves.
    foreach(lib gtest gtest_main gmock gmock_main)
      get_target_property(options ${lib} COMPILE_OPTIONS)
      if(NOT options)
        set(options "")
      endif()
      list(FILTER options EXCLUDE REGEX "^-fsanitize=")
      set_target_properties(${lib} PROPERTIES COMPILE_OPTIONS "${options}")
      traz_test_code(${lib})
    endforeach()
  endif()
endif()

# gtest's and gmock's headers are a good part of every test file's compile
# time: they are compiled once, with the tests' options, and every test
# program takes them from here.
if(TRAZ_BUILD_GTEST AND NOT TARGET traz_test_headers)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/test_headers_main.cpp
       CONTENT "int main() { return 0; }\n")
  add_executable(traz_test_headers ${CMAKE_BINARY_DIR}/test_headers_main.cpp)
  target_link_libraries(traz_test_headers PRIVATE gmock gtest)
  target_precompile_headers(traz_test_headers PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
  traz_test_code(traz_test_headers)
  if(TRAZ_WINDOWS)
    # The tests of the window system's own code include <windows.h>, which
    # takes as long to compile again as the rest of such a test: their
    # directories set TRAZ_TESTS_INCLUDE_WINDOWS and take it from here too.
    add_executable(traz_test_headers_windows ${CMAKE_BINARY_DIR}/test_headers_main.cpp)
    target_link_libraries(traz_test_headers_windows PRIVATE gmock gtest)
    target_precompile_headers(traz_test_headers_windows PRIVATE
      <gmock/gmock.h> <gtest/gtest.h> <windows.h>)
    traz_test_code(traz_test_headers_windows)
  endif()
endif()

# Test programs are linked with lld where it is installed (scripts/setup
# installs it; -DTRAZ_TEST_LINKER=OFF links them with GNU ld): GNU ld takes
# ten times as long for each of them.  The program and its libraries are
# linked by GNU ld, as they ship.
if(TRAZ_WINDOWS)
  find_program(TRAZ_TEST_LINKER NAMES ld.lld ld.lld-14)
endif()

# traz_add_benchmark(<name> <sources...>)
# A benchmark: a program run by hand, never by CTest, so left out of the
# default build (a test run does not wait for it); all of them build with
# `cmake --build <dir> --target benchmarks`.
if(NOT TARGET benchmarks)
  add_custom_target(benchmarks)
endif()
function(traz_add_benchmark name)
  add_executable(${name} EXCLUDE_FROM_ALL ${ARGN})
  add_dependencies(benchmarks ${name})
endfunction()

# traz_add_gtest(NAME <name> SOURCES <files...> [LIBS <libs...>] [LABELS <labels...>]
#                [WORKING_DIRECTORY <dir>] [ENVIRONMENT <VAR=value...>])
# One test executable, one CTest entry; runs under Wine in the Windows build.
function(traz_add_gtest)
  cmake_parse_arguments(T "" "NAME;WORKING_DIRECTORY" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  if(NOT TRAZ_BUILD_GTEST)
    return()
  endif()
  if(NOT T_WORKING_DIRECTORY)
    # Each test runs in a directory of its own, so files written to the
    # current directory (debug files, work files) never race between tests
    # run in parallel.
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}.run)
  endif()
  traz_gtest_program(${T_NAME} SOURCES ${T_SOURCES} LIBS ${T_LIBS} RUN_DIR ${T_WORKING_DIRECTORY})
  traz_gtest_entry(${T_NAME} PROGRAM ${T_NAME} WORKING_DIRECTORY ${T_WORKING_DIRECTORY}
    LABELS ${T_LABELS} ENVIRONMENT ${T_ENVIRONMENT})
endfunction()

# traz_gtest_program(<target> SOURCES <files...> [LIBS <libs...>] [RUN_DIR <dir>])
# A test executable with the test sources' options; RUN_DIR is the
# directory its tests make their own files in (TRAZ_TEST_RUN_DIR).
function(traz_gtest_program target)
  cmake_parse_arguments(T "" "RUN_DIR" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_LIBS} gmock gtest_main)
  if(TRAZ_WINDOWS AND TRAZ_TESTS_INCLUDE_WINDOWS)
    target_precompile_headers(${target} REUSE_FROM traz_test_headers_windows)
  else()
    target_precompile_headers(${target} REUSE_FROM traz_test_headers)
  endif()
  traz_test_code(${target})
  if(TRAZ_SANITIZE AND NOT TRAZ_WINDOWS)
    # A library's source compiled into the test program is code under test:
    # instrumented, without the tests' precompiled headers (made without).
    foreach(source ${T_SOURCES})
      if(NOT source MATCHES "/tests/")
        set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON
          COMPILE_OPTIONS "${TRAZ_SANITIZER_OPTIONS}")
      endif()
    endforeach()
  endif()
  if(TRAZ_WINDOWS)
    # Each test program links the code it tests statically; with that
    # code's debug information and symbols, a few hundred of them filled
    # gigabytes.  They are linked stripped; the program and libraries
    # themselves keep theirs.
    target_link_options(${target} PRIVATE -s)
    if(TRAZ_TEST_LINKER)
      target_link_options(${target} PRIVATE
        "SHELL:-wrapper ${CMAKE_SOURCE_DIR}/cmake/link-with-lld,${TRAZ_TEST_LINKER}")
    endif()
  endif()
  # The run directory by name, for the files a test makes itself: they land
  # in the build tree even when the program is run by hand from elsewhere.
  file(MAKE_DIRECTORY ${T_RUN_DIR})
  set(run_dir ${T_RUN_DIR})
  if(TRAZ_WINDOWS)
    set(run_dir "Z:${run_dir}")
  endif()
  target_compile_definitions(${target} PRIVATE
    TRAZ_TEST_SOURCE_DIR="${TRAZ_TEST_SOURCE_DIR}"
    TRAZ_TEST_BINARY_DIR="${TRAZ_TEST_BINARY_DIR}"
    TRAZ_TEST_RUN_DIR="${run_dir}")
endfunction()

# traz_gtest_entry(<name> PROGRAM <target> [ARGS <args...>] WORKING_DIRECTORY <dir>
#                  [LABELS <labels...>] [ENVIRONMENT <VAR=value...>])
# The CTest entry that runs a test program (with ARGS) in its directory.
function(traz_gtest_entry name)
  cmake_parse_arguments(T "" "PROGRAM;WORKING_DIRECTORY" "ARGS;LABELS;ENVIRONMENT" ${ARGN})
  file(MAKE_DIRECTORY ${T_WORKING_DIRECTORY})
  add_test(NAME ${name} COMMAND ${T_PROGRAM} ${T_ARGS} WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
  set(env ${T_ENVIRONMENT})
  if(TRAZ_WINDOWS)
    list(APPEND env ${TRAZ_WINE_ENV})
  else()
    # A single allocation of more than 1 GB is a finding: no test needs one,
    # and a count taken from a file should never make one.
    list(APPEND env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:max_allocation_size_mb=1024"
         "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# traz_add_fuzzer(NAME <name> SOURCES <files...> [LIBS <libs...>] [CORPUS <dir>] [OPTIONS <file>])
# A libFuzzer target (only in the clang fuzz build).  CTest replays its
# committed corpus and then makes a bounded number of new executions from a
# fixed seed (cmake/RunFuzzer.cmake), so that a run gives the same answer for
# the same commit; open-ended campaigns from random seeds are scripts/fuzz.
# The options file (default: <first source without .cpp>.options) holds the
# libFuzzer flags the target always runs with, one a line, '#' for comments;
# its -runs=N is the number of new executions of the CI run (otherwise
# TRAZ_FUZZ_RUNS) and is left out of campaigns.  Every target is listed in
# <build>/fuzz_targets.txt (name, corpus, flags; tab-separated) for
# scripts/fuzz, and all of them build with `cmake --build <dir> --target
# fuzzers` (the tree's tools are built and tested in the other trees).
if(NOT DEFINED TRAZ_FUZZ_SEED)
  set(TRAZ_FUZZ_SEED 1)
endif()
if(NOT DEFINED TRAZ_FUZZ_RUNS)
  set(TRAZ_FUZZ_RUNS 2000)
endif()
set(TRAZ_FUZZ_LIST ${CMAKE_BINARY_DIR}/fuzz_targets.txt)
if(TRAZ_FUZZ)
  file(WRITE ${TRAZ_FUZZ_LIST} "")
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
endif()

function(traz_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;CORPUS;OPTIONS" "SOURCES;LIBS" ${ARGN})
  if(NOT TRAZ_FUZZ)
    return()
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  add_dependencies(fuzzers ${F_NAME})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  if(NOT F_OPTIONS)
    list(GET F_SOURCES 0 first)
    get_filename_component(first ${first} ABSOLUTE)
    string(REGEX REPLACE "\\.[^./]*$" ".options" F_OPTIONS ${first})
  endif()
  set(flags "")
  if(EXISTS ${F_OPTIONS})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${F_OPTIONS})
    file(STRINGS ${F_OPTIONS} flags REGEX "^-")
  endif()
  set(seeds "")
  if(F_CORPUS)
    set(seeds ${F_CORPUS})
  endif()
  # Flags travel to the script joined by '|' (a ';' would split the -D).
  string(REPLACE ";" "|" bar "${flags}")
  add_test(NAME ${F_NAME}
    COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${F_NAME}>
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_run
            -DSEEDS=${seeds} -DSEED=${TRAZ_FUZZ_SEED} -DRUNS=${TRAZ_FUZZ_RUNS} "-DFLAGS=${bar}"
            -P ${CMAKE_SOURCE_DIR}/cmake/RunFuzzer.cmake)
  set_tests_properties(${F_NAME} PROPERTIES LABELS fuzz TIMEOUT 600)
  string(REPLACE ";" " " spaced "${flags}")
  file(APPEND ${TRAZ_FUZZ_LIST} "${F_NAME}\t${seeds}\t${spaced}\n")
endfunction()

# traz_test_names(<file> <suites-variable> <tests-variable>): the test
# suites a gtest source defines (TEST, TEST_F, TEST_P, TYPED_TEST,
# TYPED_TEST_P), each once, and its tests as Suite.Name.
function(traz_test_names file suites_out tests_out)
  file(STRINGS ${file} lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\(")
  set(suites "")
  set(tests "")
  foreach(l IN LISTS lines)
    if(l MATCHES "^[ \t]*[A-Z_]+[ \t]*\\([ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]*,[ \t]*([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND suites ${CMAKE_MATCH_1})
      list(APPEND tests "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
    elseif(l MATCHES "^[ \t]*[A-Z_]+[ \t]*\\([ \t]*([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND suites ${CMAKE_MATCH_1})
      list(APPEND tests "${CMAKE_MATCH_1}.*")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(${suites_out} ${suites} PARENT_SCOPE)
  set(${tests_out} ${tests} PARENT_SCOPE)
endfunction()

# traz_add_area_tests(PREFIX <prefix> LIBS <libs...> [INCLUDES <dirs...>]
#                     [TESTS <files...>] [DEFINES <definitions...>] [ALONE <names...>])
# The tests of one area, tests/<name>_test.cpp (or the TESTS given), and
# one fuzz target <prefix>_<name>_fuzz per tests/fuzz/<name>_fuzz.cpp with
# its seeds in tests/fuzz/<name>_corpus/.
# The test files are built together into one program, <prefix>_tests,
# compiled as one unit: most of a test file's compile is the instantiation
# and code of gtest's and the library's templates, which the unit makes
# once for all its files, and the area links one program, not one a file.
# As one unit, two files that give one name to different things (helpers,
# fixtures) do not compile, where two units of one program would link the
# one's inline code into the other's tests unseen.  Each file keeps its CTest entry
# <prefix>_<name>: the program run on the file's own test suites alone, in
# the file's own directory (TRAZ_TEST_RUN_DIR names it in the environment),
# so a failure names its file and the entries spread over the slots as
# before.  A suite may be defined by one file of the area only (checked
# here), and an entry that runs no test fails.  A file named
# in ALONE keeps a program of its own, <prefix>_<name>: a caller adds to
# it, its names or suites are those of another file's, or it sets up the
# whole process (a global test environment, checked here).
function(traz_add_area_tests)
  cmake_parse_arguments(A "" "PREFIX" "LIBS;INCLUDES;TESTS;DEFINES;ALONE" ${ARGN})
  if(NOT A_TESTS)
    file(GLOB A_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  endif()
  set(together "")
  foreach(t ${A_TESTS})
    get_filename_component(n ${t} NAME_WE)
    if(n IN_LIST A_ALONE)
      traz_add_gtest(NAME ${A_PREFIX}_${n} SOURCES ${t} LIBS ${A_LIBS})
      if(TARGET ${A_PREFIX}_${n})
        target_include_directories(${A_PREFIX}_${n} PRIVATE ${A_INCLUDES})
        target_compile_definitions(${A_PREFIX}_${n} PRIVATE ${A_DEFINES})
      endif()
    else()
      file(READ ${t} text)
      if(text MATCHES "AddGlobalTestEnvironment")
        message(FATAL_ERROR "${t}: sets up a global test environment, which would be that of "
                "every test of ${A_PREFIX}_tests: name it in ALONE")
      endif()
      list(APPEND together ${t})
    endif()
  endforeach()
  if(together AND TRAZ_BUILD_GTEST)
    set(program ${A_PREFIX}_tests)
    traz_gtest_program(${program} SOURCES ${together} LIBS ${A_LIBS}
      RUN_DIR ${CMAKE_CURRENT_BINARY_DIR}/${program}.run)
    target_include_directories(${program} PRIVATE ${A_INCLUDES})
    target_compile_definitions(${program} PRIVATE ${A_DEFINES})
    set_target_properties(${program} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    # The suites of more than one file are picked test by test.
    set(all_suites "")
    foreach(t ${together})
      traz_test_names(${t} suites tests)
      list(APPEND all_suites ${suites})
    endforeach()
    foreach(t ${together})
      get_filename_component(n ${t} NAME_WE)
      traz_test_names(${t} suites tests)
      if(NOT suites)
        message(FATAL_ERROR "${t}: no test found")
      endif()
      set(picks "")
      foreach(s ${suites})
        set(files_of_s ${all_suites})
        list(FILTER files_of_s INCLUDE REGEX "^${s}$")
        list(LENGTH files_of_s shared)
        if(shared GREATER 1)
          set(mine ${tests})
          list(FILTER mine INCLUDE REGEX "^${s}\\.")
          if("${s}.*" IN_LIST mine)
            message(FATAL_ERROR "${t}: a test of suite ${s}, which other files of ${program} have too, has its name on a line of its own")
          endif()
          list(APPEND picks ${mine})
        else()
          list(APPEND picks "${s}.*")
        endif()
      endforeach()
      set(filter "")
      foreach(p ${picks})
        string(REGEX MATCH "^[^.]*" s "${p}")
        string(REGEX REPLACE "^[^.]*\\." "" rest "${p}")
        # Plain and fixture tests, value-parameterised (Prefix/Suite.Name/0)
        # and typed (Suite/0.Name, Prefix/Suite/0.Name) ones.
        if(rest STREQUAL "*")
          list(APPEND filter "${s}.*" "*/${s}.*" "${s}/*" "*/${s}/*")
        else()
          list(APPEND filter "${s}.${rest}" "*/${s}.${rest}/*" "${s}/*.${rest}" "*/${s}/*.${rest}")
        endif()
      endforeach()
      string(REPLACE ";" ":" filter "${filter}")
      set(dir ${CMAKE_CURRENT_BINARY_DIR}/${A_PREFIX}_${n}.run)
      set(run_dir ${dir})
      if(TRAZ_WINDOWS)
        set(run_dir "Z:${dir}")
      endif()
      traz_gtest_entry(${A_PREFIX}_${n} PROGRAM ${program} ARGS --gtest_filter=${filter}
        WORKING_DIRECTORY ${dir} ENVIRONMENT "TRAZ_TEST_RUN_DIR=${run_dir}")
      set_tests_properties(${A_PREFIX}_${n} PROPERTIES
        FAIL_REGULAR_EXPRESSION "Running 0 tests from 0 test suites")
    endforeach()
  endif()
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
  foreach(f ${fuzzers})
    get_filename_component(n ${f} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" base ${n})
    traz_add_fuzzer(NAME ${A_PREFIX}_${n} SOURCES ${f} LIBS ${A_LIBS}
                    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/${base}_corpus)
  endforeach()
endfunction()
