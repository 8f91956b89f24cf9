// Running the built snfit from a test: its arguments quoted for the shell, its standard output
// and standard error read back, its exit status.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sn::test {

struct SnfitOutcome {
  int status{-1};   // the exit status; -1 when snfit did not exit by itself
  std::string out;  // standard output
  std::string err;  // standard error: the message boxes
};

// Runs the program at program (snfit, the test's SNFIT_PATH, or a tool that reads what snfit
// wrote) with args, each single-quoted, writing its standard output and error to files in dir.
// shellBefore and shellAfter are shell text put before and after the command (limits, a redirection
// of standard output in place of the file).
inline SnfitOutcome RunSnfit(const std::string& program,
                             const std::vector<std::string>& args,
                             const std::filesystem::path& dir,
                             const std::string& shellBefore = "",
                             const std::string& shellAfter = "") {
  const auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::filesystem::path out = dir / "snfit-stdout.txt";
  const std::filesystem::path err = dir / "snfit-stderr.txt";
  std::filesystem::remove(out);
  std::string command = shellBefore + "'" + program + "'";
  for (const auto& a : args) command += " '" + a + "'";
  command += " >'" + out.string() + "' 2>'" + err.string() + "'" + shellAfter;
  SnfitOutcome outcome;
  const int raw = std::system(command.c_str());
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = read(out);
  outcome.err = read(err);
  return outcome;
}

}  // namespace sn::test
