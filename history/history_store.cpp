#include "history/history_store.h"

#include <algorithm>
#include <array>
#include <optional>
#include <system_error>

#include "core/draw_check.h"
#include "storage/cipher.h"
#include "storage/commit.h"
#include "storage/file_io.h"

namespace fs = std::filesystem;

namespace dlt {

namespace {

constexpr std::array<std::string_view, 3> kColumns{columnKey::issue, columnKey::front,
                                                   columnKey::back};
constexpr std::array<std::size_t, 3> kWidths{kIssueDigits, kFrontDigits, kBackDigits};

// The text ends before its first zero byte.
std::string asText(std::string bytes) {
    if (const auto zero = bytes.find('\0'); zero != std::string::npos)
        bytes.resize(zero);
    return bytes;
}

// A column file as read for a change: its bytes when read (none when
// missing), their deciphered blocks and the column text.
struct ColumnFile {
    bool readable = true;
    std::optional<std::string> raw;
    std::string plain;
    std::string text;
};

ColumnFile readColumnFile(const fs::path& path, std::string_view keyText) {
    ColumnFile column;
    FileRead read = readFile(path, kMaxColumnFileSize);
    switch (read.status) {
    case FileRead::Status::Missing:
        break;
    case FileRead::Status::Failed:
        column.readable = false;
        break;
    case FileRead::Status::TooLarge:
        // Damaged: replaced like an undecipherable file.
        column.raw = std::string();
        break;
    case FileRead::Status::Read:
        column.raw = std::move(read.bytes);
        column.plain = decipherBlocks(*column.raw, keyText);
        column.text = asText(envelopeData(column.plain));
        break;
    }
    return column;
}

// The width characters of record k counted from the end (k = 1 newest); a
// record that would start before the start of the column is empty.
std::string fieldFromEnd(const std::string& column, std::size_t width, std::size_t k) {
    if (width * k > column.size())
        return {};
    return column.substr(column.size() - width * k, width);
}

// The last width characters, or the whole column when it is shorter.
std::string rightPart(const std::string& column, std::size_t width) {
    return column.size() > width ? column.substr(column.size() - width) : column;
}

} // namespace

HistoryStore::HistoryStore(fs::path directory, std::string installationKey, std::string extension)
    : directory_(std::move(directory)), installationKey_(std::move(installationKey)),
      extension_(std::move(extension)) {
    recover();
}

bool HistoryStore::folderMissing() const {
    std::error_code error;
    return !fs::exists(directory_, error) && !error;
}

bool HistoryStore::recover() const {
    // No folder, no files: nothing to finish.
    return folderMissing() || beginChange().has_value();
}

std::optional<FileLock> HistoryStore::beginChange() const {
    FileLock lock = lockFolder(directory_);
    if (!lock.held() || !recoverChanges(commitRecordPath(),
                                        {columnPath(columnKey::issue), columnPath(columnKey::front),
                                         columnPath(columnKey::back)}))
        return std::nullopt;
    return lock;
}

fs::path HistoryStore::commitRecordPath() const {
    return directory_ / ("history" + extension_ + ".commit");
}

std::string HistoryStore::keyText() const {
    return std::string(kPasswordText) + installationKey_;
}

fs::path HistoryStore::columnPath(std::string_view key) const {
    return directory_ / (std::string(key) + extension_);
}

std::string HistoryStore::loadColumn(std::string_view key) const {
    const FileRead read = readFile(columnPath(key), kMaxColumnFileSize);
    if (read.status != FileRead::Status::Read)
        return {};
    return asText(decipherEnvelope(read.bytes, keyText()));
}

bool HistoryStore::saveColumn(std::string_view key, std::string_view text) const {
    const auto lock = beginChange();
    return lock && commitChanges(commitRecordPath(),
                                 {{columnPath(key), encipherEnvelope(text, keyText())}});
}

namespace {

// The three column files as read for a change, and the library's state.
struct ColumnFiles {
    std::array<ColumnFile, 3> files;
    bool readable() const {
        return std::ranges::all_of(files, [](const ColumnFile& file) { return file.readable; });
    }
};

// Each column's length goes before it, so that no two libraries share one
// digest input.
std::string stateOf(std::string_view issues, std::string_view fronts, std::string_view backs) {
    std::string input;
    for (const std::string_view text : {issues, fronts, backs})
        input.append(std::to_string(text.size())).append(":").append(text);
    return digestHex(input);
}

std::string stateOf(const ColumnFiles& columns) {
    return stateOf(columns.files[0].text, columns.files[1].text, columns.files[2].text);
}

std::vector<DrawRecord> drawsOf(const std::string& issues, const std::string& fronts,
                                const std::string& backs) {
    const std::size_t count = fronts.size() / kFrontDigits;
    std::vector<DrawRecord> draws;
    draws.reserve(count);
    for (std::size_t k = 1; k <= count; ++k)
        draws.push_back({fieldFromEnd(issues, kIssueDigits, k),
                         fieldFromEnd(fronts, kFrontDigits, k),
                         fieldFromEnd(backs, kBackDigits, k)});
    return draws;
}

ColumnFiles readColumns(const HistoryStore& store, std::string_view keyText) {
    ColumnFiles columns;
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        columns.files[i] = readColumnFile(store.columnPath(kColumns[i]), keyText);
    return columns;
}

} // namespace

std::vector<DrawRecord> LibraryRead::drawsNewestFirst() const {
    return drawsOf(issues, fronts, backs);
}

std::vector<DrawRecord> LibraryRead::drawsOldestFirst() const {
    std::vector<DrawRecord> draws = drawsNewestFirst();
    std::ranges::reverse(draws);
    return draws;
}

LibraryRead HistoryStore::read() const {
    // Held so that another process's change is seen whole or not at all.
    const FileLock lock = lockFolder(directory_);
    ColumnFiles columns = readColumns(*this, keyText());
    LibraryRead library;
    library.readable = columns.readable();
    library.state = stateOf(columns);
    library.issues = std::move(columns.files[0].text);
    library.fronts = std::move(columns.files[1].text);
    library.backs = std::move(columns.files[2].text);
    return library;
}

CommitOutcome HistoryStore::rewriteColumns(const ColumnEdit& edit,
                                           const std::optional<std::string>& state) const {
    const auto lock = beginChange();
    if (!lock)
        return CommitOutcome::Failed;
    ColumnFiles columns = readColumns(*this, keyText());
    // A column that is there but cannot be read is not an empty one.
    if (!columns.readable())
        return CommitOutcome::Failed;
    if (state && stateOf(columns) != *state)
        return CommitOutcome::Changed;
    const std::string key = keyText();
    std::vector<FileChange> changes;
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        ColumnFile& column = columns.files[i];
        const std::string text = edit(i, std::move(column.text));
        // Blocks that did not change keep their ciphertext: the same bytes,
        // at half the cost for the usual append or trim.
        std::string bytes =
            encipherEnvelopeReusing(text, key, column.raw.value_or(std::string()), column.plain);
        changes.push_back({columnPath(kColumns[i]), std::move(bytes)});
    }
    return commitChanges(commitRecordPath(), changes) ? CommitOutcome::Made : CommitOutcome::Failed;
}

namespace {

// The columns' added text, or none when a draw is no whole record: a short
// or broken field would shift every older record of its column.
std::optional<std::array<std::string, 3>> addedText(const std::vector<DrawRecord>& draws) {
    std::array<std::string, 3> added;
    for (const DrawRecord& draw : draws) {
        if (!fitsRecord(draw))
            return std::nullopt;
        added[0] += draw.issue;
        added[1] += draw.front;
        added[2] += draw.back;
    }
    return added;
}

std::string withoutNewest(std::size_t i, std::string column) {
    column.resize(column.size() > kWidths[i] ? column.size() - kWidths[i] : 0);
    return column;
}

} // namespace

bool HistoryStore::appendDraw(const DrawRecord& draw) const {
    return appendDraws({draw});
}

bool HistoryStore::appendDraws(const std::vector<DrawRecord>& draws) const {
    const auto added = addedText(draws);
    return added && rewriteColumns([&](std::size_t i, std::string column) {
                        return column + (*added)[i];
                    }) != CommitOutcome::Failed;
}

CommitOutcome HistoryStore::appendDrawsIfUnchanged(const std::string& state,
                                                   const std::vector<DrawRecord>& draws) const {
    const auto added = addedText(draws);
    if (!added)
        return CommitOutcome::Failed;
    return rewriteColumns([&](std::size_t i, std::string column) { return column + (*added)[i]; },
                          state);
}

bool HistoryStore::removeNewestDraw() const {
    return rewriteColumns(withoutNewest) != CommitOutcome::Failed;
}

CommitOutcome HistoryStore::removeNewestDrawIfUnchanged(const std::string& state) const {
    return rewriteColumns(withoutNewest, state);
}

bool HistoryStore::replaceHistory(std::string_view issues, std::string_view fronts,
                                  std::string_view backs) const {
    return replaceColumns(issues, fronts, backs, std::nullopt) != CommitOutcome::Failed;
}

CommitOutcome HistoryStore::replaceHistoryIfUnchanged(const std::string& state,
                                                      std::string_view issues,
                                                      std::string_view fronts,
                                                      std::string_view backs) const {
    return replaceColumns(issues, fronts, backs, state);
}

CommitOutcome HistoryStore::replaceColumns(std::string_view issues, std::string_view fronts,
                                           std::string_view backs,
                                           const std::optional<std::string>& state) const {
    const auto lock = beginChange();
    if (!lock)
        return CommitOutcome::Failed;
    const ColumnFiles columns = readColumns(*this, keyText());
    if (!columns.readable())
        return CommitOutcome::Failed;
    if (state && stateOf(columns) != *state)
        return CommitOutcome::Changed;
    const std::string key = keyText();
    const std::array<std::string_view, 3> texts{issues, fronts, backs};
    std::vector<FileChange> changes;
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        changes.push_back({columnPath(kColumns[i]), encipherEnvelope(texts[i], key)});
    return commitChanges(commitRecordPath(), changes) ? CommitOutcome::Made : CommitOutcome::Failed;
}

bool HistoryStore::removeHistoryFiles() const {
    if (folderMissing())
        return true;
    const auto lock = beginChange();
    if (!lock)
        return false;
    std::vector<FileChange> changes;
    for (const auto key : kColumns) {
        const fs::path path = columnPath(key);
        std::error_code error;
        const auto status = fs::symlink_status(path, error);
        if (status.type() == fs::file_type::not_found)
            continue;
        // Something other than a column file stands there: touch nothing.
        if (error || !fs::is_regular_file(status))
            return false;
        changes.push_back({path, std::nullopt});
    }
    return changes.empty() || commitChanges(commitRecordPath(), changes);
}

int HistoryStore::drawCount() const {
    return static_cast<int>(loadColumn(columnKey::front).size() / kFrontDigits);
}

DrawRecord HistoryStore::newestDraw() const {
    // Held so that another process's change is seen whole or not at all.
    const FileLock lock = lockFolder(directory_);
    return DrawRecord{rightPart(loadColumn(columnKey::issue), kIssueDigits),
                      rightPart(loadColumn(columnKey::front), kFrontDigits),
                      rightPart(loadColumn(columnKey::back), kBackDigits)};
}

std::vector<DrawRecord> HistoryStore::drawsNewestFirst() const {
    const FileLock lock = lockFolder(directory_);
    return drawsOf(loadColumn(columnKey::issue), loadColumn(columnKey::front),
                   loadColumn(columnKey::back));
}

} // namespace dlt
