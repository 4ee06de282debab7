// Wheels (旋转矩阵) on a pool of front numbers: sets of tickets with a
// conditional guarantee "中m保t" — when m of the five drawn front numbers lie
// in the pool, some ticket holds t of them. Checking a wheel by enumeration,
// searching one by simulated annealing, reading the shipped designs, and the
// exact chance that some ticket of a set holds 3, 4 or 5 drawn front numbers.
//
// A design is a list of blocks over pool positions 0 .. v-1 (bit i of a
// block = the pool's i-th number); a ticket of 胆 wheels holds every 胆 and
// a block of 5 - (胆 count) of the other pool numbers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports.h"
#include "core/rules.h"

namespace dlt {

inline constexpr int kSmallestWheelPool = 6;
inline constexpr int kLargestWheelPool = 20;

enum class Guarantee { M2T2, M3T3, M4T3, M4T4, M5T3, M5T4, M5T5 };
inline constexpr std::array<Guarantee, 7> kGuarantees{
    Guarantee::M2T2, Guarantee::M3T3, Guarantee::M4T3, Guarantee::M4T4,
    Guarantee::M5T3, Guarantee::M5T4, Guarantee::M5T5};

struct GuaranteeTerms {
    int drawn = 0; // m: drawn numbers in the pool
    int held = 0;  // t: of them in one ticket
};
GuaranteeTerms termsOf(Guarantee guarantee);
// "中5保4"
std::string guaranteeName(Guarantee guarantee);
std::optional<Guarantee> guaranteeNamed(std::string_view name);

using Block = std::uint32_t;

// The general problem: every m-subset of v points meets some k-block in at
// least t points.
struct WheelShape {
    int points = 0; // v
    int block = 5;  // k
    int drawn = 0;  // m
    int held = 0;   // t
    bool operator==(const WheelShape&) const = default;
};

// The shape of a wheel on pool numbers with bankers 胆 in every ticket: the
// blocks then cover the other numbers with the 胆 taken out of m, t and k.
// No shape (nullopt) when the 胆 alone keep the guarantee: one ticket.
std::optional<WheelShape> wheelShape(int pool, int bankers, Guarantee guarantee);

// The first m-subset (as a mask) that no block meets in t points; none when
// the blocks keep the guarantee. Blocks with a wrong size or a point outside
// the shape count as a failure too (their mask is returned).
std::optional<Block> firstUncovered(const WheelShape& shape, const std::vector<Block>& blocks);

// Every k-subset of the points, in ascending order: the wheel of 中5保5.
std::vector<Block> allBlocks(int points, int block);

struct SearchOptions {
    double seconds = 10;
    std::uint64_t seed = 1;
    // A design to start from. A valid one the search only tries to shrink;
    // one that leaves sets uncovered is first annealed at its size until it
    // covers them (and filled up greedily if the time ends before).
    std::vector<Block> start;
};

// The smallest valid design found within the time: a greedy cover first,
// then simulated annealing on one block fewer at a time. Always valid; on
// cancellation, the best found so far. The job hears the thousandths of the
// time spent (done of 1000).
std::vector<Block> searchWheel(const WheelShape& shape, const SearchOptions& options,
                               const JobContext& job = {});

// The designs shipped with the program (data/wheels.txt): per pool size and
// guarantee, without 胆.
struct ShippedWheel {
    int pool = 0;
    Guarantee guarantee = Guarantee::M2T2;
    std::vector<Block> blocks;
};

// Lines "中5保4 11 22: 12345 1236a ..." (blocks as pool positions written
// 1-9 then a-k); '#' starts a comment line. Unreadable lines are reported by
// number in badLines.
struct ShippedWheels {
    std::vector<ShippedWheel> wheels;
    std::vector<int> badLines;
    const ShippedWheel* find(int pool, Guarantee guarantee) const;
};
ShippedWheels readShippedWheels(std::string_view text);
std::string shippedWheelLine(const ShippedWheel& wheel);

// The best known sizes of the published tables and the proven lower bounds
// (data/covering-records.md); 0 where none is published.
struct WheelRecord {
    int best = 0;
    int lower = 0;
};
WheelRecord wheelRecord(int pool, Guarantee guarantee);

// Tickets as 35-bit masks of front numbers (bit n-1 = number n).
using FrontMask = std::uint64_t;
inline constexpr std::int64_t kFrontDraws = kFrontCombinations;

// Of all 324,632 front draws, in how many some ticket holds at least 3, at
// least 4, and all 5 drawn numbers.
struct HonestLine {
    std::int64_t atLeast3 = 0;
    std::int64_t atLeast4 = 0;
    std::int64_t all5 = 0;
};
HonestLine honestLine(const std::vector<FrontMask>& tickets);

// The same number of distinct tickets spread over all 35 numbers: each next
// ticket shares as few numbers as it can with those before it, the least used
// numbers first.
std::vector<FrontMask> spreadTickets(std::size_t count);

} // namespace dlt
