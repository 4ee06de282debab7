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
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <chrono>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>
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

// A permutation of the pool's points (at most 20).
using Permutation = std::array<std::uint8_t, 20>;

Permutation identity(int points) {
    Permutation p{};
    for (int i = 0; i < points; ++i)
        p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    return p;
}

// The permutation that turns `cycles` runs of `length` points one step each
// (run c is the points c * length .. c * length + length - 1; the points
// after the runs stay fixed).
Permutation rotation(int points, int cycles, int length) {
    Permutation p = identity(points);
    for (int c = 0; c < cycles; ++c)
        for (int i = 0; i < length; ++i)
            p[static_cast<std::size_t>(c * length + i)] =
                static_cast<std::uint8_t>(c * length + (i + 1) % length);
    return p;
}

// Generators in cycle notation, ";" between them: "(0 1 2)(3 4);(0 3)".
// Empty when the text is not that or names a point outside the pool.
std::vector<Permutation> parseGenerators(const std::string& text, int points) {
    std::vector<Permutation> generators;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(';', at), text.size());
        Permutation p = identity(points);
        std::vector<int> cycle;
        bool inside = false;
        for (std::size_t i = at; i < end; ++i) {
            const char c = text[i];
            if (c == '(' && !inside) {
                inside = true;
                cycle.clear();
            } else if (c == ')' && inside) {
                inside = false;
                for (std::size_t k = 0; k < cycle.size(); ++k)
                    p[static_cast<std::size_t>(cycle[k])] =
                        static_cast<std::uint8_t>(cycle[(k + 1) % cycle.size()]);
            } else if (c >= '0' && c <= '9' && inside) {
                int n = 0;
                for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i)
                    n = n * 10 + (text[i] - '0');
                --i;
                if (n >= points)
                    return {};
                cycle.push_back(n);
            } else if (c != ' ' && c != ',') {
                return {};
            }
        }
        if (inside)
            return {};
        generators.push_back(p);
        at = end + 1;
    }
    return generators;
}

// A group from "CxL" (C runs of L points turned together, as rotation())
// or from generators in cycle notation; empty when the text is neither.
std::vector<Permutation> groupFrom(const std::string& text, int points) {
    int cycles = 0;
    int length = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &cycles, &length, &rest) == 2)
        return cycles > 0 && length > 0 && cycles * length <= points
                   ? std::vector<Permutation>{rotation(points, cycles, length)}
                   : std::vector<Permutation>{};
    return parseGenerators(text, points);
}

// The pattern's bits placed on the set bits of the mask, lowest first.
Block spread(Block pattern, Block mask) {
    Block out = 0;
    for (; pattern; pattern >>= 1, mask &= mask - 1)
        if (pattern & 1)
            out |= mask & (~mask + 1);
    return out;
}

// A wheel invariant under a group of permutations of the pool: annealing on
// a few base blocks whose images make the design, the cost being the
// classes of m-sets (a set and its images) that no image of a base block
// meets in t points. The problem is as many times smaller as the group has
// elements, and the best coverings are often such (133 = 7 x 19 for
// C(20,5,3) under a rotation of 19 points).
class OrbitSearch {
public:
    OrbitSearch(int points, const std::vector<Permutation>& generators, int drawn, int held,
                std::uint64_t seed)
        : v_(points), m_(drawn), t_(held), cls_(std::size_t{1} << points, -1), random_(seed) {
        // The group's elements, breadth first from the identity: one
        // generator gives its powers in order.
        std::set<Permutation> known{identity(points)};
        elements_.push_back(identity(points));
        for (std::size_t e = 0; e < elements_.size(); ++e)
            for (const Permutation& g : generators) {
                Permutation product{};
                for (int i = 0; i < v_; ++i)
                    product[static_cast<std::size_t>(i)] =
                        g[elements_[e][static_cast<std::size_t>(i)]];
                if (known.insert(product).second)
                    elements_.push_back(product);
            }
        n_ = static_cast<int>(elements_.size());
        for (const Permutation& p : elements_) {
            Permutation inverse{};
            for (int i = 0; i < v_; ++i)
                inverse[p[static_cast<std::size_t>(i)]] = static_cast<std::uint8_t>(i);
            inverses_.push_back(inverse);
        }
        for (int j = t_; j <= std::min(5, m_); ++j) {
            inner_.push_back(allBlocks(5, j));
            outer_.push_back(allBlocks(v_ - 5, m_ - j));
        }
        for (Block target : allBlocks(v_, m_)) {
            if (cls_[target] >= 0)
                continue;
            for (const Permutation& p : elements_)
                cls_[map(p, target)] = classes_;
            reps_.push_back(target);
            ++classes_;
        }
    }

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

    // The design of `bases` base blocks found within `steps` annealing
    // steps, empty when none was. The temperatures are scaled by `heat`:
    // where a block meets many targets (中5保4) a step moves the cost more.
    std::vector<Block> search(int bases, std::uint64_t steps, double heat = 1) {
        std::vector<int> count(static_cast<std::size_t>(classes_), 0);
        int uncovered = classes_;
        const std::vector<Block> every = allBlocks(v_, 5);
        std::vector<Block> base;
        auto apply = [&](Block block, int sign) {
            forEachCovered(block, [&](Block target) {
                int& c = count[static_cast<std::size_t>(cls_[target])];
                if (sign > 0 && c++ == 0)
                    --uncovered;
                if (sign < 0 && --c == 0)
                    ++uncovered;
            });
        };
        // The images of base block b are images[b * order ..].
        std::vector<Block> images(static_cast<std::size_t>(bases * n_));
        auto setImages = [&](std::size_t b) {
            for (std::size_t i = 0; i < elements_.size(); ++i)
                images[b * elements_.size() + i] = map(elements_[i], base[b]);
        };
        for (int i = 0; i < bases; ++i) {
            base.push_back(
                every[std::uniform_int_distribution<std::size_t>(0, every.size() - 1)(random_)]);
            apply(base.back(), +1);
            setImages(base.size() - 1);
        }
        for (Block block : kept_)
            apply(block, +1);
        double temperature = 0.6 * heat;
        closest_ = classes_ + 1;
        for (std::uint64_t step = 0; uncovered > 0; ++step) {
            if (uncovered < closest_) {
                closest_ = uncovered;
                nearest_ = base;
            }
            if (step == steps)
                return {};
            // An uncovered class, one of its sets, and the image of a base
            // block that meets it most.
            int target = 0;
            do
                target = std::uniform_int_distribution<int>(0, classes_ - 1)(random_);
            while (count[static_cast<std::size_t>(target)] > 0);
            const Block set = reps_[static_cast<std::size_t>(target)];
            int meet = -1;
            std::vector<std::size_t>& near = near_;
            for (std::size_t i = 0; i < images.size(); ++i) {
                const int m = std::popcount(images[i] & set);
                if (m > meet) {
                    meet = m;
                    near.clear();
                }
                if (m == meet)
                    near.push_back(i);
            }
            const std::size_t chosen =
                near[std::uniform_int_distribution<std::size_t>(0, near.size() - 1)(random_)];
            const std::size_t which = chosen / static_cast<std::size_t>(n_);
            const std::size_t element = chosen % elements_.size();
            const Block image = images[chosen];
            const Block x = pick(image & ~set);
            const Block y = pick(set & ~image);
            const Block moved = map(inverses_[element], (image & ~x) | y);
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
                setImages(which);
            }
            temperature = std::max(0.08 * heat, temperature * 0.99999);
            if (step % 2'000'000 == 1'999'999)
                temperature = 0.6 * heat;
        }
        closest_ = 0;
        return designOf(base);
    }

    // The same search led by weights instead of a temperature (as
    // WeightedSearch): a step makes the swap that covers an uncovered class
    // at the least weighted cost, and a step that cannot lower the cost
    // raises the weight of the classes still uncovered.
    std::vector<Block> searchWeighted(int bases, std::uint64_t steps) {
        std::vector<int> count(static_cast<std::size_t>(classes_), 0);
        std::vector<long> weight(static_cast<std::size_t>(classes_), 1);
        int uncovered = classes_;
        // Counts the block's sets in or out of their classes; the weight of
        // the classes that become covered (in) or uncovered (out).
        auto apply = [&](Block block, int sign) {
            long changed = 0;
            forEachCovered(block, [&](Block target) {
                const auto c = static_cast<std::size_t>(cls_[target]);
                if ((sign > 0 && count[c]++ == 0) || (sign < 0 && --count[c] == 0)) {
                    uncovered -= sign;
                    changed += weight[c];
                }
            });
            return changed;
        };
        const std::vector<Block> every = allBlocks(v_, 5);
        std::vector<Block> base;
        std::vector<Block> images(static_cast<std::size_t>(bases * n_));
        auto setImages = [&](std::size_t b) {
            for (std::size_t i = 0; i < elements_.size(); ++i)
                images[b * elements_.size() + i] = map(elements_[i], base[b]);
        };
        for (int i = 0; i < bases; ++i) {
            base.push_back(
                every[std::uniform_int_distribution<std::size_t>(0, every.size() - 1)(random_)]);
            apply(base.back(), +1);
            setImages(base.size() - 1);
        }
        for (Block block : kept_)
            apply(block, +1);
        std::vector<std::uint64_t> still(base.size(), 0);
        closest_ = classes_ + 1;
        for (std::uint64_t step = 0; uncovered > 0; ++step) {
            if (uncovered < closest_) {
                closest_ = uncovered;
                nearest_ = base;
            }
            if (step == steps)
                return {};
            int target = 0;
            do
                target = std::uniform_int_distribution<int>(0, classes_ - 1)(random_);
            while (count[static_cast<std::size_t>(target)] > 0);
            const Block set = reps_[static_cast<std::size_t>(target)];
            int meet = -1;
            for (Block image : images)
                meet = std::max(meet, std::popcount(image & set));
            std::size_t which = 0;
            Block chosen = 0;
            long best = LONG_MIN;
            long ties = 0;
            for (std::size_t i = 0; i < images.size(); ++i) {
                const Block image = images[i];
                const std::size_t b = i / elements_.size();
                if (std::popcount(image & set) != meet)
                    continue;
                for (Block xs = image & ~set; xs; xs &= xs - 1)
                    for (Block ys = set & ~image; ys; ys &= ys - 1) {
                        const Block moved = map(inverses_[i % elements_.size()],
                                                (image & ~(xs & (~xs + 1))) | (ys & (~ys + 1)));
                        const long lost = apply(base[b], -1);
                        const long gain = apply(moved, +1) - lost;
                        apply(moved, -1);
                        apply(base[b], +1);
                        if (still[b] > step && gain <= 0)
                            continue;
                        if (gain > best) {
                            best = gain;
                            ties = 1;
                            which = b;
                            chosen = moved;
                        } else if (gain == best &&
                                   std::uniform_int_distribution<long>(0, ties++)(random_) == 0) {
                            which = b;
                            chosen = moved;
                        }
                    }
            }
            if (chosen == 0)
                continue;
            if (best <= 0)
                for (std::size_t c = 0; c < count.size(); ++c)
                    weight[c] += count[c] == 0;
            apply(base[which], -1);
            apply(chosen, +1);
            base[which] = chosen;
            setImages(which);
            still[which] = step + 5 + random_() % 10;
        }
        closest_ = 0;
        return designOf(base);
    }

    // A design of at most `most` tickets made of whole orbits, by an
    // exhaustive search within `seconds`: the class that the fewest orbits
    // cover is taken first and each of those orbits tried in turn; a branch
    // ends when even the orbits that cover most classes could not cover the
    // rest within the tickets left. Empty when none was found; `exhausted`
    // says whether the search proved that none exists.
    std::vector<Block> exact(int most, double seconds, bool& exhausted) {
        const std::vector<Orbit> orbits = ticketOrbits();
        std::vector<std::vector<int>> coveredBy(static_cast<std::size_t>(classes_));
        std::size_t widest = 0;
        for (std::size_t o = 0; o < orbits.size(); ++o) {
            for (int c : orbits[o].covers)
                coveredBy[static_cast<std::size_t>(c)].push_back(static_cast<int>(o));
            widest = std::max(widest, orbits[o].covers.size());
        }
        std::vector<int> count(static_cast<std::size_t>(classes_), 0);
        int uncovered = classes_;
        std::vector<int> chosen;
        // An orbit tried for a class and given up is not tried again below
        // that point: the same orbits in another order are the same design.
        std::vector<char> banned(orbits.size(), 0);
        std::vector<int> open(static_cast<std::size_t>(classes_));
        for (int c = 0; c < classes_; ++c)
            open[static_cast<std::size_t>(c)] =
                static_cast<int>(coveredBy[static_cast<std::size_t>(c)].size());
        auto ban = [&](int o, int sign) {
            banned[static_cast<std::size_t>(o)] = sign > 0;
            for (int c : orbits[static_cast<std::size_t>(o)].covers)
                open[static_cast<std::size_t>(c)] -= sign;
        };
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(seconds));
        std::uint64_t nodes = 0;
        bool timedOut = false;
        auto take = [&](int o, int sign) {
            for (int c : orbits[static_cast<std::size_t>(o)].covers) {
                int& n = count[static_cast<std::size_t>(c)];
                if (sign > 0 && n++ == 0)
                    --uncovered;
                if (sign < 0 && --n == 0)
                    ++uncovered;
            }
        };
        // Tickets left: an orbit has at least `smallest` tickets, so at most
        // left / smallest orbits more, each covering at most `widest`.
        std::size_t smallest = orbits.front().blocks.size();
        for (const Orbit& orbit : orbits)
            smallest = std::min(smallest, orbit.blocks.size());
        std::function<bool(int)> search = [&](int left) -> bool {
            if (uncovered == 0)
                return true;
            if ((++nodes & 0xFFFF) == 0 && std::chrono::steady_clock::now() > deadline)
                timedOut = true;
            if (timedOut || static_cast<std::size_t>(uncovered) >
                                static_cast<std::size_t>(left) / smallest * widest)
                return false;
            int pick = -1;
            int fewest = INT_MAX;
            for (int c = 0; c < classes_; ++c)
                if (count[static_cast<std::size_t>(c)] == 0 &&
                    open[static_cast<std::size_t>(c)] < fewest) {
                    fewest = open[static_cast<std::size_t>(c)];
                    pick = c;
                }
            std::vector<int> given;
            bool found = false;
            for (int o : coveredBy[static_cast<std::size_t>(pick)]) {
                const int size =
                    static_cast<int>(orbits[static_cast<std::size_t>(o)].blocks.size());
                if (banned[static_cast<std::size_t>(o)] || size > left)
                    continue;
                take(o, +1);
                chosen.push_back(o);
                if (search(left - size)) {
                    found = true;
                    break;
                }
                chosen.pop_back();
                take(o, -1);
                ban(o, +1);
                given.push_back(o);
            }
            for (int o : given)
                ban(o, -1);
            return found;
        };
        const bool found = search(most);
        exhausted = !found && !timedOut;
        if (!found)
            return {};
        std::vector<Block> design;
        for (int o : chosen)
            for (Block block : orbits[static_cast<std::size_t>(o)].blocks)
                design.push_back(block);
        std::sort(design.begin(), design.end());
        return design;
    }

    // The same question as an integer program in the LP format that CBC
    // (Debian's coinor-cbc) reads: a 0/1 variable o<i> for each orbit of
    // tickets, weighted by its tickets, and a row for each class of sets to
    // cover; `most` > 0 bounds the tickets. Its linear bounds settle groups
    // far smaller than the exhaustive search can.
    std::string program(int most) const {
        const std::vector<Orbit> orbits = ticketOrbits();
        std::vector<std::vector<std::size_t>> coveredBy(static_cast<std::size_t>(classes_));
        for (std::size_t o = 0; o < orbits.size(); ++o)
            for (int c : orbits[o].covers)
                coveredBy[static_cast<std::size_t>(c)].push_back(o);
        auto sum = [&](bool weighted, const std::vector<std::size_t>& which) {
            std::string text;
            for (std::size_t o : which)
                text += (text.empty() ? " " : " + ") +
                        (weighted ? std::to_string(orbits[o].blocks.size()) + " " : "") + "o" +
                        std::to_string(o);
            return text;
        };
        std::vector<std::size_t> all(orbits.size());
        for (std::size_t o = 0; o < all.size(); ++o)
            all[o] = o;
        std::string text = "Minimize\n tickets:" + sum(true, all) + "\nSubject To\n";
        for (std::size_t c = 0; c < coveredBy.size(); ++c)
            text += " c" + std::to_string(c) + ":" + sum(false, coveredBy[c]) + " >= 1\n";
        if (most > 0)
            text += " most:" + sum(true, all) + " <= " + std::to_string(most) + "\n";
        text += "Binary\n";
        for (std::size_t o : all)
            text += " o" + std::to_string(o) + "\n";
        return text + "End\n";
    }

    // The design of the orbits set to 1 in a CBC solution of program():
    // a status line, then "index name value reduced-cost" a line. Empty when
    // the solver found none.
    std::vector<Block> fromSolution(const std::string& text) const {
        if (text.rfind("Optimal", 0) != 0 && text.rfind("Stopped", 0) != 0)
            return {};
        const std::vector<Orbit> orbits = ticketOrbits();
        std::vector<Block> design;
        std::size_t at = text.find('\n');
        while (at != std::string::npos && at + 1 < text.size()) {
            const std::size_t end = text.find('\n', at + 1);
            const std::string line = text.substr(at + 1, end - at - 1);
            at = end;
            std::size_t index = 0;
            double value = 0;
            if (std::sscanf(line.c_str(), " %*d o%zu %lf", &index, &value) == 2 &&
                index < orbits.size() && value > 0.5)
                design.insert(design.end(), orbits[index].blocks.begin(),
                              orbits[index].blocks.end());
        }
        std::sort(design.begin(), design.end());
        return design;
    }

private:
    // An orbit of tickets under the group, and the classes it covers.
    struct Orbit {
        std::vector<Block> blocks;
        std::vector<int> covers;
    };
    // Every orbit, in the order of its lowest ticket: the same group always
    // numbers its orbits alike, so a solution names them across runs.
    std::vector<Orbit> ticketOrbits() const {
        std::vector<Orbit> orbits;
        std::set<Block> seen;
        for (Block block : allBlocks(v_, 5)) {
            if (seen.count(block))
                continue;
            Orbit orbit;
            std::set<int> covers;
            for (const Permutation& p : elements_) {
                const Block image = map(p, block);
                if (!seen.insert(image).second)
                    continue;
                orbit.blocks.push_back(image);
                forEachCovered(image, [&](Block target) { covers.insert(cls_[target]); });
            }
            orbit.covers.assign(covers.begin(), covers.end());
            orbits.push_back(std::move(orbit));
        }
        return orbits;
    }
    // The blocks and all their images, with the kept ones.
    std::vector<Block> designOf(const std::vector<Block>& bases) const {
        std::set<Block> design;
        for (const std::vector<Block>* blocks : {&bases, &kept_})
            for (Block block : *blocks)
                for (const Permutation& p : elements_)
                    design.insert(map(p, block));
        return {design.begin(), design.end()};
    }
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
    Block pick(Block mask) {
        const int n = std::popcount(mask);
        int at = std::uniform_int_distribution<int>(0, n - 1)(random_);
        for (; at > 0; --at)
            mask &= mask - 1;
        return mask & (~mask + 1);
    }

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
    WeightedSearch(const WheelShape& shape, std::uint64_t seed)
        : s_(shape), count_(std::size_t{1} << shape.points, 0),
          weight_(std::size_t{1} << shape.points, 1), place_(std::size_t{1} << shape.points, -1),
          inside_(allBlocks(shape.block - 1, shape.held - 1)),
          outside_(allBlocks(shape.points - shape.block - 1, shape.drawn - shape.held)),
          random_(seed) {
        for (int j = shape.held; j <= std::min(shape.block, shape.drawn); ++j)
            for (Block inner : allBlocks(shape.block, j))
                for (Block outer : allBlocks(shape.points - shape.block, shape.drawn - j))
                    covered_.push_back({inner, outer});
        for (Block target : allBlocks(shape.points, shape.drawn))
            addUncovered(target);
    }

    // The smallest valid design found within the time; a start that leaves
    // sets uncovered is searched at its size first (empty when that fails).
    // Prints each size it reaches.
    std::vector<Block> shrink(std::vector<Block> design, double seconds) {
        const auto start = std::chrono::steady_clock::now();
        auto spent = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        for (Block block : design)
            add(block);
        std::vector<Block> best = design;
        std::vector<std::uint64_t> still(design.size(), 0);
        for (std::uint64_t step = 0;; ++step) {
            while (uncovered_.empty() && best.size() > 1) {
                best = blocks_;
                std::printf("weighted search: %zu tickets after %.0f s\n", best.size(), spent());
                std::fflush(stdout);
                if (best.size() > 1)
                    removeCheapest();
            }
            if (uncovered_.empty() || ((step & 1023) == 0 && spent() > seconds))
                break;
            const Block target = uncovered_[std::uniform_int_distribution<std::size_t>(
                0, uncovered_.size() - 1)(random_)];
            int meet = -1;
            Move chosen;
            long ties = 0;
            for (std::size_t i = 0; i < blocks_.size(); ++i) {
                const Block block = blocks_[i];
                const int m = std::popcount(block & target);
                if (m < meet)
                    continue;
                if (m > meet) {
                    meet = m;
                    chosen = Move{};
                    ties = 0;
                }
                for (Block xs = block & ~target; xs; xs &= xs - 1)
                    for (Block ys = target & ~block; ys; ys &= ys - 1) {
                        const Block x = xs & (~xs + 1);
                        const Block y = ys & (~ys + 1);
                        long gain = 0;
                        forEachMoved(block, x, y, [&](Block lost, Block gained) {
                            gain += (count_[gained] == 0 ? weight_[gained] : 0) -
                                    (count_[lost] == 1 ? weight_[lost] : 0);
                        });
                        if (still[i] > step && gain <= 0)
                            continue;
                        if (chosen.index < 0 || gain > chosen.gain) {
                            chosen = Move{static_cast<long>(i), x, y, gain};
                            ties = 1;
                        } else if (gain == chosen.gain &&
                                   std::uniform_int_distribution<long>(0, ties++)(random_) == 0) {
                            chosen = Move{static_cast<long>(i), x, y, gain};
                        }
                    }
            }
            if (chosen.index < 0)
                continue;
            if (chosen.gain <= 0)
                for (Block left : uncovered_)
                    ++weight_[left];
            const auto i = static_cast<std::size_t>(chosen.index);
            const Block block = blocks_[i];
            forEachMoved(block, chosen.x, chosen.y, [&](Block lost, Block gained) {
                if (--count_[lost] == 0)
                    addUncovered(lost);
                if (count_[gained]++ == 0)
                    removeUncovered(gained);
            });
            blocks_[i] = (block & ~chosen.x) | chosen.y;
            still[i] = step + 5 + random_() % 10;
        }
        if (!firstUncovered(s_, best))
            std::sort(best.begin(), best.end());
        else
            best.clear();
        return best;
    }

private:
    struct Move {
        long index = -1;
        Block x = 0, y = 0;
        long gain = 0;
    };

    void add(Block block) {
        blocks_.push_back(block);
        forEachCovered(block, [&](Block target) {
            if (count_[target]++ == 0)
                removeUncovered(target);
        });
    }
    // Takes out the block whose loss leaves the fewest sets uncovered.
    void removeCheapest() {
        std::size_t cheapest = 0;
        long fewest = LONG_MAX;
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            long loss = 0;
            forEachCovered(blocks_[i], [&](Block target) { loss += count_[target] == 1; });
            if (loss < fewest) {
                fewest = loss;
                cheapest = i;
            }
        }
        forEachCovered(blocks_[cheapest], [&](Block target) {
            if (--count_[target] == 0)
                addUncovered(target);
        });
        blocks_[cheapest] = blocks_.back();
        blocks_.pop_back();
    }
    template <typename F> void forEachCovered(Block block, F&& f) const {
        const Block outside = ((Block{1} << s_.points) - 1) & ~block;
        for (const auto& [inner, outer] : covered_)
            f(spread(inner, block) | spread(outer, outside));
    }
    // The sets that swapping x for y in the block uncovers and covers, in
    // pairs: {x} + S + U and {y} + S + U with S t-1 points of the block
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
    void addUncovered(Block target) {
        place_[target] = static_cast<std::int32_t>(uncovered_.size());
        uncovered_.push_back(target);
    }
    void removeUncovered(Block target) {
        const std::int32_t at = place_[target];
        uncovered_[static_cast<std::size_t>(at)] = uncovered_.back();
        place_[uncovered_[static_cast<std::size_t>(at)]] = at;
        uncovered_.pop_back();
        place_[target] = -1;
    }

    WheelShape s_;
    std::vector<std::uint16_t> count_;
    std::vector<long> weight_;
    std::vector<std::int32_t> place_;
    std::vector<Block> inside_, outside_;
    std::vector<std::pair<Block, Block>> covered_; // patterns in and outside a block
    std::vector<Block> uncovered_;
    std::vector<Block> blocks_;
    std::mt19937_64 random_;
};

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
    std::vector<Block> design =
        weights ? search.searchWeighted(bases, steps) : search.search(bases, steps, heat);
    std::printf("orbit search %s (order %d), %d bases: %d classes, %zu blocks, closest %d "
                "uncovered\n",
                group.c_str(), search.order(), bases, search.classes(), design.size(),
                search.closest());
    if (design.empty() && weighted > 0) {
        const std::vector<Block> start = search.nearest();
        design = WeightedSearch(shape, seed).shrink(start, weighted);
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
    // Kept blocks are written as the file writes tickets; a pool of 20
    // reads every position.
    int keptCount = 0;
    for (std::size_t at = 0; at < options.keep.size(); ++at)
        keptCount += options.keep[at] != ' ' && (at == 0 || options.keep[at - 1] == ' ');
    const ShippedWheels keptLine =
        readShippedWheels("中5保4 20 " + std::to_string(keptCount) + ": " + options.keep);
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
                offer(WeightedSearch(shape, options.seed).shrink(best, options.weighted));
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
