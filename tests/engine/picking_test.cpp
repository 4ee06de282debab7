// 缩水 filters: the counts against a brute-force count of their own, the
// measures of known combinations, the conditions' problems, 容错 and the
// kept bets.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "engine/picking.h"

using namespace dlt;

namespace {

// Sets bit n-1 for each number n, so {1, 3} gives binary 101, that is 5; a repeated number sets
// the same bit again, and 13 sets bit 12, which the out-of-range case uses.
NumberMask maskOf(std::initializer_list<int> numbers) {
    NumberMask mask = 0;
    for (int n : numbers)
        mask |= NumberMask{1} << (n - 1);
    return mask;
}

// The test's own reading of the conditions, from the numbers in a sorted
// array: nothing shared with the filter but the conditions' record.
struct Plain {
    // Strictly increasing, because the loops that fill it keep a < b < c < d < e.
    std::array<int, 5> n;
    NumberMask mask;
    // z1 counts numbers 1 to 12, z2 13 to 24 and z3 25 to 35; pairs counts neighbours one apart,
    // run is the longest chain of consecutive numbers, tail is how many last digits appear twice
    // or more, and ac is the distinct positive differences less four.
    int sum, span, odd, big, z1, z2, z3, pairs, run, tail, ac;
};

// The strictly rising loops give every 5-number subset of 1 to 35 exactly once, 35·34·33·32·31/120
// = 324,632 of them, which the first test checks against kFrontCombinations.
std::vector<Plain> plainCombinations() {
    std::vector<Plain> all;
    for (int a = 1; a <= 35; ++a)
        for (int b = a + 1; b <= 35; ++b)
            for (int c = b + 1; c <= 35; ++c)
                for (int d = c + 1; d <= 35; ++d)
                    for (int e = d + 1; e <= 35; ++e) {
                        // Span is e - a since the numbers are sorted, and run starts at 1 because
                        // a single number is already a chain of one; sum and the counters start at
                        // zero and are filled below.
                        Plain p{{a, b, c, d, e},
                                maskOf({a, b, c, d, e}),
                                0,
                                e - a,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                1,
                                0,
                                0};
                        // Length of the chain that ends at the current number.
                        int run = 1;
                        // A set, so equal differences count once: 1 2 3 4 5 has ten differences
                        // but only {1, 2, 3, 4}, giving ac 0, while 1 2 4 8 13 has ten distinct
                        // ones, giving 6.
                        std::set<int> differences;
                        int tails[10] = {};
                        for (int i = 0; i < 5; ++i) {
                            p.sum += p.n[i];
                            p.odd += p.n[i] % 2 == 1;
                            // Big means 18 to 35.
                            p.big += p.n[i] > 17;
                            (p.n[i] < 13 ? p.z1 : p.n[i] < 25 ? p.z2 : p.z3) += 1;
                            tails[p.n[i] % 10] += 1;
                            // A neighbour one below adds a pair and lengthens the chain, anything
                            // else restarts it: 1 2 3 7 8 gives three pairs and a longest run of
                            // 3.
                            if (i > 0 && p.n[i] - p.n[i - 1] == 1)
                                p.pairs += 1, run += 1;
                            else
                                run = 1;
                            p.run = std::max(p.run, run);
                            for (int j = 0; j < i; ++j)
                                differences.insert(p.n[i] - p.n[j]);
                        }
                        // Counts digits, not numbers: 5 15 18 28 31 has two 5s and two 8s, so tail
                        // is 2.
                        p.tail = static_cast<int>(std::count_if(std::begin(tails), std::end(tails),
                                                                [](int t) { return t > 1; }));
                        p.ac = static_cast<int>(differences.size()) - 4;
                        all.push_back(p);
                    }
    return all;
}

// A combination is rejected unless it holds every banker and no killed number; every range is
// inclusive at both ends, and repeats counts the numbers whose bit is set in the previous draw's
// mask.
bool plainPasses(const FrontConditions& c, const Plain& p, NumberMask previous) {
    if ((p.mask | c.bankers) != p.mask || (p.mask & c.killed) != 0)
        return false;
    int repeats = 0;
    for (int n : p.n)
        repeats += (previous >> (n - 1) & 1) != 0;
    auto in = [](Range r, int v) { return r.low <= v && v <= r.high; };
    return in(c.sum, p.sum) && in(c.span, p.span) && in(c.odd, p.odd) && in(c.big, p.big) &&
           in(c.zones[0], p.z1) && in(c.zones[1], p.z2) && in(c.zones[2], p.z3) &&
           in(c.consecutivePairs, p.pairs) && in(c.longestRun, p.run) && in(c.sameTail, p.tail) &&
           in(c.ac, p.ac) && in(c.repeats, repeats);
}

// Brute force over the 66 back pairs a < b from 1 to 12, with big meaning 7 to 12 and consecutive
// being 1 only when b is a + 1.
std::int64_t plainBacks(const BackConditions& c) {
    std::int64_t kept = 0;
    for (int a = 1; a <= 12; ++a)
        for (int b = a + 1; b <= 12; ++b) {
            // Every banker must be one of a and b, and neither may be killed.
            const bool marks =
                (c.bankers & ~maskOf({a, b})) == 0 && (c.killed & maskOf({a, b})) == 0;
            auto in = [](Range r, int v) { return r.low <= v && v <= r.high; };
            kept += marks && in(c.sum, a + b) && in(c.odd, a % 2 + b % 2) &&
                    in(c.big, (a > 6) + (b > 6)) && in(c.consecutive, b - a == 1 ? 1 : 0);
        }
    return kept;
}

// Two draws put in order, so low never exceeds high and a range of one value is possible.
Range around(std::mt19937& random, int low, int high) {
    std::uniform_int_distribution<int> pick(low, high);
    int a = pick(random), b = pick(random);
    if (a > b)
        std::swap(a, b);
    return {a, b};
}

// A draw of 0 or 1 on coin has odds of one half, a draw of 0 one quarter, so condition sets range
// from none to many.
PickConditions randomConditions(std::mt19937& random) {
    PickConditions c;
    std::uniform_int_distribution<int> coin(0, 3);
    // Each condition is set in about half the sets, wide enough to keep some.
    if (coin(random) < 2)
        c.front.sum = around(random, 40, 140);
    if (coin(random) < 2)
        c.front.span = around(random, 10, 34);
    if (coin(random) < 2)
        c.front.odd = around(random, 0, 5);
    if (coin(random) < 2)
        c.front.big = around(random, 0, 5);
    for (Range& zone : c.front.zones)
        if (coin(random) == 0)
            zone = around(random, 0, 4);
    if (coin(random) < 2)
        c.front.consecutivePairs = around(random, 0, 2);
    if (coin(random) == 0)
        c.front.longestRun = around(random, 1, 3);
    if (coin(random) < 2)
        c.front.sameTail = around(random, 0, 2);
    if (coin(random) < 2)
        c.front.ac = around(random, 2, 6);
    if (coin(random) < 2)
        c.front.repeats = around(random, 0, 2);
    std::uniform_int_distribution<int> front(1, 35), back(1, 12);
    if (coin(random) == 0)
        c.front.bankers = maskOf({front(random)});
    // Kills 0 to 3 front numbers; a number drawn twice is simply killed once.
    for (int i = coin(random); i > 0; --i)
        c.front.killed |= maskOf({front(random)});
    // Removing the banker from the kills keeps the set free of BankerKilled, so the
    // checkConditions assertion in the test holds.
    c.front.killed &= ~c.front.bankers;
    if (coin(random) < 2)
        c.back.sum = around(random, 3, 23);
    if (coin(random) < 2)
        c.back.odd = around(random, 0, 2);
    if (coin(random) < 2)
        c.back.big = around(random, 0, 2);
    if (coin(random) == 0)
        c.back.consecutive = around(random, 0, 1);
    if (coin(random) == 0)
        c.back.bankers = maskOf({back(random)});
    if (coin(random) == 0)
        c.back.killed = maskOf({back(random)}) & ~c.back.bankers;
    return c;
}

TEST(Picking, CountsEqualABruteForceCountForAThousandConditionSets) {
    const std::vector<Plain> all = plainCombinations();
    ASSERT_EQ(static_cast<std::int64_t>(all.size()), kFrontCombinations);
    // A fixed seed makes every run see the same thousand sets.
    std::mt19937 random(34);
    std::uniform_int_distribution<std::size_t> anyDraw(0, all.size() - 1);
    int differ = 0;
    for (int round = 0; round < 1000; ++round) {
        const PickConditions c = randomConditions(random);
        ASSERT_TRUE(checkConditions(c).ok());
        // The previous draw is a random real combination, so the repeats condition has numbers to
        // compare against.
        const NumberMask previous = all[anyDraw(random)].mask;
        std::int64_t fronts = 0;
        for (const Plain& p : all)
            fronts += plainPasses(c.front, p, previous);
        const PickCounts counts = countPicks(c, previous);
        // Mismatches are counted rather than asserted one by one, so one failure reports once
        // instead of up to a thousand times.
        differ += counts.fronts != fronts || counts.backs != plainBacks(c.back);
    }
    EXPECT_EQ(differ, 0);
}

TEST(Picking, MeasuresOfKnownCombinations) {
    struct Case {
        std::initializer_list<int> numbers;
        FrontMeasures expected;
    };
    const Case cases[] = {
        // sum span odd big zones pairs run tail ac
        {{1, 2, 3, 4, 5}, {15, 4, 3, 0, {5, 0, 0}, 4, 5, 0, 0}},
        {{1, 2, 4, 8, 13}, {28, 12, 2, 0, {4, 1, 0}, 1, 2, 0, 6}},
        {{3, 13, 23, 33, 35}, {107, 32, 5, 3, {1, 2, 2}, 0, 1, 1, 3}},
        {{12, 13, 24, 25, 35}, {109, 23, 3, 3, {1, 2, 2}, 2, 2, 1, 3}},
        {{5, 15, 18, 28, 31}, {97, 26, 3, 3, {1, 2, 2}, 0, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        // For 3 13 23 33 35: sum 107, all five odd, three above 17, zones {1, 2, 2}, the shared
        // last digit 3 gives tail 1, and seven distinct differences give ac 3.
        const FrontMeasures m = measureFront(maskOf(c.numbers));
        const FrontMeasures& e = c.expected;
        EXPECT_EQ(std::tie(m.sum, m.span, m.odd, m.big, m.zones, m.consecutivePairs, m.longestRun,
                           m.sameTail, m.ac),
                  std::tie(e.sum, e.span, e.odd, e.big, e.zones, e.consecutivePairs, e.longestRun,
                           e.sameTail, e.ac))
            << *c.numbers.begin();
    }
}

TEST(Picking, NoConditionsKeepEverything) {
    // No conditions and an empty previous draw: 324,632 fronts times 66 back pairs is 21,425,712
    // bets, and the two prices below are two and three times that count.
    const PickCounts counts = countPicks({}, 0);
    EXPECT_EQ(counts.fronts, kFrontCombinations);
    EXPECT_EQ(counts.backs, kBackPairs);
    EXPECT_EQ(counts.bets(), 21'425'712);
    EXPECT_EQ(counts.yuan(false), 42'851'424);
    EXPECT_EQ(counts.yuan(true), 64'277'136);
}

TEST(Picking, ConditionsThatCannotBeMetAreNamed) {
    struct Case {
        void (*set)(PickConditions&);
        PickCheck expected;
    };
    // Each case sets one condition that cannot be met and gives the problem, the zone and the
    // number named: the banker that is also killed, the count of bankers, the number out of range,
    // or 0 for an empty range.
    const Case cases[] = {
        {[](PickConditions& c) {
             c.front.bankers = maskOf({7}), c.front.killed = maskOf({7, 9});
         },
         {PickProblem::BankerKilled, Zone::Front, 7}},
        {[](PickConditions& c) { c.back.bankers = maskOf({3}), c.back.killed = maskOf({3}); },
         {PickProblem::BankerKilled, Zone::Back, 3}},
        {[](PickConditions& c) {
             c.front.bankers = maskOf({1, 2, 3, 4, 5, 6});
         },
         {PickProblem::TooManyBankers, Zone::Front, 6}},
        {[](PickConditions& c) {
             c.back.bankers = maskOf({1, 2, 3});
         },
         {PickProblem::TooManyBankers, Zone::Back, 3}},
        {[](PickConditions& c) { c.back.killed = maskOf({13}); },
         {PickProblem::OutOfRange, Zone::Back, 13}},
        {[](PickConditions& c) {
             c.front.sum = {100, 90};
         },
         {PickProblem::EmptyRange, Zone::Front, 0}},
        {[](PickConditions& c) {
             c.back.odd = {2, 1};
         },
         {PickProblem::EmptyRange, Zone::Back, 0}},
    };
    for (const Case& c : cases) {
        PickConditions conditions;
        c.set(conditions);
        const PickCheck check = checkConditions(conditions);
        EXPECT_EQ(std::tie(check.problem, check.zone, check.number),
                  std::tie(c.expected.problem, c.expected.zone, c.expected.number));
        // A set that fails its check keeps nothing.
        EXPECT_EQ(countPicks(conditions, 0).bets(), 0);
    }
}

TEST(Picking, PastDrawsAreJudgedAgainstTheDrawBeforeEach) {
    // Newest first: the newest repeats two numbers of the one before it.
    const std::vector<PastDraw> draws{
        {maskOf({1, 2, 20, 30, 33}), maskOf({1, 2})},
        {maskOf({1, 2, 3, 4, 5}), maskOf({3, 9})},
        {maskOf({10, 11, 12, 13, 14}), maskOf({11, 12})},
    };
    PickConditions noRepeats;
    noRepeats.front.repeats = {0, 0};
    // The second draw shares none of 10 to 14 and is kept, the newest repeats 1 and 2 and is
    // dropped.
    EXPECT_EQ(keptInPast(noRepeats, draws, 3).kept, 2); // the oldest has none before it
    // The last argument limits how many of the newest draws are judged, so only the newest one is.
    EXPECT_EQ(keptInPast(noRepeats, draws, 1).kept, 0);
    PickConditions oddBack;
    oddBack.back.odd = {2, 2};
    // Only the back pair 3 9 has two odd numbers; with a limit of 10 all three draws are judged.
    const PastKept kept = keptInPast(oddBack, draws, 10);
    EXPECT_EQ(kept.judged, 3);
    EXPECT_EQ(kept.kept, 1);
}

TEST(Picking, KeptBetsComeInOrderWithEveryKeptBackPair) {
    PickConditions c;
    c.front.bankers = maskOf({1, 2, 3, 4});
    c.front.killed = maskOf({6, 7, 8});
    // With 1 to 4 summing to 10, the fifth number is at most 10, and with 6 to 8 killed only 5, 9
    // and 10 remain.
    c.front.sum = {0, 15 + 5}; // 1 2 3 4 and 5..10
    c.back.bankers = maskOf({12});
    c.back.odd = {1, 1};
    const PickCounts counts = countPicks(c, 0);
    EXPECT_EQ(counts.fronts, 3); // 5, 9, 10
    EXPECT_EQ(counts.backs, 6);  // 1 3 5 7 9 11 with 12
    // Bets run by front combination, then by back pair, 3 × 6 = 18 of them, so the first pairs 5
    // with 1 12 and the last pairs 10 with 11 12.
    const std::vector<Bet> bets = keptBets(c, 0, 100);
    ASSERT_EQ(bets.size(), 18u);
    EXPECT_EQ(bets.front(), (Bet{{1, 2, 3, 4, 5}, {1, 12}}));
    EXPECT_EQ(bets.back(), (Bet{{1, 2, 3, 4, 10}, {11, 12}}));
    // The last argument caps how many bets come back.
    EXPECT_EQ(keptBets(c, 0, 4).size(), 4u);
}

TEST(Picking, NumbersAsPeopleTypeThem) {
    struct Case {
        const char* typed;
        int largest;
        NumberMask mask;
        const char* bad;
    };
    // Spaces, commas, 、 and full-width commas all separate; full-width digits and a leading zero
    // read as plain numbers, and a repeated number sets one bit; a number above the largest, 00,
    // letters or three digits make the token the bad text.
    const Case cases[] = {
        {"", 35, 0, ""},
        {"01 2,03、4，５ ０６", 35, maskOf({1, 2, 3, 4, 5, 6}), ""},
        {"7 7 07", 12, maskOf({7}), ""},
        {"01 36", 35, 0, "36"},
        {"00", 12, 0, "00"},
        {"1a", 12, 0, "1a"},
        {"123", 35, 0, "123"},
    };
    for (const Case& c : cases) {
        const NumberListRead read = readNumberList(c.typed, c.largest);
        EXPECT_EQ(read.bad, c.bad) << c.typed;
        // The mask is compared only when the read succeeded.
        if (read.ok()) {
            EXPECT_EQ(read.mask, c.mask) << c.typed;
        }
    }
}

TEST(Picking, ZoneTextsAsMasks) {
    // Two digits per number; a number beyond the zone, as 13 for the back, or a non-digit gives 0.
    EXPECT_EQ(zoneMask("0105203035", Zone::Front), maskOf({1, 5, 20, 30, 35}));
    EXPECT_EQ(zoneMask("0112", Zone::Back), maskOf({1, 12}));
    EXPECT_EQ(zoneMask("0113", Zone::Back), 0u);
    EXPECT_EQ(zoneMask("01x2", Zone::Back), 0u);
}

} // namespace
