# sn_test(NAME SOURCE LIBS...): one GoogleTest executable and one CTest entry per test file.
#
# With SN_PRECOMPILE_TEST_HEADERS, every test reads GoogleTest's header and the common standard
# headers from one precompiled header, built once (sn_test_pch) and reused by each test. A
# precompiled header is used only with the flags it was made with: the tests are then all
# compiled position-independent (-fPIC), as Qt asks of the tests that link it, so that one header
# serves the tests with and without Qt. Off by default: through the precompiled header GCC 12
# reports its false array-bounds warnings inside the standard library's string code (in tests
# such as render/QImageStampingTest), which fail the build with warnings as errors.
option(SN_PRECOMPILE_TEST_HEADERS "Precompile the tests' GoogleTest and toolkit headers" OFF)
if(SN_PRECOMPILE_TEST_HEADERS)
  add_library(sn_test_pch OBJECT "${CMAKE_CURRENT_LIST_DIR}/SnTestPch.cpp")
  target_link_libraries(sn_test_pch PRIVATE GTest::gtest)
  target_compile_options(sn_test_pch PRIVATE -fPIC)
  target_precompile_headers(sn_test_pch PRIVATE
    <gtest/gtest.h> <algorithm> <cmath> <filesystem> <fstream> <functional> <string> <vector>)
endif()

function(sn_test name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  if(SN_PRECOMPILE_TEST_HEADERS)
    target_compile_options(${name} PRIVATE -fPIC)
    target_precompile_headers(${name} REUSE_FROM sn_test_pch)
  endif()
  target_compile_definitions(${name} PRIVATE SN_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
