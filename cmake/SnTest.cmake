# sn_test(NAME SOURCE LIBS...): the GoogleTest file SOURCE of a test folder, with its CTest entry
# NAME. One line per test file in the folder's CMakeLists.txt.
#
# The test files of a folder tests/<folder> are linked into one executable, <folder>_tests, with
# the entry point cmake/SnTestMain.cpp: about sixty executables linked once each cost more than
# the tests they hold, the more so in the sanitizer builds. Each file keeps its own CTest entry,
# which runs only the tests defined in that file (--sn_source), so a failure still names its
# file. NAME is the target of that file's object (an object library): compile definitions,
# libraries and dependencies set on NAME apply to that file as they would to an executable of its
# own, and the libraries reach the folder's executable. Test files of one folder therefore keep
# their helpers in an unnamed namespace, as they do.
#
# With SN_PRECOMPILE_TEST_HEADERS (on by default), every test reads GoogleTest's header and the
# common standard headers from one precompiled header, built once (sn_test_pch) and reused by each
# test: GoogleTest's header alone costs about 2.5 s of compiling per test file, the precompiled
# one a tenth of it. A precompiled header is used only with the flags it was made with: the tests
# are then all compiled position-independent (-fPIC), as Qt asks of the tests that link it, so
# that one header serves the tests with and without Qt.
# GCC 12 reports, through a precompiled header only, its false array-bounds and string-overflow
# warnings from inside the standard library's string code inlined into a test (GCC bugs 105329,
# 105651: the same file with the same headers included as text compiles clean, as the standard
# library's code is then a system header's). With the precompiled header these two warnings are
# therefore off in the tests' own code on GCC before 13; the libraries under test keep them, and
# the sanitizer step runs every test under AddressSanitizer, which finds a real out-of-bounds
# access where the warning can only guess.
option(SN_PRECOMPILE_TEST_HEADERS "Precompile the tests' GoogleTest and toolkit headers" ON)
# The tests' own code (and its precompiled headers) is compiled without optimisation in every
# build type, -O0 coming after the build type's flags: the code under test keeps its build type's
# level (Release: -O2, the level the package ships), while the tests' own code, mostly
# GoogleTest's assertion macros expanded many times, compiles in about half the time
# (cli/OptionsTest.cpp 23 s at -O2 against 14 s, core/TestFileTest.cpp 14 s against 7 s), and
# the suite runs in seconds either way.
set(sn_test_compile_options -O0)
set(sn_test_pch_warnings "")
if(SN_PRECOMPILE_TEST_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(sn_test_pch_warnings -Wno-array-bounds -Wno-stringop-overflow)
endif()
if(SN_PRECOMPILE_TEST_HEADERS)
  add_library(sn_test_pch OBJECT "${CMAKE_CURRENT_LIST_DIR}/SnTestPch.cpp")
  target_link_libraries(sn_test_pch PRIVATE GTest::gtest)
  target_compile_options(sn_test_pch PRIVATE ${sn_test_compile_options} -fPIC ${sn_test_pch_warnings})
  target_precompile_headers(sn_test_pch PRIVATE
    <gtest/gtest.h> <algorithm> <cmath> <filesystem> <fstream> <functional> <string> <vector>)
endif()

function(sn_test name source)
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(executable ${folder}_tests)
  if(NOT TARGET ${executable})
    add_executable(${executable} "${PROJECT_SOURCE_DIR}/cmake/SnTestMain.cpp")
    target_link_libraries(${executable} PRIVATE GTest::gtest)
    target_compile_options(${executable} PRIVATE ${sn_test_compile_options})
    if(SN_PRECOMPILE_TEST_HEADERS)
      target_compile_options(${executable} PRIVATE -fPIC ${sn_test_pch_warnings})
      target_precompile_headers(${executable} REUSE_FROM sn_test_pch)
    endif()
  endif()
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest)
  target_compile_options(${name} PRIVATE ${sn_test_compile_options})
  if(SN_PRECOMPILE_TEST_HEADERS)
    target_compile_options(${name} PRIVATE -fPIC ${sn_test_pch_warnings})
    target_precompile_headers(${name} REUSE_FROM sn_test_pch)
  endif()
  target_compile_definitions(${name} PRIVATE SN_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  target_link_libraries(${executable} PRIVATE ${name})
  add_test(NAME ${name} COMMAND ${executable} --sn_source=tests/${folder}/${source})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
