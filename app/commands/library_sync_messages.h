// What 同步最新开奖 and 补全开奖详情 say and ask: the question about new
// draws that do not follow the library, and the closing messages.
#pragma once

#include "app/ports/message_box.h"
#include "online/library_sync.h"

namespace dlt::gui {

// The whole sync: gathers (gatherLatestDraws), asks about the new draws that
// do not follow the library (Yes/No, No keeps them out), commits
// (commitLatestDraws) and says where the draws came from, how many were
// added and the newest issue (and its date when known), and what was left
// out and why. Once the cancel flag is raised nothing more is written or
// said.
SyncResult syncLatestDraws(const HistoryStore& store, const DrawDetailsStore& details,
                           HttpGetter& http, const SyncSources& sources, MessageBoxPort& messages,
                           const ProgressHook& progress, const CancelFlag& cancel,
                           const YieldHook& yield = {});

// 补全开奖详情 (completeDrawDetails) and what it found.
DetailsResult completeDrawDetails(const HistoryStore& store, const DrawDetailsStore& details,
                                  HttpGetter& http, const std::string& officialSite,
                                  const OfficialReadOptions& options, MessageBoxPort& messages,
                                  const ProgressHook& progress, const CancelFlag& cancel,
                                  const YieldHook& yield = {});

} // namespace dlt::gui
