/*
 * Runs a benchmark program from arguments to clean-up. Arguments are checked before the tree is
 * made, so a mistyped one leaves nothing on disk.
 */
#include "TreeBenchmarks.h"

#include <benchmark/benchmark.h>

int runTreeBenchmarks(int argc, char** argv, GeneratedTree& tree, const TreeSpec& spec,
                      const std::function<void()>& prepare)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::optional<GeneratedTree> generated = TreeGenerator::generateInScratchFolder(spec);
    if (!generated)
        return 1;
    // Filled in before `prepare` and the benchmarks, which can then read it.
    tree = *generated;
    if (prepare)
        prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TreeGenerator::remove(tree.root);
    return 0;
}
