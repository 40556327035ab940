// The command-line switches that only print a text: --help and --version.
#pragma once

#include <optional>

// When the command line holds --help or --version (the first of them counts, wherever it
// stands among the paths): prints the help or the version to the standard output and gives
// the exit code, 0, or 1 when the text could not be written. Otherwise nothing: the program
// starts. Runs before anything else of the program: no window, no log, no data folder, no
// single-instance socket.
std::optional<int> BilgiSecenegiIsle(int argc, char** argv);
