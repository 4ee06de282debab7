// A backtest walk put together by hand, for the tests of what a walk pays
// and how its verdict reads.
#pragma once

#include <utility>
#include <vector>

#include "engine/backtest.h"

// Each draw's front and back hits, oldest first.
inline dlt::BacktestResult walkOf(const std::vector<std::pair<int, int>>& hits) {
    dlt::BacktestResult result;
    for (const auto& [front, back] : hits) {
        result.front.perDraw.push_back(front);
        result.back.perDraw.push_back(back);
    }
    return result;
}
