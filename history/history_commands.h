// The commands that show and change the library from the main window's entry
// area: adding a typed draw, deleting the newest one, and the two summary
// lines. They return what happened; the window words it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/ports.h" // YieldHook
#include "history/history_store.h"
#include "history/summary_text.h"

namespace dlt {

// Typed characters of the numbers of a whole draw (14), after the issue's.
inline constexpr std::size_t kNumbersLength = kFrontDigits + kBackDigits;

// The acceptance rule: the draw is taken when the issue holds exactly 5
// characters and the numbers exactly 14. Nothing else is checked (not the
// values, ranges, order or repeats), so what is typed is stored as typed.
std::optional<DrawRecord> acceptDraw(std::string_view issue, std::string_view numbers);

enum class AddOutcome {
    Rejected, // the lengths are wrong
    NotSaved, // the files could not be written: the library is unchanged
    Added,
};

// Adds a typed draw (the texts of the two boxes).
AddOutcome addTypedDraw(const HistoryStore& store, std::string_view issue,
                        std::string_view numbers);

// Deleting the newest draw, in two steps around the user's answer: the plan
// names the draw the user is asked about, and the deletion removes that draw
// or nothing.
struct DeletePlan {
    int draws = 0;     // none: nothing to delete, nothing to ask
    DrawRecord newest; // the draw that goes
    std::string state; // the library as read (LibraryRead::state)
};
DeletePlan planNewestDeletion(const HistoryStore& store);
// Changed when the library is no longer what the plan read.
CommitOutcome deleteNewestDraw(const HistoryStore& store, const DeletePlan& plan);

// The two summary lines of the library's newest draw.
SummaryLines historySummary(const HistoryStore& store, const YieldHook& yield = {});

} // namespace dlt
