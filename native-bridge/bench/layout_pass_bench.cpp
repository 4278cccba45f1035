// Cost of one layout pass: reading the styles and laying out the tree, on
// the corpus file with the most layout components and on generated trees
// of 1k and 10k nodes (the time per node should stay about the same).
#include "corpus_artboard.hpp"
#include "layout/artboard_layout.hpp"
#include "layout/layout_engine.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/no_op_factory.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void layoutLargestFile(benchmark::State& state) {
    rive::NoOpFactory factory;
    const auto loaded = kelvara::bench::loadCorpusArtboard(state, "unit/data_binding_test.riv", factory);
    if (!loaded) {
        return;
    }
    rive::ArtboardLayout layout(*loaded->artboard);
    for (auto _ : state) {
        benchmark::DoNotOptimize(layout.update());
    }
    state.counters["nodes"] = static_cast<double>(layout.objects().size());
}
BENCHMARK(layoutLargestFile);

// Rows of wrapping, content-sized cards under a column: fixed, fill and hug
// sizes, padding, gaps and percentages mixed.
void buildTree(rive::LayoutTree& tree, int nodes) {
    rive::LayoutStyle root;
    root.flexDirection = rive::FlexDirection::column;
    root.gapRow = rive::LayoutValue::points(8);
    tree.add(root, -1);
    int added = 1;
    while (added < nodes) {
        rive::LayoutStyle row;
        row.wrap = rive::FlexWrap::wrap;
        row.gapColumn = rive::LayoutValue::points(4);
        row.padding[0] = row.padding[2] = rive::LayoutValue::percent(2);
        row.height = rive::LayoutValue::automatic();
        const int rowNode = tree.add(row, 0);
        ++added;
        for (int i = 0; i < 9 && added < nodes; ++i, ++added) {
            rive::LayoutStyle card;
            if (i % 3 == 0) {
                card.width = rive::LayoutValue::points(40.0f + static_cast<float>(i));
                card.height = rive::LayoutValue::points(30);
            } else if (i % 3 == 1) {
                card.flexGrow = 1;
                card.flexShrink = 1;
                card.flexBasis = rive::LayoutValue::points(0);
                card.minWidth = rive::LayoutValue::points(20);
                card.height = rive::LayoutValue::percent(50);
            } else {
                card.width = rive::LayoutValue::percent(15);
                card.aspectRatio = 1.5f;
            }
            tree.add(card, rowNode);
        }
    }
}

void layoutGeneratedTree(benchmark::State& state) {
    rive::LayoutTree tree;
    buildTree(tree, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tree.compute(0, 1000.0f, NAN);
        benchmark::DoNotOptimize(tree.box(static_cast<int>(tree.size() - 1)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(layoutGeneratedTree)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
