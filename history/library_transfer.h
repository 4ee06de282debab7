// The library tools' commands on the history files: export to a text file,
// import from a history file with its summary and the choice of merging or
// replacing, and the check of the library. They talk to the user through
// the message-box port only; the window chooses the files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/ports.h"
#include "history/draw_file.h"
#include "history/history_store.h"
#include "history/library_merge.h"

namespace dlt {

enum class ExportOutcome { Exported, NotWritten };

// Writes the library, newest first, through the one durable replace.
ExportOutcome exportLibrary(const HistoryStore& store, const std::filesystem::path& file,
                            MessageBoxPort& messages);

// What the import asks before it writes: the file's draws, their range and
// how it was read, the new, same and conflicting draws, the skipped lines
// and what 合并 and 替换 would do.
std::string importSummary(const DrawFileRead& read, const LibraryComparison& comparison);

enum class ImportOutcome {
    Unreadable, // the file could not be read
    NoDraws,    // the file holds no draw
    Cancelled,  // the user chose 取消
    NothingNew, // 合并 with nothing new: the library is unchanged
    OutOfStep,  // 合并 into a library whose columns disagree: refused
    NotWritten, // the write failed: the library is unchanged
    Changed,    // the library changed after it was read: nothing written
    Merged,
    Replaced,
};

struct ImportResult {
    ImportOutcome outcome;
    int added = 0;        // draws the merge added
    int libraryDraws = 0; // draws in the library afterwards
};

// The file of an import and its draws: the slow part, which may run on any
// thread while the window shows it at work.
struct ImportFile {
    bool readable = false; // too large, missing or unreadable: not
    DrawFileRead read;
};
ImportFile readImportFile(const std::filesystem::path& file, const ReadWatch& watch = {});

// What the import would do with a file that holds draws: the library as
// read (its state goes with the plan) and the file set against it.
struct ImportPlan {
    LibraryRead library;
    std::vector<DrawRecord> libraryDraws; // oldest first
    LibraryComparison comparison;
};
ImportPlan planImport(const HistoryStore& store, const DrawFileRead& read);

enum class ImportChoice { Merge, Replace };

// Writes the choice in one commit of the store, only while the library is
// still what the plan read; otherwise nothing (Changed).
ImportResult commitImport(const HistoryStore& store, const DrawFileRead& read,
                          const ImportPlan& plan, ImportChoice choice);

// Shows the file's summary and asks 合并, 替换 or 取消; the change is
// written in one commit of the store, or not at all. A read that was given
// up is Cancelled, and nothing is said.
ImportResult importLibrary(const HistoryStore& store, const ImportFile& file,
                           MessageBoxPort& messages);
// Both steps in one.
ImportResult importLibrary(const HistoryStore& store, const std::filesystem::path& file,
                           MessageBoxPort& messages);

// The report of the check.
std::string libraryCheckReport(const LibraryCheck& check);

// Checks the library and shows what it found; nothing is changed.
LibraryCheck checkLibraryFiles(const HistoryStore& store, MessageBoxPort& messages);

} // namespace dlt
