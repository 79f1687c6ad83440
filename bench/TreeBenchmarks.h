#pragma once

#include "TreeGenerator.h"

#include <functional>

// The main() of a benchmark program over a generated tree: reads the
// command line, generates the tree `spec` gives into a new scratch folder
// and keeps it in `tree`, runs `prepare` (to say what was made, warm the
// cache), runs the benchmarks the command line picks and removes the tree.
// 1 for an unknown argument or when no tree could be made.
int runTreeBenchmarks(int argc, char** argv, GeneratedTree& tree, const TreeSpec& spec,
                      const std::function<void()>& prepare);
