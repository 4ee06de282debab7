// The picking tools' hot paths: one pass of the 缩水 filters over all 324,632
// front combinations (goal: 50 ms or less on two shared cores), and the exact
// honest line of 200 tickets over every front draw.
#include <benchmark/benchmark.h>

#include "engine/picking.h"
#include "engine/wheels.h"

namespace {

// Conditions a player might set: every kind of condition in play.
dlt::PickConditions typicalConditions() {
    dlt::PickConditions c;
    c.front.sum = {70, 120};
    c.front.span = {15, 32};
    c.front.odd = {2, 3};
    c.front.big = {2, 3};
    c.front.zones = {{{1, 2}, {1, 2}, {1, 2}}};
    c.front.consecutivePairs = {0, 1};
    c.front.sameTail = {0, 1};
    c.front.ac = {4, 6};
    c.front.repeats = {0, 1};
    c.front.killed = 0b1001;
    return c;
}

void BM_FilterPassOverAllFrontCombinations(benchmark::State& state) {
    const dlt::PickConditions c = typicalConditions();
    const dlt::NumberMask previous = 0b10101010100000000000000000000001;
    benchmark::DoNotOptimize(dlt::FrontTable::instance().size()); // built once, outside
    std::int64_t kept = 0;
    for (auto _ : state) {
        kept = dlt::countPicks(c, previous).fronts;
        benchmark::DoNotOptimize(kept);
    }
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_FilterPassOverAllFrontCombinations)->Unit(benchmark::kMillisecond);

void BM_FrontTableBuilt(benchmark::State& state) {
    // What the first filtering of a run pays once: the measures of every
    // combination (a copy of the table's work through the public measure).
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < dlt::FrontTable::instance().size(); ++i)
            sum += dlt::measureFront(dlt::FrontTable::instance().mask(i)).ac;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FrontTableBuilt)->Unit(benchmark::kMillisecond);

void BM_HonestLineOf200Tickets(benchmark::State& state) {
    const std::vector<dlt::FrontMask> tickets = dlt::spreadTickets(200);
    for (auto _ : state) {
        const dlt::HonestLine line = dlt::honestLine(tickets);
        benchmark::DoNotOptimize(line.atLeast3);
    }
}
BENCHMARK(BM_HonestLineOf200Tickets)->Unit(benchmark::kMillisecond);

} // namespace
