// make_wheels: finds the wheels shipped in data/wheels.txt and writes them
// back. For each pool size and guarantee it takes the smallest valid design
// among the file's own, the known constructions (the Steiner system
// S(3,5,17) as the orbit of a subline under PGL(2,16); the projective plane
// of order 4 from a difference set; S(3,5,17) extended by a pair covering),
// and what simulated annealing shrinks that to in the time given. Searches
// are long: run it on one core, niced, for as long as you can spare:
//
//   make_wheels --wheels data/wheels.txt --seconds 60 [--pools 14-20]
//               [--guarantee 中4保4] [--seed 7]
//
// Every design written has been checked by enumeration.
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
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

struct Options {
    std::string wheels = "data/wheels.txt";
    double seconds = 10;
    int firstPool = kSmallestWheelPool;
    int lastPool = kLargestWheelPool;
    std::string guarantee;
    std::uint64_t seed = 1;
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
            if (guarantee == Guarantee::M3T3 && pool == 18)
                offer(extendedSteiner(5));
            if (guarantee == Guarantee::M2T2 && pool >= 17)
                offer(planeCovering(pool));
            if (chosen || best.empty()) {
                SearchOptions search;
                search.seconds = chosen ? options.seconds : 1;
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
