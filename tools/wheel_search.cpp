#include "tools/wheel_search.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <set>

namespace dlt {

Permutation identity(int points) {
    Permutation p{};
    for (int i = 0; i < points; ++i)
        p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    return p;
}

Permutation rotation(int points, int cycles, int length) {
    Permutation p = identity(points);
    for (int c = 0; c < cycles; ++c)
        for (int i = 0; i < length; ++i)
            p[static_cast<std::size_t>(c * length + i)] =
                static_cast<std::uint8_t>(c * length + (i + 1) % length);
    return p;
}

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

OrbitSearch::OrbitSearch(int points, const std::vector<Permutation>& generators, int drawn,
                         int held, std::uint64_t seed)
    : v_(points), m_(drawn), t_(held), cls_(std::size_t{1} << points, -1), random_(seed) {
    // The group's elements, breadth first from the identity: one
    // generator gives its powers in order.
    std::set<Permutation> known{identity(points)};
    elements_.push_back(identity(points));
    for (std::size_t e = 0; e < elements_.size(); ++e)
        for (const Permutation& g : generators) {
            Permutation product{};
            for (int i = 0; i < v_; ++i)
                product[static_cast<std::size_t>(i)] = g[elements_[e][static_cast<std::size_t>(i)]];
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

std::vector<Block> OrbitSearch::search(int bases, std::uint64_t steps, Lead lead) {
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
    auto replace = [&](std::size_t which, Block moved) {
        apply(base[which], -1);
        apply(moved, +1);
        base[which] = moved;
        setImages(which);
    };

    // Annealing: the image of a base block that meets the set most
    // swaps a point for one of the set's, kept unless the Metropolis
    // test refuses a loss.
    double temperature = 0.6 * lead.heat;
    auto anneal = [&](Block set, std::uint64_t step) {
        std::vector<std::size_t>& near = near_;
        mostMeeting(images, set, near);
        const std::size_t chosen =
            near[std::uniform_int_distribution<std::size_t>(0, near.size() - 1)(random_)];
        const std::size_t which = chosen / elements_.size();
        const std::size_t element = chosen % elements_.size();
        const Block image = images[chosen];
        const Block x = pick(image & ~set);
        const Block y = pick(set & ~image);
        const Block old = base[which];
        const int before = uncovered;
        replace(which, map(inverses_[element], (image & ~x) | y));
        const int delta = uncovered - before;
        if (delta > 0 &&
            std::uniform_real_distribution<double>(0, 1)(random_) >= std::exp(-delta / temperature))
            replace(which, old);
        temperature = std::max(0.08 * lead.heat, temperature * 0.99999);
        if (step % 2'000'000 == 1'999'999)
            temperature = 0.6 * lead.heat;
    };

    // Weights: every swap of a point for one of the set's in the images
    // that meet it most, the cheapest taken; a base block just changed
    // rests a few steps unless changing it again gains.
    std::vector<std::uint64_t> still(base.size(), 0);
    auto reweigh = [&](Block set, std::uint64_t step) {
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
            return;
        if (best <= 0)
            for (std::size_t c = 0; c < count.size(); ++c)
                weight[c] += count[c] == 0;
        replace(which, chosen);
        still[which] = step + 5 + random_() % 10;
    };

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
        if (lead.weights)
            reweigh(set, step);
        else
            anneal(set, step);
    }
    closest_ = 0;
    return designOf(base);
}

std::vector<Block> OrbitSearch::exact(int most, double seconds, bool& exhausted) {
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
            const int size = static_cast<int>(orbits[static_cast<std::size_t>(o)].blocks.size());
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

std::string OrbitSearch::program(int most) const {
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

std::vector<Block> OrbitSearch::fromSolution(const std::string& text) const {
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
            design.insert(design.end(), orbits[index].blocks.begin(), orbits[index].blocks.end());
    }
    std::sort(design.begin(), design.end());
    return design;
}

std::vector<OrbitSearch::Orbit> OrbitSearch::ticketOrbits() const {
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

std::vector<Block> OrbitSearch::designOf(const std::vector<Block>& bases) const {
    std::set<Block> design;
    for (const std::vector<Block>* blocks : {&bases, &kept_})
        for (Block block : *blocks)
            for (const Permutation& p : elements_)
                design.insert(map(p, block));
    return {design.begin(), design.end()};
}

Block OrbitSearch::pick(Block mask) {
    const int n = std::popcount(mask);
    int at = std::uniform_int_distribution<int>(0, n - 1)(random_);
    for (; at > 0; --at)
        mask &= mask - 1;
    return mask & (~mask + 1);
}

WeightedSearch::WeightedSearch(const WheelShape& shape, std::uint64_t seed)
    : cover_(shape), weight_(std::size_t{1} << shape.points, 1), random_(seed) {}

std::vector<Block> WeightedSearch::shrink(std::vector<Block> design, double seconds,
                                          const std::function<void(std::size_t, double)>& reached) {
    const auto start = std::chrono::steady_clock::now();
    auto spent = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (Block block : design) {
        blocks_.push_back(block);
        cover_.add(block);
    }
    std::vector<Block> best = design;
    std::vector<std::uint64_t> still(design.size(), 0);
    for (std::uint64_t step = 0;; ++step) {
        while (cover_.uncovered().empty() && best.size() > 1) {
            best = blocks_;
            if (reached)
                reached(best.size(), spent());
            if (best.size() > 1)
                removeCheapest();
        }
        const std::vector<Block>& uncovered = cover_.uncovered();
        if (uncovered.empty() || ((step & 1023) == 0 && spent() > seconds))
            break;
        const Block target =
            uncovered[std::uniform_int_distribution<std::size_t>(0, uncovered.size() - 1)(random_)];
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
                    cover_.forEachMoved(block, x, y, [&](Block lost, Block gained) {
                        gain += (cover_.count(gained) == 0 ? weight_[gained] : 0) -
                                (cover_.count(lost) == 1 ? weight_[lost] : 0);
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
            for (Block left : uncovered)
                ++weight_[left];
        const auto i = static_cast<std::size_t>(chosen.index);
        const Block block = blocks_[i];
        cover_.move(block, chosen.x, chosen.y);
        blocks_[i] = (block & ~chosen.x) | chosen.y;
        still[i] = step + 5 + random_() % 10;
    }
    if (!firstUncovered(cover_.shape(), best))
        std::sort(best.begin(), best.end());
    else
        best.clear();
    return best;
}

void WeightedSearch::removeCheapest() {
    std::size_t cheapest = 0;
    long fewest = LONG_MAX;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const long loss = cover_.loss(blocks_[i]);
        if (loss < fewest) {
            fewest = loss;
            cheapest = i;
        }
    }
    cover_.remove(blocks_[cheapest]);
    blocks_[cheapest] = blocks_.back();
    blocks_.pop_back();
}

} // namespace dlt
