# sn_test(NAME SOURCE LIBS...): one GoogleTest executable and one CTest entry per test file.
function(sn_test name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE SN_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Test sources are listed one by one in each tests/<folder>/CMakeLists.txt (no globbing, so
# that a new file shows up in review and a stray file does not become a test).
function(sn_folder_tests folder)
  message(FATAL_ERROR "tests/${folder}: list each test as sn_test(${folder}_<Unit>Test <Unit>Test.cpp LIBS...)")
endfunction()
