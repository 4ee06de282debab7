// The wheel tool's searches: groups read from runs and cycles, orbit designs
// by annealing and by weights (with kept blocks), the exhaustive search and
// the integer program's answer, and the weighted search that shrinks a
// design. Every design they give is checked by enumeration.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/wheel_search.h"

using namespace dlt;

namespace {

// Blocks written as the wheel file writes them: "12347 1256a".
std::vector<Block> blocks(int pool, const std::string& written) {
    const std::string line = "中3保3 " + std::to_string(pool) + " 1: " + written;
    const ShippedWheels read = readShippedWheels(line);
    return read.wheels.empty() ? std::vector<Block>{} : read.wheels.front().blocks;
}

bool keeps(int pool, Guarantee guarantee, const std::vector<Block>& design) {
    return !design.empty() && !firstUncovered(*wheelShape(pool, 0, guarantee), design);
}

int orderOf(const std::string& group, int pool) {
    const std::vector<Permutation> generators = groupFrom(group, pool);
    return generators.empty() ? 0 : OrbitSearch(pool, generators, 3, 3, 1).order();
}

TEST(WheelSearch, GroupsFromRunsAndCycles) {
    struct Case {
        const char* group;
        int pool;
        int order; // 0: refused
    };
    for (const Case& c :
         {Case{"3x5", 15, 5}, Case{"1x9", 9, 9}, Case{"4x5", 15, 0},
          Case{"(0 1 2)(3 4 5);(0 3)(1 4)(2 5)", 6, 6},
          Case{"(0 1 2 3 4 5 6 7 8 9 10 11 12);(1 2 4 8 3 6 12 11 9 5 10 7)", 13, 156},
          Case{"(0 1", 13, 0}, Case{"(0 13)", 13, 0}, Case{"3x5x", 15, 0}, Case{"(0 a)", 13, 0}})
        EXPECT_EQ(orderOf(c.group, c.pool), c.order) << c.group;
}

TEST(WheelSearch, OrbitSearchesByAnnealingAndByWeightsKeepTheGuarantee) {
    // 中5保4 on 9 numbers: the 9 tickets of the record are one orbit of the
    // rotation of all nine.
    for (bool weights : {false, true}) {
        OrbitSearch search(9, groupFrom("1x9", 9), 5, 4, 1);
        const std::vector<Block> design = search.search(1, 100'000, {1, weights});
        EXPECT_EQ(design.size(), 9u) << weights;
        EXPECT_TRUE(keeps(9, Guarantee::M5T4, design)) << weights;
        EXPECT_EQ(search.closest(), 0);
    }
    // 中3保3 on 16 numbers under three rotated runs of five: the 65 tickets
    // of the record, led by weights.
    OrbitSearch runs(16, groupFrom("3x5", 16), 3, 3, 1);
    const std::vector<Block> design = runs.search(13, 200'000, {1, true});
    EXPECT_EQ(design.size(), 65u);
    EXPECT_TRUE(keeps(16, Guarantee::M3T3, design));
}

TEST(WheelSearch, KeptBlocksMakeSizesThatWholeOrbitsCannot) {
    // Under the swap of three pairs on 7 numbers, two orbits of two tickets
    // miss some triple whatever they are; with the fixed ticket 12347 they
    // make the 5 of the record.
    OrbitSearch without(7, groupFrom("3x2", 7), 3, 3, 1);
    EXPECT_TRUE(without.search(2, 10'000, {1, true}).empty());
    EXPECT_GT(without.closest(), 0);
    EXPECT_EQ(without.nearest().size(), 4u);
    EXPECT_FALSE(keeps(7, Guarantee::M3T3, without.nearest()));

    OrbitSearch with(7, groupFrom("3x2", 7), 3, 3, 1);
    with.keep(blocks(7, "12347"));
    const std::vector<Block> design = with.search(2, 10'000, {1, true});
    EXPECT_EQ(design.size(), 5u);
    EXPECT_TRUE(keeps(7, Guarantee::M3T3, design));
    EXPECT_NE(std::find(design.begin(), design.end(), blocks(7, "12347").front()), design.end());
}

TEST(WheelSearch, TheExactSearchAndTheIntegerProgramAgree) {
    OrbitSearch search(9, groupFrom("1x9", 9), 5, 4, 1);
    bool exhausted = true;
    EXPECT_TRUE(keeps(9, Guarantee::M5T4, search.exact(9, 60, exhausted)));
    EXPECT_FALSE(exhausted);
    EXPECT_TRUE(search.exact(8, 60, exhausted).empty());
    EXPECT_TRUE(exhausted);

    // The program has a row per class (14) and a variable per orbit of
    // tickets (14); a solver's answer names orbits by those variables.
    const std::string program = search.program(9);
    EXPECT_NE(program.find("\n c13: "), std::string::npos);
    EXPECT_EQ(program.find("c14:"), std::string::npos);
    EXPECT_NE(program.find(" + 9 o13 <= 9\nBinary\n"), std::string::npos);
    EXPECT_TRUE(keeps(9, Guarantee::M5T4,
                      search.fromSolution("Optimal - objective value 9.00000000\n"
                                          "     11 o11  1  9\n     12 o12  0  9\n")));
    EXPECT_FALSE(keeps(9, Guarantee::M5T4,
                       search.fromSolution("Optimal - objective value 9.00000000\n"
                                           "      7 o7  1  9\n")));
    EXPECT_TRUE(search.fromSolution("Infeasible - objective value 0\n").empty());
}

TEST(WheelSearch, TheWeightedSearchShrinksADesignAndSaysEachSize) {
    // Every 5 of 9 numbers (126 tickets) comes down to the record's 9, each
    // size it passes told in order.
    std::vector<std::size_t> sizes;
    const std::vector<Block> design =
        WeightedSearch(*wheelShape(9, 0, Guarantee::M5T4), 1)
            .shrink(allBlocks(9, 5), 1, [&](std::size_t n, double) { sizes.push_back(n); });
    EXPECT_EQ(design.size(), 9u);
    EXPECT_TRUE(keeps(9, Guarantee::M5T4, design));
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.front(), 126u);
    EXPECT_EQ(sizes.back(), 9u);
    EXPECT_TRUE(std::is_sorted(sizes.rbegin(), sizes.rend()));

    // One ticket cannot keep 中5保4 on 9 numbers at its size: nothing.
    EXPECT_TRUE(WeightedSearch(*wheelShape(9, 0, Guarantee::M5T4), 1)
                    .shrink(blocks(9, "12345"), 0.2)
                    .empty());
}

} // namespace
