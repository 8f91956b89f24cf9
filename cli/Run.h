// One run of the batch command snfit, as its main runs it, so that a test may run it in process.
#pragma once

namespace sn::cli {

// Parses the command line, loads, runs the analysis and writes the outputs; returns the exit
// status (0 completed, 1 stopped or an output failed, 2 usage error or failed load). Standard
// output and standard error carry what the program prints.
int RunSnfit(int argc, char* argv[]);

}  // namespace sn::cli
