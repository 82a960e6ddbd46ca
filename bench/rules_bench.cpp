// SPDX-License-Identifier: MIT
// The scroll step beside its floor: copying the bytes and rotating them by one.
#include "benchtext.h"
#include "marquee.h"
#include "striptext.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Times the scroll step, a bare copy-and-rotate, the interval rule and the strip's choice of part.
// The step and rotate benchmarks take their text from benchText with the same four sizes and
// scripts, so their rows compare directly, and both report bytes per second. Input is built before
// the timed loop, and results go to DoNotOptimize so that the compiler cannot drop the work.
void stepArgs(benchmark::internal::Benchmark *b)
{
    for (const long bytes : { 40L, 1L << 10, 64L << 10, 1L << 20 })
        b->Arg(bytes);
}

// The source text never changes, so every pass steps the same text; making and freeing the result
// string is part of the measured time.
void BM_Step(benchmark::State &state, BenchScript script, std::int32_t direction)
{
    const std::string text = benchText(static_cast<std::size_t>(state.range(0)), script);
    for (auto _ : state) {
        std::string next = MarqueeStep(text, direction);
        benchmark::DoNotOptimize(next.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_RotateFloor(benchmark::State &state, BenchScript script)
{
    const std::string text = benchText(static_cast<std::size_t>(state.range(0)), script);
    for (auto _ : state) {
        std::string next(text);
        // Rotates by one byte, "abcd" to "bcda", even inside a multi-byte character: only the cost
        // of moving the bytes counts here. The text must not be empty, and the smallest size is
        // 40.
        std::rotate(next.begin(), next.begin() + 1, next.end());
        benchmark::DoNotOptimize(next.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Interval(benchmark::State &state)
{
    std::int16_t position = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MarqueeInterval(position));
        // Cycles through 1 to 50: 1 gives 2, and 50 gives 50 % 50 + 1 = 1.
        position = static_cast<std::int16_t>(position % 50 + 1);
    }
}

// The strip's choice of part at each turn of the longest caption the field takes, without
// the layout: where the engine's own costs show (the script and direction look-ups).
void BM_StripPart(benchmark::State &state, const char *piece)
{
    std::string caption;
    // Whole pieces are added until 98301 bytes are reached, so the caption may overshoot by less
    // than one piece: 41-byte pieces end at 98318.
    while (caption.size() < std::size_t(3) * 32767)
        caption += piece;
    StripText strip;
    for (auto _ : state) {
        benchmark::DoNotOptimize(strip.visiblePart(caption, 128).text.data());
        std::string next = MarqueeStep(caption, marquee::ScrollLeft);
        // The strip outlives each pass and must hear of the change while both the old and the new
        // text exist; the move then makes the new text the next pass's input.
        strip.captionChanging(caption, next);
        caption = std::move(next);
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_StripPart, latin, "Plovendra - Marquee style text scrooling ");
BENCHMARK_CAPTURE(BM_StripPart, hebrew, "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd, ");
BENCHMARK_CAPTURE(BM_StripPart, arabic,
                  "\u0645\u064e\u0631\u0652\u062d\u064e\u0628\u064b\u0627 "
                  "\u0628\u0627\u0644\u0639\u0627\u0644\u0645 ");
BENCHMARK_CAPTURE(BM_StripPart, mixed, "Hello \u05e9\u05dc\u05d5\u05dd world 12, 34 ");
BENCHMARK_CAPTURE(BM_StripPart, hebrew_brackets,
                  "(\u05e9\u05dc\u05d5\u05dd [\u05e2\u05d5\u05dc\u05dd]) ");
BENCHMARK_CAPTURE(BM_Step, ascii_left, BenchScript::Ascii, 0)->Apply(stepArgs);
BENCHMARK_CAPTURE(BM_Step, ascii_right, BenchScript::Ascii, 1)->Apply(stepArgs);
BENCHMARK_CAPTURE(BM_Step, mixed_left, BenchScript::Mixed, 0)->Apply(stepArgs);
BENCHMARK_CAPTURE(BM_Step, mixed_right, BenchScript::Mixed, 1)->Apply(stepArgs);
BENCHMARK_CAPTURE(BM_Step, clusters_left, BenchScript::Clusters, 0)->Apply(stepArgs);
BENCHMARK_CAPTURE(BM_Step, clusters_right, BenchScript::Clusters, 1)->Apply(stepArgs);
BENCHMARK_CAPTURE(BM_RotateFloor, ascii, BenchScript::Ascii)->Apply(stepArgs);
BENCHMARK_CAPTURE(BM_RotateFloor, mixed, BenchScript::Mixed)->Apply(stepArgs);
BENCHMARK_CAPTURE(BM_RotateFloor, clusters, BenchScript::Clusters)->Apply(stepArgs);
BENCHMARK(BM_Interval);

BENCHMARK_MAIN();
