#include "engine/wheel_coverage.h"

#include <algorithm>

namespace dlt {

Coverage::Coverage(const WheelShape& shape)
    : s_(shape), count_(std::size_t{1} << shape.points, 0),
      place_(std::size_t{1} << shape.points, -1),
      inside_(allBlocks(shape.block - 1, shape.held - 1)),
      outside_(allBlocks(shape.points - shape.block - 1, shape.drawn - shape.held)) {
    for (int j = shape.held; j <= std::min(shape.block, shape.drawn); ++j)
        for (Block inner : allBlocks(shape.block, j))
            for (Block outer : allBlocks(shape.points - shape.block, shape.drawn - j))
                covered_.push_back({inner, outer});
    for (Block target : allBlocks(shape.points, shape.drawn))
        addUncovered(target);
}

void Coverage::add(Block block) {
    forEachCovered(block, [&](Block target) {
        if (count_[target]++ == 0)
            removeUncovered(target);
    });
}

void Coverage::remove(Block block) {
    forEachCovered(block, [&](Block target) {
        if (--count_[target] == 0)
            addUncovered(target);
    });
}

void Coverage::move(Block block, Block x, Block y) {
    forEachMoved(block, x, y, [&](Block lost, Block gained) {
        if (--count_[lost] == 0)
            addUncovered(lost);
        if (count_[gained]++ == 0)
            removeUncovered(gained);
    });
}

long Coverage::loss(Block block) const {
    long n = 0;
    forEachCovered(block, [&](Block target) { n += count_[target] == 1; });
    return n;
}

long Coverage::gain(Block block) const {
    long n = 0;
    forEachCovered(block, [&](Block target) { n += count_[target] == 0; });
    return n;
}

void Coverage::addUncovered(Block target) {
    place_[target] = static_cast<std::int32_t>(uncovered_.size());
    uncovered_.push_back(target);
}

void Coverage::removeUncovered(Block target) {
    const std::int32_t at = place_[target];
    uncovered_[static_cast<std::size_t>(at)] = uncovered_.back();
    place_[uncovered_[static_cast<std::size_t>(at)]] = at;
    uncovered_.pop_back();
    place_[target] = -1;
}

} // namespace dlt
