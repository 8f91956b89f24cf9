# sn_test(NAME SOURCE LIBS...): one GoogleTest executable and one CTest entry per test file.
function(sn_test name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE SN_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# sn_folder_tests(FOLDER LIBS...): every tests/FOLDER/*Test.cpp becomes its own test, named
# FOLDER_<Unit>Test, linked with LIBS.
function(sn_folder_tests folder)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp")
  foreach(source IN LISTS sources)
    get_filename_component(unit ${source} NAME_WE)
    sn_test(${folder}_${unit} ${source} ${ARGN})
  endforeach()
endfunction()
