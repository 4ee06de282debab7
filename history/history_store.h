// The number library: three enciphered column files in one directory.
// Nothing is held in memory between operations. No operation throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/draw_record.h"
#include "storage/platform_files.h"

namespace dlt {

// A column file larger than this is damaged and is not deciphered (a century
// of draws is about 160 KB).
inline constexpr std::uintmax_t kMaxColumnFileSize = 16u << 20;

// The password text that, with the installation key, keys every file.
inline constexpr std::string_view kPasswordText = "Quorvel";

// The library as a command read it to make its plan: the three columns and
// the digest that names this state of them. A change made for the plan is
// committed only while the library still has that state, so that what
// another copy of the program changed meanwhile is never overwritten.
struct LibraryRead {
    bool readable = true; // false: a column file is there but cannot be read
    std::string issues, fronts, backs;
    std::string state;
    std::vector<DrawRecord> drawsNewestFirst() const;
    std::vector<DrawRecord> drawsOldestFirst() const;
};

// How a change made for a plan ended.
enum class CommitOutcome {
    Made,    // written
    Changed, // the library is no longer what the plan read: nothing written
    Failed,  // the files could not be written: the library is unchanged
};

class HistoryStore {
public:
    // directory: where the files live; installationKey: 32 hex digits;
    // extension: the file name extension, ".dll" for the program. Opening
    // the store recovers from a change that a crash interrupted.
    HistoryStore(std::filesystem::path directory, std::string installationKey,
                 std::string extension = std::string(kHistoryFileExtension));

    // Finishes a change whose commit record and new files are all there,
    // otherwise drops it, and removes stray temporary files of the store.
    // Runs when the store is opened and before every change, holding the
    // folder's lock between processes, as every change does: a change that
    // another process is making is never touched. False when an interrupted
    // change could not be finished or the lock could not be had.
    bool recover() const;

    std::filesystem::path columnPath(std::string_view key) const;

    // The deciphered column; empty when the file is missing, unreadable,
    // larger than kMaxColumnFileSize or does not decipher.
    std::string loadColumn(std::string_view key) const;
    // Replaces one column's whole text (enciphered), creating the file when
    // missing, in one commit under the folder's lock: after a crash the
    // column holds the old text or the new. The other columns stay as they
    // are, so the caller keeps the three in step. False when not written.
    bool saveColumn(std::string_view key, std::string_view text) const;

    // The changing operations write all three columns or none, also across
    // a crash or power cut and with other processes changing the same files
    // (see storage/commit.h). They return whether the change was made: a
    // failure once the commit record is durable still made it (the next
    // opening finishes it), so the answer is true. A change refuses to start, writing nothing, when
    // a column file is there but cannot be read; only a missing file is an empty column. appendDraw
    // takes only whole records: 5, 10 and 4 bytes, no zero byte.
    bool appendDraw(const DrawRecord& draw) const;
    // Several draws after the newest, oldest first, in one change.
    bool appendDraws(const std::vector<DrawRecord>& draws) const;
    bool removeNewestDraw() const;
    bool replaceHistory(std::string_view issues, std::string_view fronts,
                        std::string_view backs) const;
    // Deletes the three files, all or none: they are renamed aside first,
    // then deleted (missing files are fine). Returns false, deleting nothing,
    // when a file that exists could not be removed.
    bool removeHistoryFiles() const;

    // The library whole, read under the folder's lock, with its state.
    LibraryRead read() const;
    // The changes a command makes after asking: each is made under the lock
    // only when the library's state is still `state` (LibraryRead::state).
    CommitOutcome replaceHistoryIfUnchanged(const std::string& state, std::string_view issues,
                                            std::string_view fronts, std::string_view backs) const;
    CommitOutcome appendDrawsIfUnchanged(const std::string& state,
                                         const std::vector<DrawRecord>& draws) const;
    CommitOutcome removeNewestDrawIfUnchanged(const std::string& state) const;

    int drawCount() const;
    DrawRecord newestDraw() const;
    std::vector<DrawRecord> drawsNewestFirst() const;

private:
    // Column i (issue, front, back) edited from its current text.
    using ColumnEdit = std::function<std::string(std::size_t, std::string)>;
    // With `state`, only while the library still has it.
    CommitOutcome rewriteColumns(const ColumnEdit& edit,
                                 const std::optional<std::string>& state = std::nullopt) const;
    CommitOutcome replaceColumns(std::string_view issues, std::string_view fronts,
                                 std::string_view backs,
                                 const std::optional<std::string>& state) const;
    // Takes the folder's lock and recovers; none when either fails. A change
    // holds it from reading the columns to the end of its commit.
    std::optional<FileLock> beginChange() const;
    bool folderMissing() const;
    std::string keyText() const;
    std::filesystem::path commitRecordPath() const;

    std::filesystem::path directory_;
    std::string installationKey_;
    std::string extension_;
};

} // namespace dlt
