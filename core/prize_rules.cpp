#include "core/prize_rules.h"

#include "core/draw_check.h"

namespace dlt {

PrizeRules prizeRulesFor(std::string_view issue) {
    // Five-digit issues compare as their numbers do.
    if (!isIssue(issue) || issue < kFirstKnownIssue) {
        return PrizeRules::Unknown;
    }
    return issue < kFirstSevenTierIssue ? PrizeRules::NineTiers : PrizeRules::SevenTiers;
}

int tierCount(PrizeRules rules) {
    switch (rules) {
    case PrizeRules::NineTiers:
        return 9;
    case PrizeRules::SevenTiers:
        return 7;
    case PrizeRules::Unknown:
        break;
    }
    return 0;
}

} // namespace dlt
