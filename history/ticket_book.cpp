#include "history/ticket_book.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "core/encoding.h"
#include "storage/file_io.h"

namespace dlt {

std::filesystem::path ticketBookPath(const std::filesystem::path& folder) {
    return folder / kTicketBookName;
}

TicketBook readTicketBook(const std::filesystem::path& folder) {
    TicketBook book;
    const FileRead file = readFile(ticketBookPath(folder), kMaxTicketBookSize);
    if (file.status == FileRead::Status::Missing) {
        return book;
    }
    if (file.status != FileRead::Status::Read) {
        book.readable = false;
        return book;
    }
    const std::string_view text = file.bytes;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.find_first_not_of(" \t") != std::string_view::npos) {
            // A line that is no GBK (a book edited in another encoding)
            // would not be written back as it is: the book stays unchanged.
            std::optional<std::string> decoded = decodeStrictly(line, "GBK");
            book.readable = book.readable && decoded.has_value();
            book.lines.push_back(decoded ? std::move(*decoded) : gbkToUtf8(line));
        }
        at = end + 1;
    }
    return book;
}

std::string ticketBookText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += utf8ToGbk(line);
        text += '\n';
    }
    return text;
}

bool writeTicketBook(const std::filesystem::path& folder, const std::vector<std::string>& lines) {
    return replaceFileDurably(ticketBookPath(folder), ticketBookText(lines));
}

BookLine bookLineAt(const std::vector<std::string>& lines, std::size_t row) {
    const std::string& text = lines.at(row);
    return {text, int(std::count(lines.begin(), lines.begin() + std::ptrdiff_t(row), text))};
}

namespace {

// Where the line stands in lines, if it is still there.
std::optional<std::size_t> rowOf(const std::vector<std::string>& lines, const BookLine& line) {
    int seen = 0;
    for (std::size_t row = 0; row < lines.size(); ++row)
        if (lines[row] == line.text && seen++ == line.occurrence)
            return row;
    return std::nullopt;
}

// Reads the book under the folder's lock and writes what edit makes of it:
// the lines, and where the changed line stands; none leaves the book as it
// is (Gone).
using BookEdit = std::function<std::optional<std::size_t>(std::vector<std::string>&)>;
BookChange changeTicketBook(const std::filesystem::path& folder, const BookEdit& edit) {
    const FileLock lock = lockFolder(folder);
    TicketBook book = readTicketBook(folder);
    if (!book.readable)
        return {BookChangeOutcome::Unreadable, std::move(book.lines)};
    if (!lock.held())
        return {BookChangeOutcome::NotWritten, std::move(book.lines)};
    const std::vector<std::string> before = book.lines;
    const std::optional<std::size_t> row = edit(book.lines);
    if (!row)
        return {BookChangeOutcome::Gone, before};
    if (!writeTicketBook(folder, book.lines))
        return {BookChangeOutcome::NotWritten, before};
    return {BookChangeOutcome::Written, std::move(book.lines), *row};
}

} // namespace

BookChange addToTicketBook(const std::filesystem::path& folder,
                           const std::vector<std::string>& tickets) {
    return changeTicketBook(folder, [&](std::vector<std::string>& lines) {
        const std::size_t row = lines.size();
        lines.insert(lines.end(), tickets.begin(), tickets.end());
        return std::optional(row);
    });
}

BookChange replaceInTicketBook(const std::filesystem::path& folder, const BookLine& line,
                               const std::vector<std::string>& tickets) {
    return changeTicketBook(folder, [&](std::vector<std::string>& lines) {
        const std::optional<std::size_t> row = rowOf(lines, line);
        if (row) {
            lines.erase(lines.begin() + std::ptrdiff_t(*row));
            lines.insert(lines.begin() + std::ptrdiff_t(*row), tickets.begin(), tickets.end());
        }
        return row;
    });
}

BookChange removeFromTicketBook(const std::filesystem::path& folder, const BookLine& line) {
    return changeTicketBook(folder, [&](std::vector<std::string>& lines) {
        const std::optional<std::size_t> row = rowOf(lines, line);
        if (row)
            lines.erase(lines.begin() + std::ptrdiff_t(*row));
        return row;
    });
}

} // namespace dlt
