// The searches of the wheel tool (make_wheels): groups of permutations of
// a pool, the search for designs made of whole orbits of such a group (by
// annealing, by weights, exhaustively, or as an integer program for CBC),
// and the weighted local search that shrinks a design without symmetry.
// Long-running, for finding the shipped designs offline; the program itself
// searches with engine/wheels.h.
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/wheel_coverage.h"
#include "engine/wheels.h"

namespace dlt {

// A permutation of the pool's points (at most 20).
using Permutation = std::array<std::uint8_t, 20>;

Permutation identity(int points);

// The permutation that turns `cycles` runs of `length` points one step each
// (run c is the points c * length .. c * length + length - 1; the points
// after the runs stay fixed).
Permutation rotation(int points, int cycles, int length);

// Generators in cycle notation, ";" between them: "(0 1 2)(3 4);(0 3)".
// Empty when the text is not that or names a point outside the pool.
std::vector<Permutation> parseGenerators(const std::string& text, int points);

// A group from "CxL" (C runs of L points turned together, as rotation())
// or from generators in cycle notation; empty when the text is neither.
std::vector<Permutation> groupFrom(const std::string& text, int points);

// How an orbit search moves its base blocks: by annealing, at temperatures
// scaled by `heat` (where a block meets many targets, 中5保4, a step
// moves the cost more), or led by weights as WeightedSearch is: a step
// makes the swap that covers an uncovered class at the least weighted
// cost, and a step that cannot lower the cost raises the weight of the
// classes still uncovered.
struct Lead {
    double heat = 1;
    bool weights = false;
};

// A wheel invariant under a group of permutations of the pool: annealing on
// a few base blocks whose images make the design, the cost being the
// classes of m-sets (a set and its images) that no image of a base block
// meets in t points. The problem is as many times smaller as the group has
// elements, and the best coverings are often such (133 = 7 x 19 for
// C(20,5,3) under a rotation of 19 points).
class OrbitSearch {
public:
    OrbitSearch(int points, const std::vector<Permutation>& generators, int drawn, int held,
                std::uint64_t seed);

    static Block map(const Permutation& p, Block block) {
        Block out = 0;
        for (; block; block &= block - 1)
            out |= Block{1} << p[static_cast<std::size_t>(std::countr_zero(block))];
        return out;
    }

    int order() const { return n_; }
    int classes() const { return classes_; }
    // The fewest classes the last search left uncovered, and its design
    // then: a start for annealing without the symmetry.
    int closest() const { return closest_; }
    std::vector<Block> nearest() const { return designOf(nearest_); }
    // Base blocks that every design the searches give holds, with their
    // images, outside the search: a block the group fixes makes the sizes
    // that whole orbits alone cannot (55 = 3 x 18 + 1).
    void keep(std::vector<Block> bases) { kept_ = std::move(bases); }

    // The design of `bases` base blocks found within `steps` steps, empty
    // when none was.
    std::vector<Block> search(int bases, std::uint64_t steps, Lead lead = {});

    // A design of at most `most` tickets made of whole orbits, by an
    // exhaustive search within `seconds`: the class that the fewest orbits
    // cover is taken first and each of those orbits tried in turn; a branch
    // ends when even the orbits that cover most classes could not cover the
    // rest within the tickets left. Empty when none was found; `exhausted`
    // says whether the search proved that none exists.
    std::vector<Block> exact(int most, double seconds, bool& exhausted);

    // The same question as an integer program in the LP format that CBC
    // (Debian's coinor-cbc) reads: a 0/1 variable o<i> for each orbit of
    // tickets, weighted by its tickets, and a row for each class of sets to
    // cover; `most` > 0 bounds the tickets. Its linear bounds settle groups
    // far smaller than the exhaustive search can.
    std::string program(int most) const;

    // The design of the orbits set to 1 in a CBC solution of program():
    // a status line, then "index name value reduced-cost" a line. Empty when
    // the solver found none.
    std::vector<Block> fromSolution(const std::string& text) const;

private:
    // An orbit of tickets under the group, and the classes it covers.
    struct Orbit {
        std::vector<Block> blocks;
        std::vector<int> covers;
    };
    // Every orbit, in the order of its lowest ticket: the same group always
    // numbers its orbits alike, so a solution names them across runs.
    std::vector<Orbit> ticketOrbits() const;
    // The blocks and all their images, with the kept ones.
    std::vector<Block> designOf(const std::vector<Block>& bases) const;
    // Calls f with every m-set the block meets in t points or more.
    template <typename F> void forEachCovered(Block block, F&& f) const {
        const Block outside = ((Block{1} << v_) - 1) & ~block;
        for (std::size_t j = 0; j < inner_.size(); ++j)
            for (Block inner : inner_[j]) {
                const Block in = spread(inner, block);
                for (Block outer : outer_[j])
                    f(in | spread(outer, outside));
            }
    }
    Block pick(Block mask);

    int v_, n_ = 0, m_, t_;
    std::vector<Permutation> elements_, inverses_;
    std::vector<int> cls_;
    std::vector<Block> reps_;
    std::vector<std::vector<Block>> inner_, outer_;
    int classes_ = 0;
    int closest_ = 0;
    std::vector<Block> nearest_, kept_;
    std::vector<std::size_t> near_;
    std::mt19937_64 random_;
};

// Shrinking a valid design by a weighted local search, one block fewer at a
// time: a step takes an uncovered m-set and, among the blocks meeting it
// most, makes the swap of one point that covers it at the least cost, where
// the cost counts every m-set by its weight. A step that cannot lower the
// cost raises the weight of the sets still uncovered, so the search leaves
// the places it keeps falling back to; a block just changed stays as it is
// for a few steps unless changing it again gains. Where annealing had
// stalled for hours (中5保4 on 18 numbers at 239 tickets) this went on to
// 235 in seconds.
class WeightedSearch {
public:
    WeightedSearch(const WheelShape& shape, std::uint64_t seed);

    // The smallest valid design found within the time; a start that leaves
    // sets uncovered is searched at its size first (empty when that fails).
    // Each valid size it reaches is told to `reached` (the tickets and the
    // seconds spent).
    std::vector<Block> shrink(std::vector<Block> design, double seconds,
                              const std::function<void(std::size_t, double)>& reached = {});

private:
    struct Move {
        long index = -1;
        Block x = 0, y = 0;
        long gain = 0;
    };

    // Takes out the block whose loss leaves the fewest sets uncovered.
    void removeCheapest();

    Coverage cover_;
    std::vector<long> weight_;
    std::vector<Block> blocks_;
    std::mt19937_64 random_;
};

} // namespace dlt
