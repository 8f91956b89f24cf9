# sn_test(NAME SOURCE LIBS...): one GoogleTest executable and one CTest entry per test file.
#
# Every test reads GoogleTest's header and the common standard headers from one precompiled
# header, built once (sn_test_pch) and reused by each test. A precompiled header is used only
# with the flags it was made with: the tests are all compiled position-independent (-fPIC), as Qt
# asks of the tests that link it, so that one header serves the tests with and without Qt.
add_library(sn_test_pch OBJECT "${CMAKE_CURRENT_LIST_DIR}/SnTestPch.cpp")
target_link_libraries(sn_test_pch PRIVATE GTest::gtest)
target_compile_options(sn_test_pch PRIVATE -fPIC)
target_precompile_headers(sn_test_pch PRIVATE
  <gtest/gtest.h> <algorithm> <cmath> <filesystem> <fstream> <functional> <string> <vector>)

function(sn_test name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  target_compile_options(${name} PRIVATE -fPIC)
  target_precompile_headers(${name} REUSE_FROM sn_test_pch)
  target_compile_definitions(${name} PRIVATE SN_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
