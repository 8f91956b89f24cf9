// The entry point of a test folder's GoogleTest executable: all its tests, or one test file's.
//
// The test files of a folder are linked into one executable (cmake/SnTest.cmake). Each file's
// CTest entry passes --sn_source=tests/<folder>/<File>.cpp, which runs only the tests defined in
// that file, so that a failure names its file as a separate executable would. Without the option
// every test of the folder runs; GoogleTest's own options (--gtest_filter...) work as usual.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kSourceOption = "--sn_source=";

// True when the file a test was defined in (as the compiler named it: absolute, or relative to
// the build folder when the compiler cache rewrites the paths) is the project file `source`.
bool DefinedIn(std::string_view file, std::string_view source) {
  return file.size() > source.size() && file.ends_with(source) &&
         file[file.size() - source.size() - 1] == '/';
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string source;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with(kSourceOption)) {
      source = argument.substr(kSourceOption.size());
    } else {
      std::cerr << argv[0] << ": unknown option " << argument << "\n";
      return 2;
    }
  }
  if (!source.empty()) {
    // The tests of that file, by full name, as GoogleTest's filter.
    std::string filter;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
      const testing::TestSuite& suite = *unit.GetTestSuite(s);
      for (int t = 0; t < suite.total_test_count(); ++t) {
        const testing::TestInfo& test = *suite.GetTestInfo(t);
        if (DefinedIn(test.file(), source)) {
          filter += (filter.empty() ? "" : ":") + std::string(suite.name()) + "." + test.name();
        }
      }
    }
    if (filter.empty()) {
      std::cerr << argv[0] << ": no test is defined in " << source << "\n";
      return 2;
    }
    GTEST_FLAG_SET(filter, filter);
  }
  return RUN_ALL_TESTS();
}
