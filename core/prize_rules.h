// Which prize rules a draw's issue falls under. The game changed its tiers
// at issue 26014 (nine tiers before, seven from then on); the rules before
// issue 19019 are not known to the program, which says so rather than guess.
// Every layer asks which tiers an issue's draw has (the engine to grade it,
// the details file and the sync to tell whether its prizes are all there);
// what each tier wins and pays is the engine's (engine/prizes.h).
#pragma once

#include <string_view>

namespace dlt {

enum class PrizeRules { Unknown, NineTiers, SevenTiers };

// The first issue whose rules the program knows, and the first of the
// seven-tier rules.
inline constexpr std::string_view kFirstKnownIssue = "19019";
inline constexpr std::string_view kFirstSevenTierIssue = "26014";

// The rules in force for a draw's issue (five digits); Unknown for an earlier
// issue or one that is not five digits.
PrizeRules prizeRulesFor(std::string_view issue);

// Tiers of the rules: 9, 7, or 0 when unknown.
int tierCount(PrizeRules rules);

// Under both known rules 一等奖 and 二等奖 float: their prizes are published
// per draw, each with a 追加 row.
constexpr bool isFloatingTier(int number) {
    return number == 1 || number == 2;
}

} // namespace dlt
