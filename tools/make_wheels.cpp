// make_wheels: finds the wheels shipped in data/wheels.txt and writes them
// back. For each pool size and guarantee it takes the smallest valid design
// among the file's own, the known constructions (the Steiner system
// S(3,5,17) as the orbit of a subline under PGL(2,16); the projective plane
// of order 4 from a difference set; S(3,5,17) extended by a pair covering
// or cut down to fewer points; coverings invariant under a rotation, as
// C(20,5,3) = 133 from 7 base blocks on 19 rotated points and a fixed one),
// and what simulated annealing shrinks that to in the time given. Searches
// are long: run it on one core, niced, for as long as you can spare:
//
//   make_wheels --wheels data/wheels.txt --seconds 60 [--pools 14-20]
//               [--guarantee 中4保4] [--seed 7] [--rotation-only yes]
//
// Every design written has been checked by enumeration.
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/wheels.h"
#include "storage/file_io.h"

using namespace dlt;

namespace {

// GF(16) as polynomials over GF(2) modulo x^4 + x + 1.
int gfMultiply(int a, int b) {
    int product = 0;
    for (int i = 0; i < 4; ++i)
        if (b >> i & 1)
            product ^= a << i;
    for (int bit = 7; bit >= 4; --bit)
        if (product >> bit & 1)
            product ^= 0b10011 << (bit - 4);
    return product;
}

int gfInverse(int a) {
    for (int b = 1; b < 16; ++b)
        if (gfMultiply(a, b) == 1)
            return b;
    return 0;
}

// S(3,5,17): points GF(16) and infinity (16); the blocks are the images of
// the subline GF(4) + infinity under z -> (az + b) / (cz + d).
std::vector<Block> steiner3517() {
    constexpr int infinity = 16;
    // GF(4) inside GF(16): 0, 1 and the two elements of order 3.
    std::vector<int> base{0, 1, infinity};
    for (int z = 2; z < 16; ++z)
        if (gfMultiply(z, gfMultiply(z, z)) == 1)
            base.push_back(z);
    std::set<Block> blocks;
    for (int a = 0; a < 16; ++a)
        for (int b = 0; b < 16; ++b)
            for (int c = 0; c < 16; ++c)
                for (int d = 0; d < 16; ++d) {
                    if ((gfMultiply(a, d) ^ gfMultiply(b, c)) == 0)
                        continue;
                    Block block = 0;
                    for (int z : base) {
                        int image;
                        if (z == infinity) {
                            image = c == 0 ? infinity : gfMultiply(a, gfInverse(c));
                        } else {
                            const int top = gfMultiply(a, z) ^ b;
                            const int bottom = gfMultiply(c, z) ^ d;
                            image = bottom == 0 ? infinity : gfMultiply(top, gfInverse(bottom));
                        }
                        block |= Block{1} << image;
                    }
                    blocks.insert(block);
                }
    return {blocks.begin(), blocks.end()};
}

// The projective plane of order 4 (21 points, 21 lines) from the planar
// difference set {3, 6, 7, 12, 14} mod 21, with points from 20 on taken out:
// a line that lost a point is filled up with the lowest point it lacks.
std::vector<Block> planeCovering(int points) {
    std::vector<Block> blocks;
    for (int shift = 0; shift < 21; ++shift) {
        Block block = 0;
        for (int d : {3, 6, 7, 12, 14}) {
            const int p = (d + shift) % 21;
            if (p < points)
                block |= Block{1} << p;
        }
        for (int p = 0; std::popcount(block) < 5; ++p)
            block |= Block{1} << p;
        blocks.push_back(block);
    }
    return blocks;
}

// S(3,5,17) on fewer points: the points from `points` on are taken out and
// each block that lost some is filled up with the lowest points it lacks; a
// start for annealing down to the records below 17.
std::vector<Block> steinerOnFewer(int points) {
    std::set<Block> blocks;
    for (Block block : steiner3517()) {
        block &= (Block{1} << points) - 1;
        for (int p = 0; std::popcount(block) < 5; ++p)
            block |= Block{1} << p;
        blocks.insert(block);
    }
    return {blocks.begin(), blocks.end()};
}

// C(18,5,3) from S(3,5,17) and a covering of the pairs of its 17 points by
// 4-sets, each with the new point.
std::vector<Block> extendedSteiner(double seconds) {
    std::vector<Block> blocks = steiner3517();
    SearchOptions options;
    options.seconds = seconds;
    for (Block pairs : searchWheel({17, 4, 2, 2}, options))
        blocks.push_back(pairs | Block{1} << 17);
    return blocks;
}

// A wheel invariant under the rotation of n points (the other v - n points
// fixed): annealing on a few base blocks whose rotations make the design,
// the cost being the rotation classes of m-sets left uncovered.
// The best coverings of 3-sets are often such (133 = 7 x 19 for v = 20).
class RotationSearch {
public:
    RotationSearch(int points, int rotated, int drawn, int held, std::uint64_t seed)
        : v_(points), n_(rotated), m_(drawn), t_(held), cls_(std::size_t{1} << points, -1),
          random_(seed) {
        for (Block target : allBlocks(v_, m_)) {
            if (cls_[target] >= 0)
                continue;
            Block image = target;
            for (int i = 0; i < n_; ++i) {
                cls_[image] = classes_;
                image = rotate(image);
            }
            reps_.push_back(target);
            ++classes_;
        }
    }

    Block rotate(Block block) const {
        const Block low = (Block{1} << n_) - 1;
        const Block moved = block & low;
        return (block & ~low) | ((moved << 1 | moved >> (n_ - 1)) & low);
    }

    // The design of `bases` base blocks, empty when none was found in time.
    std::vector<Block> search(int bases, double seconds) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(seconds));
        std::vector<int> count(static_cast<std::size_t>(classes_), 0);
        int uncovered = classes_;
        const std::vector<Block> every = allBlocks(v_, 5);
        std::vector<Block> base;
        auto apply = [&](Block block, int sign) {
            for (Block target : subsets(block)) {
                int& c = count[static_cast<std::size_t>(cls_[target])];
                if (sign > 0 && c++ == 0)
                    --uncovered;
                if (sign < 0 && --c == 0)
                    ++uncovered;
            }
        };
        for (int i = 0; i < bases; ++i) {
            base.push_back(
                every[std::uniform_int_distribution<std::size_t>(0, every.size() - 1)(random_)]);
            apply(base.back(), +1);
        }
        double temperature = 0.6;
        for (std::uint64_t step = 0; uncovered > 0; ++step) {
            if ((step & 1023) == 0 && Clock::now() >= deadline)
                return {};
            // An uncovered class, one of its sets, and the rotated base block
            // that meets it most.
            int target = 0;
            do
                target = std::uniform_int_distribution<int>(0, classes_ - 1)(random_);
            while (count[static_cast<std::size_t>(target)] > 0);
            Block set = reps_[static_cast<std::size_t>(target)];
            for (int r = std::uniform_int_distribution<int>(0, n_ - 1)(random_); r > 0; --r)
                set = rotate(set);
            std::size_t which = 0;
            int turns = 0;
            int meet = -1;
            for (std::size_t b = 0; b < base.size(); ++b) {
                Block image = base[b];
                for (int i = 0; i < n_; ++i, image = rotate(image)) {
                    const int m = std::popcount(image & set);
                    if (m > meet ||
                        (m == meet && std::uniform_int_distribution<int>(0, 3)(random_) == 0)) {
                        meet = m;
                        which = b;
                        turns = i;
                    }
                }
            }
            Block image = base[which];
            for (int i = 0; i < turns; ++i)
                image = rotate(image);
            const Block x = pick(image & ~set);
            const Block y = pick(set & ~image);
            Block moved = (image & ~x) | y;
            for (int i = turns; i % n_ != 0; ++i)
                moved = rotate(moved);
            const int before = uncovered;
            apply(base[which], -1);
            apply(moved, +1);
            const int delta = uncovered - before;
            if (delta > 0 && std::uniform_real_distribution<double>(0, 1)(random_) >=
                                 std::exp(-delta / temperature)) {
                apply(moved, -1);
                apply(base[which], +1);
            } else {
                base[which] = moved;
            }
            temperature = std::max(0.08, temperature * 0.99999);
            if (step % 2'000'000 == 1'999'999)
                temperature = 0.6;
        }
        std::set<Block> design;
        for (Block block : base) {
            Block image = block;
            for (int i = 0; i < n_; ++i, image = rotate(image))
                design.insert(image);
        }
        return {design.begin(), design.end()};
    }

private:
    // The pattern's bits placed on the set bits of the mask, lowest first.
    static Block spread(Block pattern, Block mask) {
        Block out = 0;
        for (int at = 0; mask; mask &= mask - 1, ++at)
            if (pattern >> at & 1)
                out |= mask & (~mask + 1);
        return out;
    }
    // Every target the block meets in t points or more.
    std::vector<Block> subsets(Block block) const {
        std::vector<Block> out;
        const Block outside = ((Block{1} << v_) - 1) & ~block;
        for (int j = t_; j <= std::min(5, m_); ++j)
            for (Block inner : allBlocks(5, j)) {
                const Block in = spread(inner, block);
                if (m_ == j) {
                    out.push_back(in);
                    continue;
                }
                for (Block outer : allBlocks(v_ - 5, m_ - j))
                    out.push_back(in | spread(outer, outside));
            }
        return out;
    }
    Block pick(Block mask) {
        std::vector<int> bits;
        for (; mask; mask &= mask - 1)
            bits.push_back(std::countr_zero(mask));
        return Block{1}
               << bits[std::uniform_int_distribution<std::size_t>(0, bits.size() - 1)(random_)];
    }

    int v_, n_, m_, t_;
    std::vector<int> cls_;
    std::vector<Block> reps_;
    int classes_ = 0;
    std::mt19937_64 random_;
};

// The smallest rotation-invariant covering found for each rotated part of
// v - 4 .. v points, trying fewer base blocks while it succeeds.
std::vector<Block> rotationCovering(int points, int drawn, int held, double seconds,
                                    std::size_t below) {
    std::vector<Block> best;
    for (int rotated = points - 4; rotated <= points; ++rotated) {
        RotationSearch search(points, rotated, drawn, held, static_cast<std::uint64_t>(rotated));
        for (int bases = static_cast<int>(below) / rotated; bases > 0; --bases) {
            std::vector<Block> design = search.search(bases, seconds / 10);
            if (design.empty())
                break;
            if (!firstUncovered({points, 5, drawn, held}, design) &&
                (best.empty() || design.size() < best.size()))
                best = design;
        }
    }
    return best;
}

struct Options {
    std::string wheels = "data/wheels.txt";
    double seconds = 10;
    int firstPool = kSmallestWheelPool;
    int lastPool = kLargestWheelPool;
    std::string guarantee;
    std::uint64_t seed = 1;
    bool rotationOnly = false; // the time goes to the rotation search alone
};

bool readOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--wheels")
            options.wheels = value;
        else if (name == "--seconds")
            options.seconds = std::stod(value);
        else if (name == "--pools") {
            if (std::sscanf(value.c_str(), "%d-%d", &options.firstPool, &options.lastPool) != 2)
                return false;
        } else if (name == "--guarantee")
            options.guarantee = value;
        else if (name == "--seed")
            options.seed = std::stoull(value);
        else if (name == "--rotation-only")
            options.rotationOnly = value == "yes";
        else
            return false;
    }
    return argc % 2 == 1;
}

const char* kHeader =
    "# Wheels (旋转矩阵) shipped with the program, written by tools/make_wheels.cpp.\n"
    "# One design a line: guarantee, pool size, tickets, then each ticket as the\n"
    "# positions of its numbers in the pool (1-9, then a-k for 10-20).\n"
    "# 中5保5 is every combination of the pool and is not listed.\n"
    "# Every design is checked by enumeration by the tests (tests/engine/wheels_test.cpp).\n";

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!readOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: make_wheels --wheels FILE --seconds S [--pools A-B] "
                             "[--guarantee 中m保t] [--seed N]\n");
        return 2;
    }
    const FileRead read = readFile(options.wheels, 16u << 20);
    ShippedWheels shipped = readShippedWheels(read.bytes);
    for (int pool = kSmallestWheelPool; pool <= kLargestWheelPool; ++pool)
        for (Guarantee guarantee : kGuarantees) {
            if (guarantee == Guarantee::M5T5)
                continue;
            const bool chosen =
                pool >= options.firstPool && pool <= options.lastPool &&
                (options.guarantee.empty() || guaranteeName(guarantee) == options.guarantee);
            const WheelShape shape = *wheelShape(pool, 0, guarantee);
            std::vector<Block> best;
            if (const ShippedWheel* have = shipped.find(pool, guarantee);
                have && !firstUncovered(shape, have->blocks))
                best = have->blocks;
            const WheelRecord record = wheelRecord(pool, guarantee);
            // A design at the proven lower bound cannot shrink.
            if (!best.empty() && (!chosen || static_cast<int>(best.size()) <= record.lower))
                continue;
            auto offer = [&](std::vector<Block> design) {
                if (!firstUncovered(shape, design) && (best.empty() || design.size() < best.size()))
                    best = std::move(design);
            };
            if (guarantee == Guarantee::M3T3 && pool == 17)
                offer(steiner3517());
            if (guarantee == Guarantee::M3T3 && pool >= 13 && pool <= 16)
                offer(steinerOnFewer(pool));
            if (guarantee != Guarantee::M2T2 && chosen && pool >= 11 && !best.empty())
                offer(
                    rotationCovering(pool, shape.drawn, shape.held, options.seconds, best.size()));
            if (guarantee == Guarantee::M3T3 && pool == 18)
                offer(extendedSteiner(5));
            if (guarantee == Guarantee::M2T2 && pool >= 17)
                offer(planeCovering(pool));
            if (chosen || best.empty()) {
                SearchOptions search;
                search.seconds = chosen ? (options.rotationOnly ? 0 : options.seconds) : 1;
                search.seed = options.seed * 1000 + static_cast<std::uint64_t>(pool);
                search.start = best;
                offer(searchWheel(shape, search));
            }
            std::printf("%s v=%d: %zu (record %d)\n", guaranteeName(guarantee).c_str(), pool,
                        best.size(), record.best);
            std::fflush(stdout);
            ShippedWheel wheel{pool, guarantee, best};
            bool replaced = false;
            for (ShippedWheel& have : shipped.wheels)
                if (have.pool == pool && have.guarantee == guarantee) {
                    have = wheel;
                    replaced = true;
                }
            if (!replaced)
                shipped.wheels.push_back(wheel);
            // Written after every design, so that a long run stopped midway
            // keeps what it found.
            std::string text = kHeader;
            for (int p = kSmallestWheelPool; p <= kLargestWheelPool; ++p)
                for (Guarantee g : kGuarantees)
                    if (const ShippedWheel* w = shipped.find(p, g))
                        text += shippedWheelLine(*w) + "\n";
            if (!replaceFileDurably(options.wheels, text)) {
                std::fprintf(stderr, "cannot write %s\n", options.wheels.c_str());
                return 1;
            }
        }
    return 0;
}
