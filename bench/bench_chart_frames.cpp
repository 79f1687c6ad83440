// One frame of the small charts and of a rolling figure, painted into an
// image the size they take in an Overview tile: what each frame of their
// motions costs the interface thread.

#include "design/KVBarGraph.h"
#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVMotion.h"
#include "design/KVNumericText.h"
#include "design/KVSparkLine.h"
#include "design/KVTheme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr QSize chartSize(208, 32);

// Sixty samples of a sine wave, the same on every run and within level ± swing: 0.4 and 0.3 stay
// between 0.1 and 0.7, inside the spark line's 0 to 1 domain.
std::vector<double> history(double level, double swing)
{
    std::vector<double> values;
    for (int i = 0; i < 60; ++i)
        values.push_back(level + swing * std::sin(i * 0.7));
    return values;
}

void paintFrames(benchmark::State& state, QWidget& widget)
{
    // A widget that already has a width keeps its size; chartSize is only for one of zero width.
    widget.resize(widget.width() > 0 ? widget.size() : chartSize);
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The render flags are empty, so no window background is drawn; without this fill each
        // frame would blend over the last. Its cost is part of the measured time.
        image.fill(KVColor::surface);
        widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Argument: at rest (0) or in the middle of a motion to new samples (1).
void BM_SparkLineFrame(benchmark::State& state)
{
    KVSparkLine line(history(0.4, 0.3), KVColor::blue, KVSparkLine::Domain{0.0, 1.0});
    line.resize(chartSize);
    // Set before the new samples arrive, so that setValues() runs under the chosen mode.
    KVMotion::setAnimationsEnabled(state.range(0) != 0);
    line.setValues(history(0.45, 0.3));
    paintFrames(state, line);
    // The switch outlives this benchmark, so it is turned off for those that follow.
    KVMotion::setAnimationsEnabled(false);
}
BENCHMARK(BM_SparkLineFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Same argument as above; the samples move from 1e6–9e6 to 2e6–10e6.
void BM_BarGraphFrame(benchmark::State& state)
{
    KVBarGraph graph(history(5e6, 4e6), KVColor::warning, KVBarGraph::defaultCapacity);
    graph.resize(chartSize);
    KVMotion::setAnimationsEnabled(state.range(0) != 0);
    graph.setValues(history(6e6, 4e6));
    paintFrames(state, graph);
    KVMotion::setAnimationsEnabled(false);
}
BENCHMARK(BM_BarGraphFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_NumericTextFrame(benchmark::State& state)
{
    KVNumericText text("12.4", KVFont::display(), KVColor::purple);
    text.resize(text.sizeHint());
    paintFrames(state, text);
}
BENCHMARK(BM_NumericTextFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, which picks its platform when constructed.
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    KVTheme::install();
    // Qt has already taken its own arguments out, so whatever remains after this is unknown to
    // both.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
