#include "engine/wheels.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <random>

#include "engine/wheel_coverage.h"

namespace dlt {

namespace {

constexpr std::string_view kPositionDigits = "123456789abcdefghijk";

// The bits of a mask, lowest first.
int bitsOf(std::uint64_t mask, std::array<int, 64>& out) {
    int n = 0;
    while (mask) {
        out[n++] = std::countr_zero(mask);
        mask &= mask - 1;
    }
    return n;
}

// Calls f with every subset of size r of the mask.
template <typename F> void forEachSubset(std::uint64_t mask, int r, F&& f) {
    std::array<int, 64> bits{};
    const int n = bitsOf(mask, bits);
    if (r > n || r < 0)
        return;
    if (r == 0) {
        f(std::uint64_t{0});
        return;
    }
    std::array<int, 8> at{};
    for (int i = 0; i < r; ++i)
        at[i] = i;
    while (true) {
        std::uint64_t subset = 0;
        for (int i = 0; i < r; ++i)
            subset |= std::uint64_t{1} << bits[at[i]];
        f(subset);
        int i = r - 1;
        while (i >= 0 && at[i] == n - r + i)
            --i;
        if (i < 0)
            return;
        ++at[i];
        for (int j = i + 1; j < r; ++j)
            at[j] = at[j - 1] + 1;
    }
}

bool blockFits(const WheelShape& s, Block block) {
    return std::popcount(block) == s.block && (block >> s.points) == 0;
}

// Simulated annealing on a fixed number of blocks: the cost is the number of
// uncovered targets; a move swaps one point of a block for one of an
// uncovered target (Nurmela and Östergård's neighbourhood).
class Annealer {
public:
    Annealer(const WheelShape& shape, std::uint64_t seed) : cover_(shape), random_(seed) {}

    std::size_t uncovered() const { return cover_.uncovered().size(); }
    const std::vector<Block>& blocks() const { return blocks_; }

    void add(Block block) {
        blocks_.push_back(block);
        cover_.add(block);
    }

    void removeAt(std::size_t index) {
        cover_.remove(blocks_[index]);
        blocks_[index] = blocks_.back();
        blocks_.pop_back();
    }

    // The block that leaves the fewest targets uncovered when taken out.
    std::size_t cheapestBlock() {
        std::size_t best = 0;
        long bestLoss = -1;
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            const long loss = cover_.loss(blocks_[i]);
            if (bestLoss < 0 || loss < bestLoss ||
                (loss == bestLoss && std::uniform_int_distribution<int>(0, 1)(random_))) {
                best = i;
                bestLoss = loss;
            }
        }
        return best;
    }

    // A block meeting the target in t points, from t of its points and the
    // rest chosen among a few random tries to cover the most.
    Block greedyBlock(Block target) {
        const WheelShape& s = cover_.shape();
        const Block all = (Block{1} << s.points) - 1;
        Block bestBlock = 0;
        long bestGain = -1;
        for (int attempt = 0; attempt < 12; ++attempt) {
            Block block = 0;
            std::array<int, 64> bits{};
            int n = bitsOf(target, bits);
            std::shuffle(bits.begin(), bits.begin() + n, random_);
            for (int i = 0; i < std::min(s.held, s.block); ++i)
                block |= Block{1} << bits[i];
            n = bitsOf(all & ~block, bits);
            std::shuffle(bits.begin(), bits.begin() + n, random_);
            for (int i = 0; std::popcount(block) < s.block; ++i)
                block |= Block{1} << bits[i];
            const long gain = cover_.gain(block);
            if (gain > bestGain) {
                bestGain = gain;
                bestBlock = block;
            }
        }
        return bestBlock;
    }

    Block someUncovered() {
        const std::vector<Block>& uncovered = cover_.uncovered();
        return uncovered[std::uniform_int_distribution<std::size_t>(0,
                                                                    uncovered.size() - 1)(random_)];
    }

    // One annealing step at the temperature.
    void step(double temperature) {
        const Block target = someUncovered();
        mostMeeting(blocks_, target, candidates_);
        const std::size_t index = candidates_[std::uniform_int_distribution<std::size_t>(
            0, candidates_.size() - 1)(random_)];
        const Block block = blocks_[index];
        const Block x = pick(block & ~target);
        const Block y = pick(target & ~block);
        long delta = 0;
        cover_.forEachMoved(block, x, y, [&](Block lost, Block gained) {
            delta += (cover_.count(lost) == 1) - (cover_.count(gained) == 0);
        });
        if (delta > 0 && std::uniform_real_distribution<double>(0, 1)(random_) >=
                             std::exp(-static_cast<double>(delta) / temperature))
            return;
        cover_.move(block, x, y);
        blocks_[index] = (block & ~x) | y;
    }

private:
    Block pick(Block mask) {
        std::array<int, 64> bits{};
        const int n = bitsOf(mask, bits);
        return Block{1} << bits[std::uniform_int_distribution<int>(0, n - 1)(random_)];
    }

    Coverage cover_;
    std::vector<Block> blocks_;
    std::vector<std::size_t> candidates_;
    std::mt19937_64 random_;
};

} // namespace

GuaranteeTerms termsOf(Guarantee guarantee) {
    switch (guarantee) {
    case Guarantee::M2T2:
        return {2, 2};
    case Guarantee::M3T3:
        return {3, 3};
    case Guarantee::M4T3:
        return {4, 3};
    case Guarantee::M4T4:
        return {4, 4};
    case Guarantee::M5T3:
        return {5, 3};
    case Guarantee::M5T4:
        return {5, 4};
    case Guarantee::M5T5:
        return {5, 5};
    }
    return {};
}

std::string guaranteeName(Guarantee guarantee) {
    const GuaranteeTerms terms = termsOf(guarantee);
    return "中" + std::to_string(terms.drawn) + "保" + std::to_string(terms.held);
}

std::optional<Guarantee> guaranteeNamed(std::string_view name) {
    for (Guarantee g : kGuarantees)
        if (guaranteeName(g) == name)
            return g;
    return std::nullopt;
}

std::optional<WheelShape> wheelShape(int pool, int bankers, Guarantee guarantee) {
    const GuaranteeTerms terms = termsOf(guarantee);
    if (terms.held <= bankers)
        return std::nullopt;
    return WheelShape{pool - bankers, 5 - bankers, terms.drawn - bankers, terms.held - bankers};
}

std::optional<Block> firstUncovered(const WheelShape& shape, const std::vector<Block>& blocks) {
    for (Block block : blocks)
        if (!blockFits(shape, block))
            return block;
    Coverage cover(shape);
    for (Block block : blocks)
        cover.add(block);
    std::optional<Block> missing;
    forEachSubset((std::uint64_t{1} << shape.points) - 1, shape.drawn, [&](std::uint64_t target) {
        if (!missing && cover.count(static_cast<Block>(target)) == 0)
            missing = static_cast<Block>(target);
    });
    return missing;
}

std::vector<Block> allBlocks(int points, int block) {
    std::vector<Block> blocks;
    forEachSubset((std::uint64_t{1} << points) - 1, block,
                  [&](std::uint64_t b) { blocks.push_back(static_cast<Block>(b)); });
    std::sort(blocks.begin(), blocks.end(), [](Block a, Block b) {
        // Ascending as number lists: the lowest differing point decides.
        const Block differ = a ^ b;
        return (a & differ & (~differ + 1)) != 0;
    });
    return blocks;
}

std::vector<Block> searchWheel(const WheelShape& shape, const SearchOptions& options,
                               const JobContext& job) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(options.seconds));
    if (shape.held == shape.drawn && shape.drawn == shape.block)
        return allBlocks(shape.points, shape.block); // nothing smaller keeps 中5保5
    Annealer annealer(shape, options.seed);
    auto report = [&](double spent) {
        job.report(static_cast<std::int64_t>(std::clamp(spent, 0.0, 1.0) * 1000), 1000);
    };
    auto stopped = [&] { return Clock::now() >= deadline || job.cancelled(); };
    report(0);
    const double total = std::max(options.seconds, 1e-3);
    // Cooling from 0.5 to 0.05 over a number of steps that grows with the
    // neighbourhood (blocks times the swaps of one block): large designs
    // need the slow cooling (measured: C(15,5,4) from 316 blocks reached 315
    // in a minute cooling 40 steps a target, 309 at 200 a neighbour).
    double cooling = 1;
    std::uint64_t stall = 0;
    auto coolFor = [&](std::size_t blocks) {
        const double coolingSteps =
            std::max(50'000.0, 200.0 * static_cast<double>(blocks) * shape.block *
                                   (shape.points - shape.block));
        cooling = std::pow(0.1, 1.0 / coolingSteps);
        stall = static_cast<std::uint64_t>(2 * coolingSteps);
    };
    std::uint64_t steps = 0;
    // Anneals until covered or out of time, warming up again after long
    // stretches without improvement; true when covered.
    auto anneal = [&] {
        double temperature = 0.5;
        std::size_t fewest = annealer.uncovered();
        std::uint64_t sinceBetter = 0;
        while (annealer.uncovered() > 0) {
            annealer.step(temperature);
            ++steps;
            if (annealer.uncovered() < fewest) {
                fewest = annealer.uncovered();
                sinceBetter = 0;
            } else if (++sinceBetter > stall) {
                temperature = 0.5;
                sinceBetter = 0;
            }
            temperature = std::max(0.05, temperature * cooling);
            if ((steps & 1023) == 0) {
                if (stopped())
                    break;
                report(std::chrono::duration<double>(Clock::now() - start).count() / total);
            }
        }
        return annealer.uncovered() == 0;
    };
    for (Block block : options.start)
        annealer.add(block);
    coolFor(options.start.size());
    if (annealer.uncovered() > 0 && !options.start.empty())
        anneal();
    while (annealer.uncovered() > 0)
        annealer.add(annealer.greedyBlock(annealer.someUncovered()));
    std::vector<Block> best = annealer.blocks();
    coolFor(best.size());
    while (best.size() > 1 && !stopped()) {
        annealer.removeAt(annealer.cheapestBlock());
        if (!anneal())
            break;
        best = annealer.blocks();
        report(std::chrono::duration<double>(Clock::now() - start).count() / total);
    }
    std::sort(best.begin(), best.end());
    return best;
}

const ShippedWheel* ShippedWheels::find(int pool, Guarantee guarantee) const {
    for (const ShippedWheel& wheel : wheels)
        if (wheel.pool == pool && wheel.guarantee == guarantee)
            return &wheel;
    return nullptr;
}

ShippedWheels readShippedWheels(std::string_view text) {
    ShippedWheels out;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        // 中m保t v n: blocks
        const std::size_t space = line.find(' ');
        const std::size_t colon = line.find(':');
        ShippedWheel wheel;
        const auto guarantee =
            space == std::string_view::npos ? std::nullopt : guaranteeNamed(line.substr(0, space));
        int size = -1;
        bool ok = guarantee.has_value() && colon != std::string_view::npos && colon > space;
        if (ok) {
            wheel.guarantee = *guarantee;
            const std::string head(line.substr(space + 1, colon - space - 1));
            char extra = 0;
            ok = std::sscanf(head.c_str(), "%d %d%c", &wheel.pool, &size, &extra) == 2 &&
                 wheel.pool >= kSmallestWheelPool && wheel.pool <= kLargestWheelPool;
        }
        std::string_view rest = ok ? line.substr(colon + 1) : std::string_view{};
        while (ok && !rest.empty()) {
            if (rest.front() == ' ') {
                rest.remove_prefix(1);
                continue;
            }
            const std::size_t stop = std::min(rest.find(' '), rest.size());
            Block block = 0;
            for (char c : rest.substr(0, stop)) {
                const std::size_t at = kPositionDigits.find(c);
                ok = ok && at != std::string_view::npos && static_cast<int>(at) < wheel.pool &&
                     !(block >> at & 1);
                if (ok)
                    block |= Block{1} << at;
            }
            wheel.blocks.push_back(block);
            rest.remove_prefix(stop);
        }
        ok = ok && static_cast<int>(wheel.blocks.size()) == size;
        if (ok)
            out.wheels.push_back(std::move(wheel));
        else
            out.badLines.push_back(lineNumber);
    }
    return out;
}

std::string shippedWheelLine(const ShippedWheel& wheel) {
    std::string line = guaranteeName(wheel.guarantee) + " " + std::to_string(wheel.pool) + " " +
                       std::to_string(wheel.blocks.size()) + ":";
    for (Block block : wheel.blocks) {
        line += ' ';
        for (int i = 0; i < wheel.pool; ++i)
            if (block >> i & 1)
                line += kPositionDigits[i];
    }
    return line;
}

WheelRecord wheelRecord(int pool, Guarantee guarantee) {
    if (pool < kSmallestWheelPool || pool > kLargestWheelPool)
        return {};
    const std::size_t row = static_cast<std::size_t>(pool - kSmallestWheelPool);
    // The covering repository's tables as data/covering-records.md copies
    // them: {best, lower}, 0 where nothing is published.
    static constexpr std::array<std::array<WheelRecord, 3>, 15> covering{{
        {{{3, 3}, {4, 4}, {5, 5}}},
        {{{3, 3}, {5, 5}, {9, 9}}},
        {{{4, 4}, {8, 8}, {20, 20}}},
        {{{5, 5}, {12, 12}, {30, 30}}},
        {{{6, 6}, {17, 17}, {51, 51}}},
        {{{7, 7}, {20, 20}, {66, 66}}},
        {{{9, 9}, {29, 27}, {113, 113}}},
        {{{10, 10}, {34, 32}, {157, 149}}},
        {{{12, 12}, {43, 37}, {229, 219}}},
        {{{13, 13}, {55, 54}, {294, 274}}},
        {{{15, 15}, {65, 61}, {404, 397}}},
        {{{16, 16}, {68, 68}, {491, 477}}},
        {{{18, 18}, {94, 94}, {664, 659}}},
        {{{19, 19}, {108, 103}, {839, 787}}},
        {{{21, 21}, {133, 124}, {1063, 1028}}},
    }};
    // 中5保4, 中4保3, 中5保3.
    static constexpr std::array<std::array<int, 3>, 15> lotto{{
        {1, 1, 1},
        {3, 3, 1},
        {5, 3, 2},
        {9, 5, 2},
        {14, 7, 2},
        {22, 9, 5},
        {35, 12, 0},
        {48, 16, 8},
        {69, 19, 10},
        {95, 24, 13},
        {132, 31, 14},
        {0, 0, 0},
        {214, 43, 22},
        {0, 0, 0},
        {0, 0, 0},
    }};
    switch (guarantee) {
    case Guarantee::M2T2:
        return covering[row][0];
    case Guarantee::M3T3:
        return covering[row][1];
    case Guarantee::M4T4:
        return covering[row][2];
    case Guarantee::M5T4:
        return {lotto[row][0], 0};
    case Guarantee::M4T3:
        return {lotto[row][1], 0};
    case Guarantee::M5T3:
        return {lotto[row][2], 0};
    case Guarantee::M5T5: {
        const int all = static_cast<int>(choose(pool, 5));
        return {all, all};
    }
    }
    return {};
}

namespace {

// Colex rank of a 5-subset of 0..34.
struct DrawRanks {
    std::array<std::array<std::int32_t, 6>, 36> c{};
    DrawRanks() {
        for (int n = 0; n < 36; ++n)
            for (int r = 0; r < 6; ++r)
                c[n][r] = static_cast<std::int32_t>(choose(n, r));
    }
    std::int32_t rank(FrontMask draw) const {
        std::int32_t out = 0;
        int i = 1;
        while (draw) {
            out += c[std::countr_zero(draw)][i++];
            draw &= draw - 1;
        }
        return out;
    }
};

constexpr FrontMask kAllFront = (FrontMask{1} << 35) - 1;

} // namespace

HonestLine honestLine(const std::vector<FrontMask>& tickets) {
    static const DrawRanks ranks;
    std::vector<std::uint8_t> best(static_cast<std::size_t>(kFrontDraws), 0);
    for (FrontMask ticket : tickets)
        for (int j = 3; j <= 5; ++j)
            forEachSubset(ticket, j, [&](std::uint64_t inside) {
                forEachSubset(kAllFront & ~ticket, 5 - j, [&](std::uint64_t outside) {
                    std::uint8_t& b = best[static_cast<std::size_t>(ranks.rank(inside | outside))];
                    b = std::max(b, static_cast<std::uint8_t>(j));
                });
            });
    HonestLine line;
    for (std::uint8_t b : best) {
        line.atLeast3 += b >= 3;
        line.atLeast4 += b >= 4;
        line.all5 += b == 5;
    }
    return line;
}

std::vector<FrontMask> spreadTickets(std::size_t count) {
    count = std::min<std::size_t>(count, static_cast<std::size_t>(kFrontDraws));
    std::vector<FrontMask> tickets;
    std::array<int, 35> used{};
    std::array<std::array<int, 35>, 35> pairs{};
    std::vector<bool> taken(static_cast<std::size_t>(kFrontDraws), false);
    std::vector<FrontMask> all; // every ticket, made when first needed
    std::size_t cursor = 0;
    static const DrawRanks ranks;
    while (tickets.size() < count) {
        FrontMask ticket = 0;
        for (int place = 0; place < 5; ++place) {
            int best = -1;
            long bestScore = 0;
            for (int n = 0; n < 35; ++n) {
                if (ticket >> n & 1)
                    continue;
                long shared = 0;
                for (FrontMask rest = ticket; rest; rest &= rest - 1)
                    shared += pairs[std::countr_zero(rest)][n];
                const long score = shared * 100000 + used[n];
                if (best < 0 || score < bestScore) {
                    best = n;
                    bestScore = score;
                }
            }
            ticket |= FrontMask{1} << best;
        }
        // A ticket already chosen gives way to the first unchosen one in
        // lexicographic order; the cursor only moves forward, so all the
        // fallbacks together walk the combinations once.
        auto rank = static_cast<std::size_t>(ranks.rank(ticket));
        if (taken[rank]) {
            if (all.empty())
                forEachSubset(kAllFront, 5, [&](std::uint64_t other) { all.push_back(other); });
            while (taken[static_cast<std::size_t>(ranks.rank(all[cursor]))])
                ++cursor;
            ticket = all[cursor];
            rank = static_cast<std::size_t>(ranks.rank(ticket));
        }
        taken[rank] = true;
        tickets.push_back(ticket);
        for (FrontMask a = ticket; a; a &= a - 1) {
            const int i = std::countr_zero(a);
            ++used[i];
            for (FrontMask b = ticket; b; b &= b - 1)
                if (std::countr_zero(b) != i)
                    ++pairs[i][std::countr_zero(b)];
        }
    }
    return tickets;
}

} // namespace dlt
