// The prize tiers against the published rules in data/prize-rules.md: the
// test reads the file's tables and checks every hit pair of both rule sets.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/prizes.h"

using namespace dlt;

namespace {

// One row of a rules table: the tier's number (from its name), its hit pairs
// and its prize by pool column (-1 for a floating prize).
struct RuleRow {
    // 0 when the first cell is not a tier name.
    int tier = 0;
    // Pairs of front hits and back hits, as 4 and 2.
    std::vector<std::pair<int, int>> hits;
    // Prize for each of the two pool columns, -1 where the file says floating.
    std::array<std::int64_t, 2> yuan{};
};

// Anything but the nine tier names gives 0, and rows with tier 0 are skipped.
int tierOfName(const std::string& name) {
    static const std::map<std::string, int> names{{"一等奖", 1}, {"二等奖", 2}, {"三等奖", 3},
                                                  {"四等奖", 4}, {"五等奖", 5}, {"六等奖", 6},
                                                  {"七等奖", 7}, {"八等奖", 8}, {"九等奖", 9}};
    const auto found = names.find(name);
    return found == names.end() ? 0 : found->second;
}

// Only spaces are cut; a cell of spaces alone becomes empty.
std::string trimmed(const std::string& s) {
    const std::size_t begin = s.find_first_not_of(' ');
    const std::size_t end = s.find_last_not_of(' ');
    return begin == std::string::npos ? std::string() : s.substr(begin, end - begin + 1);
}

// Drops the leading '|' and splits at each '|', so "| a | b |" gives "a" and "b" with no empty
// cell after the last bar.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line.substr(1));
    std::string cell;
    while (std::getline(in, cell, '|'))
        out.push_back(trimmed(cell));
    return out;
}

// The tables of the file, by the heading above them.
std::map<std::string, std::vector<RuleRow>> ruleTables() {
    std::ifstream in(DLT_PRIZE_RULES_FILE);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
    // void.
    EXPECT_TRUE(in) << DLT_PRIZE_RULES_FILE;
    std::map<std::string, std::vector<RuleRow>> tables;
    std::string heading;
    std::string line;
    while (std::getline(in, line)) {
        // Rows go to the table of the latest "## " heading.
        if (line.rfind("## ", 0) == 0)
            heading = line.substr(3);
        if (line.empty() || line[0] != '|')
            continue;
        const std::vector<std::string> row = cells(line);
        RuleRow rule;
        rule.tier = tierOfName(row[0]);
        if (rule.tier == 0)
            continue; // the header and the rule under it
        std::stringstream pairs(row[1]);
        std::string pair;
        while (std::getline(pairs, pair, ',')) {
            pair = trimmed(pair);
            // A pair such as 4+2 reads its first and third characters as single digits.
            rule.hits.emplace_back(pair[0] - '0', pair[2] - '0');
        }
        for (std::size_t c = 0; c < 2; ++c) {
            // A row with one prize cell uses it for both columns, as the min keeps the index on
            // the last cell.
            const std::string& prize = row[std::min<std::size_t>(2 + c, row.size() - 1)];
            // stoll reads the leading digits; a cell starting with floating becomes -1.
            rule.yuan[c] = prize.rfind("floating", 0) == 0 ? -1 : std::stoll(prize);
        }
        tables[heading].push_back(rule);
    }
    return tables;
}

struct RuleSet {
    const char* heading;
    PrizeRules rules;
};
// The headings must match the file's "## " lines exactly, or the count assertion below fails.
const RuleSet kRuleSets[] = {
    {"Issues 19019 to 26013: nine tiers", PrizeRules::NineTiers},
    {"From issue 26014 (drawn 2026-02-02): seven tiers", PrizeRules::SevenTiers},
};

TEST(Prizes, EveryHitPairWinsTheTierAndPrizeOfTheRulesFile) {
    const auto tables = ruleTables();
    for (const RuleSet& set : kRuleSets) {
        ASSERT_EQ(tables.count(set.heading), 1u) << set.heading;
        const std::vector<RuleRow>& rows = tables.at(set.heading);
        EXPECT_EQ(static_cast<int>(rows.size()), tierCount(set.rules));
        // Maps each listed hit pair to its row, so any of the 18 pairs missing from the table must
        // not win.
        std::map<std::pair<int, int>, const RuleRow*> byHits;
        for (const RuleRow& row : rows)
            for (const auto& hits : row.hits)
                byHits[hits] = &row;
        for (int f = 0; f <= 5; ++f) {
            for (int b = 0; b <= 2; ++b) {
                const Tier tier = tierFor(set.rules, f, b);
                const auto listed = byHits.find({f, b});
                if (listed == byHits.end()) {
                    EXPECT_FALSE(tier.wins()) << set.heading << " " << f << "+" << b;
                    continue;
                }
                const RuleRow& row = *listed->second;
                EXPECT_EQ(tier.number, row.tier) << set.heading << " " << f << "+" << b;
                // A floating tier reads 0 yuan here, in line with the max below.
                EXPECT_EQ(tier.floating, row.yuan[0] < 0) << f << "+" << b;
                for (std::size_t c = 0; c < 2; ++c)
                    EXPECT_EQ(tier.yuan[c], std::max<std::int64_t>(row.yuan[c], 0))
                        << set.heading << " " << f << "+" << b << " column " << c;
            }
        }
    }
}

TEST(Prizes, TheRulesFollowTheIssue) {
    // Five-digit issues from 19019 through 26013 take nine tiers, from 26014 seven; earlier
    // issues, four digits, a letter or an empty issue are Unknown.
    const std::pair<const char*, PrizeRules> cases[] = {
        {"07001", PrizeRules::Unknown},    {"19018", PrizeRules::Unknown},
        {"19019", PrizeRules::NineTiers},  {"25150", PrizeRules::NineTiers},
        {"26013", PrizeRules::NineTiers},  {"26014", PrizeRules::SevenTiers},
        {"26094", PrizeRules::SevenTiers}, {"2601", PrizeRules::Unknown},
        {"2601a", PrizeRules::Unknown},    {"", PrizeRules::Unknown},
    };
    for (const auto& [issue, rules] : cases)
        EXPECT_EQ(prizeRulesFor(issue), rules) << issue;
    EXPECT_FALSE(tierFor(PrizeRules::Unknown, 5, 2).wins());
    EXPECT_EQ(tierCount(PrizeRules::Unknown), 0);
}

TEST(Prizes, SumsCountEveryBetOnceAndPayByColumn) {
    HitTable bets{};
    bets[5][2] = 1;  // 一等奖
    bets[4][2] = 10; // nine tiers: 四等奖 3000; seven: 三等奖 5000 / 6666
    bets[0][0] = 52; // nothing
    const PrizeSum nine = sumPrizes(PrizeRules::NineTiers, bets);
    // The 5+2 bet is floating and adds nothing here: 10 × 3000 in each column.
    EXPECT_EQ(nine.fixedYuan, (std::array<std::int64_t, 2>{30000, 30000}));
    EXPECT_EQ(nine.betsByTier[0], 52);
    EXPECT_EQ(nine.betsByTier[4], 10);
    EXPECT_EQ(nine.floatingBets(), 1);
    const PrizeSum seven = sumPrizes(PrizeRules::SevenTiers, bets);
    // Ten bets at 5000 and 6666 yuan.
    EXPECT_EQ(seven.fixedYuan, (std::array<std::int64_t, 2>{50000, 66660}));
    EXPECT_EQ(seven.betsByTier[3], 10);
}

// The mean fixed prize of a random bet, by the test's own arithmetic: the
// hypergeometric ways of each hit pair times the prize of the rules file.
TEST(Prizes, RandomBetPrizeIsTheExactMeanOverAllBets) {
    // Binomial coefficient by the multiplicative form, exact in a double at these sizes; k = 0
    // gives 1.
    auto choose = [](int n, int k) {
        double v = 1;
        for (int i = 1; i <= k; ++i)
            v = v * (n - k + i) / i;
        return v;
    };
    const auto tables = ruleTables();
    for (const RuleSet& set : kRuleSets) {
        for (const PrizePool pool : {PrizePool::Below, PrizePool::AtOrAbove}) {
            double sum = 0;
            double squares = 0;
            double all = 0;
            for (int f = 0; f <= 5; ++f)
                for (int b = 0; b <= 2; ++b)
                    all += choose(5, f) * choose(30, 5 - f) * choose(2, b) * choose(10, 2 - b);
            for (const RuleRow& row : tables.at(set.heading)) {
                // The pool indexes the column, and floating prizes count as 0, so the mean covers
                // fixed prizes only.
                const double yuan = std::max<double>(row.yuan[static_cast<std::size_t>(pool)], 0);
                for (const auto& [f, b] : row.hits) {
                    const double ways =
                        choose(5, f) * choose(30, 5 - f) * choose(2, b) * choose(10, 2 - b);
                    sum += ways * yuan;
                    squares += ways * yuan * yuan;
                }
            }
            EXPECT_EQ(all, 21425712.0);
            const PrizeMoments moments = randomBetPrize(set.rules, pool);
            EXPECT_NEAR(moments.mean, sum / all, 1e-12) << set.heading;
            // Variance as the mean square less the squared mean.
            EXPECT_NEAR(moments.variance, squares / all - (sum / all) * (sum / all), 1e-9);
        }
    }
    // Under the nine tiers a random bet wins 11,695,405 / 21,425,712 yuan.
    EXPECT_NEAR(randomBetPrize(PrizeRules::NineTiers, PrizePool::Below).mean,
                11695405.0 / 21425712.0, 1e-15);
}

} // namespace

namespace {

// A seven-tier draw as published: pool before it, the first prize with its
// 追加 row 1 yuan off the rounded 80%, and a second prize nobody won on 追加.
DrawDetails publishedDraw(Fen poolBefore) {
    // Each tier row gives the tier, whether it is the 追加 row, its winners and its prize per bet in
    // fen, or none.
    DrawDetails draw;
    draw.issue = "26107";
    draw.date = "2026-09-19";
    draw.poolBefore = poolBefore;
    draw.poolAfter = poolBefore + 100;
    draw.tiers = {
        {1, false, 2, 1'000'000'000}, {1, true, 1, 799'999'900},    {2, false, 40, 10'000'000},
        {2, true, 0, std::nullopt},   {3, false, 300, 500'000},     {4, false, 5'000, 30'000},
        {5, false, 90'000, 15'000},   {6, false, 1'000'000, 1'500}, {7, false, 10'000'000, 500}};
    return draw;
}

} // namespace

TEST(PaidPrizes, ThePoolBeforeTheDrawChoosesTheColumnOfFixedPrizes) {
    // The pools straddle 80,000,000,000 fen by one fen, which picks the column.
    const auto below = paidPrizes(PrizeRules::SevenTiers, publishedDraw(79'999'999'999));
    const auto above = paidPrizes(PrizeRules::SevenTiers, publishedDraw(80'000'000'000));
    ASSERT_TRUE(below && above);
    EXPECT_EQ(below->pool, PrizePool::Below);
    EXPECT_EQ(above->pool, PrizePool::AtOrAbove);
    // 三等奖 pays 5000 or 6666 yuan in fen by the column; a non-winning 0+0 pays 0.
    EXPECT_EQ(paidPrize(*below, tierFor(PrizeRules::SevenTiers, 4, 2), true), 500'000);
    EXPECT_EQ(paidPrize(*above, tierFor(PrizeRules::SevenTiers, 4, 2), true), 666'600);
    EXPECT_EQ(paidPrize(*above, tierFor(PrizeRules::SevenTiers, 0, 0), false), 0);
    EXPECT_FALSE(paidPrizes(PrizeRules::Unknown, publishedDraw(0)));
}

// What is less than the whole prize list of the draw's rules is no details:
// the service lists a draw with its numbers and date alone for some hours.
TEST(PaidPrizes, OnlyTheWholePrizeListOfTheRulesIsPublishedDetails) {
    const DrawDetails whole = publishedDraw(70'000'000'000);
    DrawDetails nine = whole;
    nine.issue = "25001";
    // Adds 八等奖 and 九等奖, so the nine-tier list is whole.
    nine.tiers.push_back({8, false, 2'000'000, 1'500});
    nine.tiers.push_back({9, false, 20'000'000, 500});
    struct Case {
        const char* name;
        PrizeRules rules;
        std::function<void(DrawDetails&)> change;
        bool published;
    };
    // Each case changes the seven-tier list once: sales and tiers nobody won are not needed, while
    // both pools, every tier row including 二等奖's 追加 row, and a prize for any tier with winners
    // are.
    const Case cases[] = {
        {"the whole list", PrizeRules::SevenTiers, [](DrawDetails&) {}, true},
        {"the date alone", PrizeRules::SevenTiers,
         [](DrawDetails& d) { d = {d.issue, d.date, {}, {}, {}, {}}; }, false},
        {"no pool before", PrizeRules::SevenTiers, [](DrawDetails& d) { d.poolBefore.reset(); },
         false},
        {"no pool after", PrizeRules::SevenTiers, [](DrawDetails& d) { d.poolAfter.reset(); },
         false},
        {"no sales", PrizeRules::SevenTiers, [](DrawDetails& d) { d.sales.reset(); }, true},
        {"no 七等奖", PrizeRules::SevenTiers, [](DrawDetails& d) { d.tiers.pop_back(); }, false},
        {"no 追加 row of 二等奖", PrizeRules::SevenTiers,
         [](DrawDetails& d) { d.tiers.erase(d.tiers.begin() + 3); }, false},
        {"winners without a prize", PrizeRules::SevenTiers,
         [](DrawDetails& d) { d.tiers[2].prizePerBet.reset(); }, false},
        {"a tier nobody won", PrizeRules::SevenTiers,
         [](DrawDetails& d) {
             // No winners and no amount is still a whole row.
             d.tiers[2] = {2, false, 0, std::nullopt};
         },
         true},
        {"seven tiers of a nine-tier draw", PrizeRules::NineTiers, [](DrawDetails&) {}, false},
        {"rules not known", PrizeRules::Unknown, [](DrawDetails&) {}, false},
    };
    for (const Case& c : cases) {
        DrawDetails details = whole;
        c.change(details);
        EXPECT_EQ(prizesPublished(c.rules, details), c.published) << c.name;
        // paidPrizes gives a value exactly when prizesPublished holds.
        EXPECT_EQ(paidPrizes(c.rules, details).has_value(), c.published) << c.name;
    }
    // Nine tiers, whose fixed prizes do not depend on the pool.
    const auto paid = paidPrizes(PrizeRules::NineTiers, nine);
    ASSERT_TRUE(paid);
    // 3000 yuan for 4+2 with the pool below the threshold.
    EXPECT_EQ(paidPrize(*paid, tierFor(PrizeRules::NineTiers, 4, 2), false), 300'000);
    EXPECT_EQ(paidPrize(*paid, tierFor(PrizeRules::NineTiers, 5, 2), false), 1'000'000'000);
}

TEST(PaidPrizes, FloatingTiersArePaidAtThePublishedAmountsWithTheirAddOn) {
    const auto paid = paidPrizes(PrizeRules::SevenTiers, publishedDraw(70'000'000'000));
    ASSERT_TRUE(paid);
    const Tier first = tierFor(PrizeRules::SevenTiers, 5, 2);
    const Tier second = tierFor(PrizeRules::SevenTiers, 5, 1);
    EXPECT_EQ(paidPrize(*paid, first, false), 1'000'000'000);
    // The base prize plus the published 追加 row: 1,000,000,000 + 799,999,900 fen.
    EXPECT_EQ(paidPrize(*paid, first, true), 1'799'999'900) << "the published 追加, not 80%";
    EXPECT_EQ(paidPrize(*paid, second, false), 10'000'000);
    EXPECT_EQ(paidPrize(*paid, second, true), std::nullopt) << "no 追加 amount was published";

    // A 复式 ticket of 63 bets that hit 5+2 once, 5+1 twice, 4+2 ten times.
    HitTable bets{};
    bets[5][2] = 1;
    bets[5][1] = 2;
    bets[4][2] = 10;
    bets[0][0] = 50;
    // 63 bets: 1 + 2 + 10 + 50.
    const PaidSum plain = sumPaid(PrizeRules::SevenTiers, bets, false, *paid);
    EXPECT_EQ(plain.fen, 1'000'000'000 + 2 * 10'000'000 + 10 * 500'000);
    EXPECT_EQ(plain.unpaidFloatingBets, 0);
    const PaidSum additional = sumPaid(PrizeRules::SevenTiers, bets, true, *paid);
    // With 追加, the two 5+1 bets have no add-on amount, so they pay nothing at all here, not even
    // their base prize, and are counted as unpaid.
    EXPECT_EQ(additional.fen, 1'799'999'900 + 10 * 500'000);
    EXPECT_EQ(additional.unpaidFloatingBets, 2);
}

TEST(PaidPrizes, ARandomBetsMeanAddsThePublishedFloatingPrizes) {
    const auto paid = paidPrizes(PrizeRules::SevenTiers, publishedDraw(70'000'000'000));
    ASSERT_TRUE(paid);
    const PrizeMoments fixed = randomBetPrize(PrizeRules::SevenTiers, PrizePool::Below);
    const PrizeMoments all = randomBetPaid(PrizeRules::SevenTiers, *paid);
    // One bet in 21,425,712 hits 5+2 and 20 hit 5+1.
    EXPECT_NEAR(all.mean, fixed.mean * 100 + (1'000'000'000.0 + 20 * 10'000'000.0) / kAllBets,
                1e-6);
    // Fen squared is 10,000 times yuan squared, and the floating prizes add more on top.
    EXPECT_GT(all.variance, fixed.variance * 10000);
}
