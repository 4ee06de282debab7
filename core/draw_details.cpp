#include "core/draw_details.h"

#include <algorithm>

namespace dlt {

bool prizesPublished(PrizeRules rules, const DrawDetails& details) {
    if (rules == PrizeRules::Unknown || !details.poolBefore || !details.poolAfter)
        return false;
    const auto published = [&](int tier, bool addOn) {
        return std::ranges::any_of(details.tiers, [&](const TierPayout& row) {
            return row.tier == tier && row.addOn == addOn && (row.prizePerBet || row.winners == 0);
        });
    };
    for (int tier = 1; tier <= tierCount(rules); ++tier)
        if (!published(tier, false) || (isFloatingTier(tier) && !published(tier, true)))
            return false;
    return true;
}

} // namespace dlt
