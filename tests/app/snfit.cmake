# End-to-end tests of the batch command: they run the built snfit on the fixtures of
# tests/data/analysis. The test executable itself comes from the folder's *Test.cpp rule.
include_guard(GLOBAL)
if(TARGET snfit)
  if(NOT TARGET app_SnfitEndToEndTest)
    sn_test(app_SnfitEndToEndTest "${CMAKE_CURRENT_SOURCE_DIR}/SnfitEndToEndTest.cpp" Qt6::Core)
  endif()
  target_link_libraries(app_SnfitEndToEndTest PRIVATE Qt6::Core)
  target_compile_definitions(app_SnfitEndToEndTest PRIVATE SNFIT_PATH="$<TARGET_FILE:snfit>")
  add_dependencies(app_SnfitEndToEndTest snfit)
endif()
if(TARGET snfit AND TARGET app_SnfitExportsTest)
  target_compile_definitions(app_SnfitExportsTest PRIVATE SNFIT_PATH="$<TARGET_FILE:snfit>")
  add_dependencies(app_SnfitExportsTest snfit)
endif()

# snfit --import end to end; its workbook twin is written by libxlsxwriter.
if(TARGET snfit AND TARGET app_SnfitImportTest)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SNFIT_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
  target_link_libraries(app_SnfitImportTest PRIVATE Qt6::Core PkgConfig::SNFIT_XLSXWRITER)
  target_compile_definitions(app_SnfitImportTest PRIVATE SNFIT_PATH="$<TARGET_FILE:snfit>")
  add_dependencies(app_SnfitImportTest snfit)
endif()
