// Details as the lottery lists them once a draw's prizes are out: the rows a
// test gives, and every other row the rules of the issue define as a tier
// nobody won, so that a test names only the amounts it is about.
#pragma once

#include <algorithm>

#include "core/draw_details.h"

namespace testsupport {

// The pool after the draw, when not given, is the pool before it.
inline dlt::DrawDetails wholePrizeList(dlt::DrawDetails details) {
    if (!details.poolAfter)
        details.poolAfter = details.poolBefore;
    const int tiers = dlt::tierCount(dlt::prizeRulesFor(details.issue));
    for (int tier = 1; tier <= tiers; ++tier) {
        for (const bool addOn : {false, true}) {
            if (addOn && !dlt::isFloatingTier(tier))
                continue;
            const bool listed = std::ranges::any_of(details.tiers, [&](const dlt::TierPayout& row) {
                return row.tier == tier && row.addOn == addOn;
            });
            if (!listed)
                details.tiers.push_back({tier, addOn, 0, std::nullopt});
        }
    }
    return details;
}

} // namespace testsupport
