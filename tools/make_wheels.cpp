// make_wheels: finds the wheels shipped in data/wheels.txt and writes them
// back. For each pool size and guarantee it takes the smallest valid design
// among the file's own, the known constructions (the Steiner system
// S(3,5,17) as the orbit of a subline under PGL(2,16); the projective plane
// of order 4 from a difference set; S(3,5,17) extended by a pair covering
// or cut down to fewer points; coverings invariant under a rotation, as
// C(20,5,3) = 133 from 7 base blocks on 19 rotated points and a fixed one;
// the recipes below, orbit searches with a fixed seed and number of steps),
// and what simulated annealing shrinks that to in the time given. Searches
// are long: run it on one core, niced, for as long as you can spare:
//
//   make_wheels --wheels data/wheels.txt --seconds 60 [--pools 14-20]
//               [--guarantee 中4保4] [--seed 7] [--rotation-only yes]
//
// The recipes alone remake the designs they found (minutes, not hours):
//
//   make_wheels --wheels data/wheels.txt --recipes yes [--pools 18-20]
//
// and one orbit search tries a group and a number of base blocks:
//
//   make_wheels --pools 20-20 --guarantee 中4保4 --orbit 1x19 --bases 57
//               --steps 20000000 [--seed 1] [--polish SECONDS]
//
// (the group is "CxL", C runs of L points turned together, or generators
// in cycle notation on points 0 .., as --orbit "(0 1 2)(3 4 5);(0 3)(1 4)(2 5)")
//
// or shrinks the file's design by the weighted search (see WeightedSearch),
// which went further than annealing on the large 中5保4 designs:
//
//   make_wheels --wheels data/wheels.txt --pools 18-18 --guarantee 中5保4
//               --weighted 600 [--seed 3]
//
// (with an orbit search, --weighted finishes its nearest design,
// --weights yes leads the orbit search itself by weights, and --keep
// "123de" puts blocks, written as in the file, with their images in every
// design it tries)
//
// or searches the designs made of whole orbits exhaustively:
//
//   make_wheels --pools 14-14 --guarantee 中5保4 --orbit 1x14 --exact 600
//               --most 72
//
// or writes the same question as an integer program for CBC (Debian's
// coinor-cbc, needed only here), whose linear bounds settle groups the
// exhaustive search cannot, and reads its answer back:
//
//   make_wheels --pools 15-15 --guarantee 中5保4 --orbit GROUP --program l15.lp
//   cbc l15.lp threads 1 solve solu l15.sol
//   make_wheels --wheels data/wheels.txt --pools 15-15 --guarantee 中5保4
//               --orbit GROUP --solution l15.sol
//
// Every design written has been checked by enumeration.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/wheels.h"
#include "storage/file_io.h"
#include "tools/wheel_search.h"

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

// C(18,5,3) and C(19,5,3) from S(3,5,17): every block of a covering of the
// pairs of its 17 points by 4-sets (one new point) or by triples (two new
// points) is completed with the new points, which covers each triple that
// holds a new point.
std::vector<Block> extendedSteiner(int points, double seconds) {
    const int added = points - 17;
    const Block newPoints = ((Block{1} << points) - 1) & ~((Block{1} << 17) - 1);
    std::vector<Block> blocks = steiner3517();
    SearchOptions options;
    options.seconds = seconds;
    for (Block pairs : searchWheel({17, 5 - added, 2, 2}, options))
        blocks.push_back(pairs | newPoints);
    return blocks;
}

// The weighted search's progress, for a search that runs for minutes.
void printReached(std::size_t tickets, double seconds) {
    std::printf("weighted search: %zu tickets after %.0f s\n", tickets, seconds);
    std::fflush(stdout);
}

// The smallest rotation-invariant covering found for each rotated part of
// v - 4 .. v points, trying fewer base blocks while it succeeds.
std::vector<Block> rotationCovering(int points, int drawn, int held, std::uint64_t steps,
                                    std::size_t below) {
    std::vector<Block> best;
    for (int rotated = points - 4; rotated <= points; ++rotated) {
        OrbitSearch search(points, {rotation(points, 1, rotated)}, drawn, held,
                           static_cast<std::uint64_t>(rotated));
        for (int bases = static_cast<int>(below) / rotated; bases > 0; --bases) {
            std::vector<Block> design = search.search(bases, steps / 10);
            if (design.empty())
                break;
            if (!firstUncovered({points, 5, drawn, held}, design) &&
                (best.empty() || design.size() < best.size()))
                best = design;
        }
    }
    return best;
}

// The designs the orbit search finds with these settings (it is
// deterministic: the same seed and steps give the same design), remade by
// `make_wheels --recipes yes`.
struct Recipe {
    Guarantee guarantee;
    int pool;
    const char* group; // as groupFrom() reads it
    int bases;
    std::uint64_t seed;
    std::uint64_t steps;
    double heat;
    bool weights = false; // led by weights, not a temperature
};
constexpr Recipe kRecipes[] = {
    {Guarantee::M3T3, 16, "3x5", 13, 3, 12'000'000, 1},
    {Guarantee::M4T4, 17, "1x17", 31, 1, 20'000'000, 1},
    {Guarantee::M4T4, 18, "1x17", 41, 1, 20'000'000, 1},
    {Guarantee::M4T4, 19, "1x19", 46, 1, 20'000'000, 1},
    {Guarantee::M4T4, 20, "1x19", 57, 1, 20'000'000, 1},
    {Guarantee::M5T4, 15, "1x15", 7, 1, 4'000'000, 2},
    {Guarantee::M5T4, 16, "1x15", 9, 2, 4'000'000, 2},
    {Guarantee::M5T4, 17, "1x17", 12, 1, 4'000'000, 2},
    {Guarantee::M5T4, 18, "1x17", 15, 1, 4'000'000, 2},
    {Guarantee::M4T3, 18, "3x6", 8, 1, 5'000'000, 1},
    {Guarantee::M5T3, 18, "9x2", 12, 1, 200'000, 1, true},
};

// The orbit search's design; when it finds none within its steps and
// `polish` seconds are given, the nearest it came annealed without the
// symmetry at its size (the symmetric designs of a size may all miss a few
// sets that a design without it covers), or shrunk by the weighted search
// for `weighted` seconds.
std::vector<Block> orbitDesign(int pool, const WheelShape& shape, const std::string& group,
                               int bases, std::uint64_t seed, std::uint64_t steps, double heat,
                               double polish = 0, double weighted = 0, bool weights = false,
                               const std::vector<Block>& kept = {}) {
    OrbitSearch search(pool, groupFrom(group, pool), shape.drawn, shape.held, seed);
    search.keep(kept);
    std::vector<Block> design = search.search(bases, steps, {heat, weights});
    std::printf("orbit search %s (order %d), %d bases: %d classes, %zu blocks, closest %d "
                "uncovered\n",
                group.c_str(), search.order(), bases, search.classes(), design.size(),
                search.closest());
    if (design.empty() && weighted > 0) {
        const std::vector<Block> start = search.nearest();
        design = WeightedSearch(shape, seed).shrink(start, weighted, printReached);
        std::printf("weighted search from %zu blocks without the symmetry: %zu\n", start.size(),
                    design.size());
    } else if (design.empty() && polish > 0) {
        SearchOptions options;
        options.seconds = polish;
        options.seed = seed;
        options.start = search.nearest();
        const std::size_t size = options.start.size();
        design = searchWheel(shape, options);
        std::printf("annealed from %zu blocks without the symmetry: %zu\n", size, design.size());
    }
    return design;
}

struct Options {
    std::string wheels = "data/wheels.txt";
    double seconds = 10;
    int firstPool = kSmallestWheelPool;
    int lastPool = kLargestWheelPool;
    std::string guarantee;
    std::uint64_t seed = 1;
    bool rotationOnly = false;        // the time goes to the rotation search alone
    std::uint64_t steps = 20'000'000; // of each rotation search
    bool recipes = false;             // only the recipes' orbit searches and the constructions
    // One orbit search alone: its group (as groupFrom() reads it), base blocks.
    std::string group;
    int bases = 0;
    double heat = 1;
    double polish = 0;    // seconds of annealing after an orbit search that fails
    double weighted = 0;  // seconds of the weighted search shrinking the shipped design
    bool weights = false; // the orbit search led by weights, not a temperature
    std::string keep;     // base blocks every orbit design holds, as in the file
    double exact = 0;     // seconds of the exhaustive orbit search
    int most = 0;         // its most tickets (and the integer program's)
    std::string program;  // where to write the integer program of the orbits
    std::string solution; // a solver's solution of it, to read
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
        else if (name == "--recipes")
            options.recipes = value == "yes";
        else if (name == "--steps")
            options.steps = std::stoull(value);
        else if (name == "--orbit")
            options.group = value;
        else if (name == "--bases")
            options.bases = std::stoi(value);
        else if (name == "--heat")
            options.heat = std::stod(value);
        else if (name == "--keep")
            options.keep = value;
        else if (name == "--weights")
            options.weights = value == "yes";
        else if (name == "--weighted")
            options.weighted = std::stod(value);
        else if (name == "--polish")
            options.polish = std::stod(value);
        else if (name == "--exact")
            options.exact = std::stod(value);
        else if (name == "--most")
            options.most = std::stoi(value);
        else if (name == "--program")
            options.program = value;
        else if (name == "--solution")
            options.solution = value;
        else
            return false;
    }
    return argc % 2 == 1;
}

const char* kHeader =
    "# Wheels (旋转矩阵) shipped with the program, written by tools/make_wheels.cpp\n"
    "# (constructions, orbit searches with fixed seeds remade by its --recipes,\n"
    "# integer programs over orbits, and annealing).\n"
    "# One design a line: guarantee, pool size, tickets, then each ticket as the\n"
    "# positions of its numbers in the pool (1-9, then a-k for 10-20).\n"
    "# 中5保5 is every combination of the pool and is not listed.\n"
    "# Every design is checked by enumeration by the tests (tests/engine/wheels_test.cpp).\n";

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!readOptions(argc, argv, options) ||
        (!options.group.empty() && groupFrom(options.group, options.lastPool).empty())) {
        std::fprintf(stderr, "usage: make_wheels --wheels FILE --seconds S [--pools A-B] "
                             "[--guarantee 中m保t] [--seed N]\n");
        return 2;
    }
    // Kept blocks are written as the file writes tickets, within the
    // smallest pool searched (a point outside it would leave every design
    // of that pool invalid).
    int keptCount = 0;
    for (std::size_t at = 0; at < options.keep.size(); ++at)
        keptCount += options.keep[at] != ' ' && (at == 0 || options.keep[at - 1] == ' ');
    const ShippedWheels keptLine =
        readShippedWheels("中5保4 " + std::to_string(options.firstPool) + " " +
                          std::to_string(keptCount) + ": " + options.keep);
    if (!keptLine.badLines.empty()) {
        std::fprintf(stderr, "cannot read the kept blocks %s\n", options.keep.c_str());
        return 2;
    }
    const std::vector<Block> kept =
        options.keep.empty() ? std::vector<Block>{} : keptLine.wheels.front().blocks;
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
                if (!design.empty() && !firstUncovered(shape, design) &&
                    (best.empty() || design.size() < best.size()))
                    best = std::move(design);
            };
            if (guarantee == Guarantee::M3T3 && pool == 17)
                offer(steiner3517());
            if (guarantee == Guarantee::M3T3 && pool >= 13 && pool <= 16)
                offer(steinerOnFewer(pool));
            if (guarantee != Guarantee::M2T2 && chosen && options.bases == 0 && !options.recipes &&
                options.weighted == 0 && pool >= 11 && !best.empty())
                offer(rotationCovering(pool, shape.drawn, shape.held, options.steps, best.size()));
            if (guarantee == Guarantee::M3T3 && (pool == 18 || pool == 19))
                offer(extendedSteiner(pool, 5));
            if (guarantee == Guarantee::M2T2 && pool >= 17)
                offer(planeCovering(pool));
            if (chosen && options.recipes) {
                for (const Recipe& r : kRecipes)
                    if (r.pool == pool && r.guarantee == guarantee)
                        offer(orbitDesign(pool, shape, r.group, r.bases, r.seed, r.steps, r.heat, 0,
                                          0, r.weights));
            } else if (chosen && !options.program.empty()) {
                const OrbitSearch search(pool, groupFrom(options.group, pool), shape.drawn,
                                         shape.held, options.seed);
                if (!replaceFileDurably(options.program, search.program(options.most))) {
                    std::fprintf(stderr, "cannot write %s\n", options.program.c_str());
                    return 1;
                }
                std::printf("integer program %s (order %d), %d classes: %s\n",
                            options.group.c_str(), search.order(), search.classes(),
                            options.program.c_str());
            } else if (chosen && !options.solution.empty()) {
                const OrbitSearch search(pool, groupFrom(options.group, pool), shape.drawn,
                                         shape.held, options.seed);
                const FileRead answer = readFile(options.solution, 16u << 20);
                if (answer.status != FileRead::Status::Read) {
                    std::fprintf(stderr, "cannot read %s\n", options.solution.c_str());
                    return 1;
                }
                std::vector<Block> design = search.fromSolution(answer.bytes);
                std::printf("solution %s: %zu tickets, %s\n", options.solution.c_str(),
                            design.size(),
                            design.empty()                  ? "no design"
                            : firstUncovered(shape, design) ? "not a valid design"
                                                            : "valid");
                offer(std::move(design));
            } else if (chosen && options.exact > 0) {
                OrbitSearch search(pool, groupFrom(options.group, pool), shape.drawn, shape.held,
                                   options.seed);
                bool exhausted = false;
                std::vector<Block> design = search.exact(options.most, options.exact, exhausted);
                std::printf("exact orbit search %s (order %d), at most %d tickets: %s\n",
                            options.group.c_str(), search.order(), options.most,
                            !design.empty() ? std::to_string(design.size()).c_str()
                            : exhausted     ? "none exists"
                                            : "none found in the time");
                offer(std::move(design));
            } else if (chosen && options.bases > 0) {
                offer(orbitDesign(pool, shape, options.group, options.bases, options.seed,
                                  options.steps, options.heat, options.polish, options.weighted,
                                  options.weights, kept));
            } else if (chosen && options.weighted > 0 && !best.empty()) {
                offer(WeightedSearch(shape, options.seed)
                          .shrink(best, options.weighted, printReached));
            } else if (chosen || best.empty()) {
                SearchOptions search;
                search.seconds = chosen ? (options.rotationOnly ? 0 : options.seconds) : 1;
                search.seed = options.seed * 1000 + static_cast<std::uint64_t>(pool);
                search.start = best;
                offer(searchWheel(shape, search));
            }
            std::printf("%s v=%d: %zu (record %d)\n", guaranteeName(guarantee).c_str(), pool,
                        best.size(), record.best);
            std::fflush(stdout);
            if (best.empty())
                continue; // an orbit search alone may find none: nothing to write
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
