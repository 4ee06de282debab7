// What a design of a wheel covers, kept as it changes: how many blocks meet
// each target (an m-subset of the points) in t points, and the targets none
// meets. The local searches move on it one swap at a time: the annealing of
// searchWheel and the wheel tool's weighted search.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/wheels.h"

namespace dlt {

// The pattern's bits placed on the set bits of the mask, lowest first.
inline Block spread(Block pattern, Block mask) {
    Block out = 0;
    for (; pattern; pattern >>= 1, mask &= mask - 1)
        if (pattern & 1)
            out |= mask & (~mask + 1);
    return out;
}

// The indices of the blocks that meet the set in the most points, in
// order, into `out` (the caller's, so that a search step allocates nothing):
// the blocks a step of a local search may move to cover the set.
inline void mostMeeting(const std::vector<Block>& blocks, Block set,
                        std::vector<std::size_t>& out) {
    int most = -1;
    out.clear();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const int meet = std::popcount(blocks[i] & set);
        if (meet > most) {
            most = meet;
            out.clear();
        }
        if (meet == most)
            out.push_back(i);
    }
}

class Coverage {
public:
    // No blocks yet: every target uncovered.
    explicit Coverage(const WheelShape& shape);

    const WheelShape& shape() const { return s_; }
    // How many of the blocks meet the target in t points.
    int count(Block target) const { return count_[target]; }
    // The targets no block meets in t points, in no particular order.
    const std::vector<Block>& uncovered() const { return uncovered_; }

    void add(Block block);
    void remove(Block block);
    // Point x of the block swapped for y outside it.
    void move(Block block, Block x, Block y);
    // The targets that only this block covers, and those that it would
    // cover that none covers yet.
    long loss(Block block) const;
    long gain(Block block) const;

    // Calls f with every target the block meets in t points or more.
    template <typename F> void forEachCovered(Block block, F&& f) const {
        const Block outside = ((Block{1} << s_.points) - 1) & ~block;
        for (const auto& [inner, outer] : covered_)
            f(spread(inner, block) | spread(outer, outside));
    }
    // The targets that swapping x for y in the block uncovers and covers,
    // in pairs: {x} + S + U and {y} + S + U with S t-1 points of the block
    // without x and U m-t points outside the block and y. Only these change.
    template <typename F> void forEachMoved(Block block, Block x, Block y, F&& f) const {
        const Block rest = block & ~x;
        const Block outside = ((Block{1} << s_.points) - 1) & ~block & ~y;
        for (Block inner : inside_) {
            const Block in = spread(inner, rest);
            for (Block outer : outside_) {
                const Block common = in | spread(outer, outside);
                f(common | x, common | y);
            }
        }
    }

private:
    void addUncovered(Block target);
    void removeUncovered(Block target);

    WheelShape s_;
    std::vector<std::uint16_t> count_;
    std::vector<std::int32_t> place_;
    std::vector<Block> uncovered_;
    // The patterns of a covered target: its points in the block (j of k,
    // j >= t) and outside it (m - j of v - k).
    std::vector<std::pair<Block, Block>> covered_;
    // The patterns of a moved pair: t-1 of the block's other k-1 points,
    // m-t of the v-k-1 points outside the block and y.
    std::vector<Block> inside_, outside_;
};

} // namespace dlt
