// The 复式 and 胆拖 calculator: for a ticket of a given shape (how many
// numbers and 胆 in each zone) the number of bets, the price with and
// without 追加, and what each prize tier would pay when the draw falls best
// for the ticket, graded the way the ticket book grades the same ticket.
#pragma once

#include <cstdint>

#include "engine/prizes.h"
#include "engine/tickets.h"

namespace dlt {

// 复式 may take the whole front pool here; the ticket book holds up to
// kMostFrontNumbers of them.
inline constexpr int kMostPlanFrontNumbers = 35;

struct BetPlan {
    int frontNumbers = 5; // 胆 and 拖 together
    int frontBankers = 0;
    int backNumbers = 2;
    int backBankers = 0;
    bool operator==(const BetPlan&) const = default;
};

enum class PlanProblem { None, FrontNumbers, BackNumbers, FrontBankers, BackBankers };
PlanProblem checkPlan(const BetPlan& plan);

// The ticket of the shape on the lowest numbers, its 胆 first.
Ticket planTicket(const BetPlan& plan, bool additional);

struct PlanOutcome {
    std::int64_t bets = 0;
    std::int64_t yuan = 0;           // 2 a bet
    std::int64_t yuanAdditional = 0; // 3 a bet with 追加
    PrizeRules rules = PrizeRules::SevenTiers;
    HitTable bestHits{}; // the ticket's bets by hits when the draw is its 胆 and first 拖
    PrizeSum best;       // what they win under the rules
};
// Nothing (bets 0) for a plan with a problem. Unknown rules are taken as the
// current seven-tier rules.
PlanOutcome planOutcome(const BetPlan& plan, PrizeRules rules);

} // namespace dlt
