// snfit: the batch command line. Loads test-result files, runs the S-N analysis on an offscreen
// canvas and writes the summary, the diagram images and the results file.
#include "cli/Run.h"

int main(int argc, char* argv[]) { return sn::cli::RunSnfit(argc, argv); }
