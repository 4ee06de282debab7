// Wheels: every shipped design keeps its guarantee (checked by enumeration),
// the check finds one uncovered set, the records match their source, the
// search keeps its guarantee, and the honest line's exact counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "engine/wheel_coverage.h"
#include "engine/wheels.h"

using namespace dlt;

namespace {

std::string sourceFile(const std::string& name) {
    std::ifstream in(std::string(DLT_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const ShippedWheels& shipped() {
    static const ShippedWheels wheels = readShippedWheels(sourceFile("data/wheels.txt"));
    return wheels;
}

TEST(Wheels, EveryShippedDesignKeepsItsGuarantee) {
    EXPECT_TRUE(shipped().badLines.empty());
    int checked = 0;
    for (int pool = kSmallestWheelPool; pool <= kLargestWheelPool; ++pool)
        for (Guarantee guarantee : kGuarantees) {
            const WheelShape shape = *wheelShape(pool, 0, guarantee);
            const ShippedWheel* wheel = shipped().find(pool, guarantee);
            std::vector<Block> blocks =
                guarantee == Guarantee::M5T5 ? allBlocks(pool, 5) : std::vector<Block>{};
            if (guarantee != Guarantee::M5T5) {
                ASSERT_NE(wheel, nullptr) << guaranteeName(guarantee) << " " << pool;
                blocks = wheel->blocks;
            }
            EXPECT_FALSE(firstUncovered(shape, blocks).has_value())
                << guaranteeName(guarantee) << " " << pool;
            ++checked;
        }
    EXPECT_EQ(checked, 15 * 7);
}

TEST(Wheels, TheCheckFindsOneUncoveredSet) {
    const ShippedWheel* wheel = shipped().find(11, Guarantee::M5T4);
    ASSERT_NE(wheel, nullptr);
    const WheelShape shape{11, 5, 5, 4};
    for (std::size_t drop = 0; drop < wheel->blocks.size(); ++drop) {
        std::vector<Block> fewer = wheel->blocks;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(drop));
        const auto missing = firstUncovered(shape, fewer);
        ASSERT_TRUE(missing.has_value());
        // No remaining ticket holds four of the set.
        for (Block block : fewer)
            EXPECT_LT(std::popcount(block & *missing), 4);
    }
    // A ticket with a wrong number of numbers or outside the pool fails too.
    EXPECT_EQ(firstUncovered({6, 5, 2, 2}, {0b11111, 0b1111}), Block{0b1111});
    EXPECT_EQ(firstUncovered({6, 5, 2, 2}, {0b11111, 0b1111100}), Block{0b1111100});
}

TEST(Wheels, AFileWithABrokenLineSaysWhichLine) {
    const ShippedWheels read = readShippedWheels("# comment\n"
                                                 "中2保2 6 3: 12345 12346 12356\n"
                                                 "中2保2 7 2: 12345\n"
                                                 "中2保2 7 1: 1234x\n"
                                                 "中9保2 7 1: 12345\n");
    ASSERT_EQ(read.wheels.size(), 1u);
    EXPECT_EQ(read.badLines, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(shippedWheelLine(read.wheels[0]), "中2保2 6 3: 12345 12346 12356");
}

// The records in code are those of data/covering-records.md.
TEST(Wheels, RecordsAreThoseOfTheirSource) {
    std::istringstream lines(sourceFile("data/covering-records.md"));
    std::string line;
    int table = 0;
    int rows = 0;
    while (std::getline(lines, line)) {
        if (line.starts_with("| v |"))
            ++table;
        if (line.size() < 4 || line[0] != '|' || line[2] < '0' || line[2] > '9')
            continue;
        // A data row holds only whole numbers and dashes; any other row
        // ends the table.
        std::vector<int> cells;
        std::istringstream row(line.substr(1));
        std::string cell;
        bool numbers = true;
        while (std::getline(row, cell, '|')) {
            const std::size_t first = cell.find_first_not_of(' ');
            if (first == std::string::npos)
                continue;
            cell = cell.substr(first, cell.find_last_not_of(' ') - first + 1);
            if (cell == "—")
                cells.push_back(0);
            else if (cell.find_first_not_of("0123456789") == std::string::npos)
                cells.push_back(std::stoi(cell));
            else
                numbers = false;
        }
        if (!numbers) {
            table = 0;
            continue;
        }
        const int pool = cells[0];
        if (table == 1) {
            ASSERT_EQ(cells.size(), 8u) << line;
            const Guarantee order[] = {Guarantee::M2T2, Guarantee::M3T3, Guarantee::M4T4};
            for (int i = 0; i < 3; ++i) {
                const WheelRecord r = wheelRecord(pool, order[i]);
                EXPECT_EQ(r.best, cells[static_cast<std::size_t>(2 + 2 * i)]) << line;
                EXPECT_EQ(r.lower, cells[static_cast<std::size_t>(3 + 2 * i)]) << line;
            }
            EXPECT_EQ(wheelRecord(pool, Guarantee::M5T5).best, cells[1]);
        } else if (table == 2) {
            ASSERT_EQ(cells.size(), 4u) << line;
            EXPECT_EQ(wheelRecord(pool, Guarantee::M5T4).best, cells[1]) << line;
            EXPECT_EQ(wheelRecord(pool, Guarantee::M4T3).best, cells[2]) << line;
            EXPECT_EQ(wheelRecord(pool, Guarantee::M5T3).best, cells[3]) << line;
        }
        ++rows;
    }
    EXPECT_EQ(rows, 30);
}

TEST(Wheels, ShapesWithBankers) {
    EXPECT_EQ(wheelShape(12, 0, Guarantee::M5T4), (WheelShape{12, 5, 5, 4}));
    EXPECT_EQ(wheelShape(12, 2, Guarantee::M5T4), (WheelShape{10, 3, 3, 2}));
    EXPECT_EQ(wheelShape(12, 1, Guarantee::M2T2), (WheelShape{11, 4, 1, 1}));
    EXPECT_FALSE(wheelShape(12, 3, Guarantee::M4T3).has_value());
}

TEST(Wheels, ASearchKeepsItsGuaranteeAndReachesSmallRecords) {
    struct Case {
        WheelShape shape;
        std::size_t atMost;
    };
    const Case cases[] = {
        {{7, 5, 3, 3}, 5},  {{9, 5, 2, 2}, 5}, {{8, 5, 5, 4}, 5},
        {{10, 3, 3, 2}, 0}, {{9, 4, 1, 1}, 3},
    };
    for (const Case& c : cases) {
        SearchOptions options;
        options.seconds = 1;
        const std::vector<Block> blocks = searchWheel(c.shape, options);
        EXPECT_FALSE(firstUncovered(c.shape, blocks).has_value());
        if (c.atMost) {
            EXPECT_LE(blocks.size(), c.atMost);
        }
    }
}

TEST(Wheels, AStartThatMissesSetsIsAnnealedAtItsSize) {
    // C(7,5,3) = 5: these five blocks leave out the seventh number, so no
    // triple with it is covered; the search moves numbers until five blocks
    // cover all 35.
    const WheelShape shape{7, 5, 3, 3};
    SearchOptions options;
    options.seconds = 1;
    options.start = {0b0011111, 0b0101111, 0b0110111, 0b0111011, 0b0111101};
    ASSERT_TRUE(firstUncovered(shape, options.start).has_value());
    const std::vector<Block> blocks = searchWheel(shape, options);
    EXPECT_FALSE(firstUncovered(shape, blocks).has_value());
    EXPECT_EQ(blocks.size(), 5u);
}

TEST(Wheels, ACancelledSearchStillGivesAValidDesign) {
    CancelFlag cancel;
    cancel.cancel();
    int reports = 0;
    const JobContext job(cancel, [&](const JobProgress&) { ++reports; });
    const WheelShape shape{16, 5, 4, 4};
    const std::vector<Block> blocks = searchWheel(shape, {}, job);
    EXPECT_FALSE(firstUncovered(shape, blocks).has_value());
    EXPECT_GE(reports, 1);
}

TEST(Wheels, TheCoverageFollowsEverySwap) {
    // 中4保3 on 10 numbers: after 2,000 random swaps the counts, the
    // uncovered sets and the losses are those of the design counted afresh.
    const WheelShape shape = *wheelShape(10, 0, Guarantee::M4T3);
    std::mt19937_64 random(5);
    const std::vector<Block> every = allBlocks(10, 5);
    std::vector<Block> design;
    Coverage cover(shape);
    for (int i = 0; i < 6; ++i) {
        design.push_back(every[random() % every.size()]);
        cover.add(design.back());
    }
    auto nth = [&](Block mask, std::uint64_t n) {
        for (n %= static_cast<std::uint64_t>(std::popcount(mask)); n > 0; --n)
            mask &= mask - 1;
        return mask & (~mask + 1);
    };
    for (int step = 0; step < 2000; ++step) {
        Block& block = design[random() % design.size()];
        const Block x = nth(block, random());
        const Block y = nth(0x3FF & ~block, random());
        cover.move(block, x, y);
        block = (block & ~x) | y;
    }
    Coverage fresh(shape);
    for (Block block : design)
        fresh.add(block);
    for (Block target : allBlocks(10, 4))
        ASSERT_EQ(cover.count(target), fresh.count(target)) << target;
    std::vector<Block> left = cover.uncovered();
    std::vector<Block> expected = fresh.uncovered();
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_FALSE(left.empty());
    for (Block block : design)
        EXPECT_EQ(cover.loss(block), fresh.loss(block));
    // Taking every block out leaves every set uncovered.
    for (Block block : design)
        cover.remove(block);
    EXPECT_EQ(cover.uncovered().size(), 210u);
}

TEST(Wheels, TheHonestLineOfOneTicket) {
    const HonestLine one = honestLine({0b11111});
    // C(5,3) C(30,2) + C(5,4) 30 + 1, C(5,4) 30 + 1, 1
    EXPECT_EQ(one.atLeast3, 4501);
    EXPECT_EQ(one.atLeast4, 151);
    EXPECT_EQ(one.all5, 1);
}

TEST(Wheels, AWheelGathersWinsButDoesNotAddThem) {
    // 22 tickets on the numbers 1..11 against 22 spread over 1..35.
    const ShippedWheel* wheel = shipped().find(11, Guarantee::M5T4);
    ASSERT_NE(wheel, nullptr);
    std::vector<FrontMask> tickets;
    for (Block block : wheel->blocks)
        tickets.push_back(block);
    const HonestLine wheeled = honestLine(tickets);
    const std::vector<FrontMask> spread = spreadTickets(tickets.size());
    ASSERT_EQ(spread.size(), tickets.size());
    for (std::size_t i = 0; i < spread.size(); ++i) {
        EXPECT_EQ(std::popcount(spread[i]), 5);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(spread[i], spread[j]);
    }
    const HonestLine spreadLine = honestLine(spread);
    EXPECT_EQ(wheeled.all5, static_cast<std::int64_t>(tickets.size()));
    EXPECT_EQ(spreadLine.all5, static_cast<std::int64_t>(tickets.size()));
    EXPECT_LT(wheeled.atLeast3, spreadLine.atLeast3);
    EXPECT_LT(wheeled.atLeast4, spreadLine.atLeast4);
}

TEST(Wheels, AsManySpreadTicketsAsTheLargestWheelAreAllDifferent) {
    const std::vector<FrontMask> spread = spreadTickets(15504);
    std::vector<FrontMask> sorted = spread;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(honestLine(spread).all5, 15504);
}

TEST(Wheels, TheSpreadTicketsShareAtMostOneNumberWhileTheyCan) {
    const std::vector<FrontMask> spread = spreadTickets(22);
    for (std::size_t i = 0; i < spread.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_LE(std::popcount(spread[i] & spread[j]), 1) << i << " " << j;
}

} // namespace
