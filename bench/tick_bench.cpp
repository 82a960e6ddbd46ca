// SPDX-License-Identifier: MIT
// One tick on the real form (the handler and the strip's repaint) at growing text sizes,
// beside what the stock Qt widgets cost for the same work.
#include "Unit1.h"
#include "benchtext.h"
#include "tlabel.h"
#include "ttimer.h"
#include "ttranslations.h"

#include <QApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

TForm1 *form = nullptr;

void sizes(benchmark::internal::Benchmark *b)
{
    for (const long bytes : { 40L, 1L << 10, 64L << 10, 1L << 20 })
        b->Arg(bytes);
}

void BM_Tick(benchmark::State &state, BenchScript script)
{
    form->lblMarquee->setCaption(benchText(static_cast<std::size_t>(state.range(0)), script));
    for (auto _ : state)
        form->Timer1->tick();
}

// The longest text the field takes, in each kind of script: a tick must not cost more
// for a script that runs right to left.
void BM_ScriptTick(benchmark::State &state, const char *piece)
{
    QString text;
    while (text.size() < 32767)
        text += QString::fromUtf8(piece);
    text.truncate(32767);
    form->lblMarquee->setCaption(text);
    for (auto _ : state)
        form->Timer1->tick();
}

void BM_StripRepaint(benchmark::State &state, BenchScript script)
{
    form->lblMarquee->setCaption(benchText(static_cast<std::size_t>(state.range(0)), script));
    for (auto _ : state)
        form->lblMarquee->repaint();
}

// The straightforward way: the whole text in a stock QLabel, turned as a QString.
void BM_StockLabelTick(benchmark::State &state)
{
    QLabel label(form);
    label.setGeometry(form->lblMarquee->geometry());
    label.show();
    QString text = QString::fromStdString(
            benchText(static_cast<std::size_t>(state.range(0)), BenchScript::Ascii));
    for (auto _ : state) {
        text = text.right(1) + text.chopped(1);
        label.setText(text);
        label.repaint();
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_Tick, ascii, BenchScript::Ascii)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tick, clusters, BenchScript::Clusters)
        ->Apply(sizes)
        ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StripRepaint, ascii, BenchScript::Ascii)
        ->Apply(sizes)
        ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StripRepaint, clusters, BenchScript::Clusters)
        ->Apply(sizes)
        ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScriptTick, latin, "Plovendra - Marquee style text scrooling ")
        ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScriptTick, hebrew,
                  "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd, "
                  "\u05d6\u05d4 \u05d8\u05e7\u05e1\u05d8 ")
        ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScriptTick, arabic,
                  "\u0645\u0631\u062d\u0628\u0627 "
                  "\u0628\u0627\u0644\u0639\u0627\u0644\u0645 ")
        ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScriptTick, mixed, "Hello \u05e9\u05dc\u05d5\u05dd world ")
        ->Unit(benchmark::kMicrosecond);
// Brackets in right-to-left text may pair across the whole caption, which is then
// resolved whole at every tick.
BENCHMARK_CAPTURE(BM_ScriptTick, hebrew_brackets,
                  "\u05e9\u05dc\u05d5\u05dd (\u05e2\u05d5\u05dc\u05dd), "
                  "\u05d6\u05d4 \u05d8\u05e7\u05e1\u05d8 ")
        ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StockLabelTick)->Apply(sizes)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The session's language, as the program takes it: a right-to-left one turns Qt's
    // layout direction around.
    installTranslations(application);
    auto owned = std::make_unique<TForm1>();
    form = owned.get();
    // The form's own timer must not tick into the measurements.
    form->Timer1->setEnabled(false);
    form->show();
    QApplication::processEvents();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
