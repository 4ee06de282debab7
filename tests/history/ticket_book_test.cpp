// The ticket book on disk: lines kept as they are, written through the one
// durable replace, and never taken for empty when it could not be read.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "storage/file_io.h"
#include "history/ticket_book.h"
#include "tests/support/temp_dir.h"

using namespace dlt;

namespace {

TEST(TicketBook, AMissingBookIsEmpty) {
    TempDir dir;
    const TicketBook book = readTicketBook(dir.path());
    EXPECT_TRUE(book.readable);
    EXPECT_TRUE(book.lines.empty());
}

TEST(TicketBook, LinesAreWrittenInGbkAndReadBack) {
    TempDir dir;
    const std::vector<std::string> lines{"03 06 26 30 33 + 11 12",
                                         "01 02 # 03 04 05 06 + 01 # 02 03 追加"};
    ASSERT_TRUE(writeTicketBook(dir.path(), lines));
    // 追加 in GBK.
    EXPECT_EQ(fileBytes(dir.path() / "tickets.txt"),
              lines[0] + "\n01 02 # 03 04 05 06 + 01 # 02 03 \xD7\xB7\xBC\xD3\n");
    EXPECT_EQ(readTicketBook(dir.path()).lines, lines);
}

TEST(TicketBook, BlankLinesAndLineEndsOfAnEditedBookAreDropped) {
    TempDir dir;
    std::ofstream(dir.path() / "tickets.txt", std::ios::binary)
        << "03 06 26 30 33 + 11 12\r\n\r\n  \nnot a ticket";
    EXPECT_EQ(readTicketBook(dir.path()).lines,
              (std::vector<std::string>{"03 06 26 30 33 + 11 12", "not a ticket"}));
}

TEST(TicketBook, AnUnreadableBookIsNotEmpty) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "tickets.txt");
    EXPECT_FALSE(readTicketBook(dir.path()).readable);
}

TEST(TicketBook, ALineThatIsNoGbkKeepsTheBookFromBeingRewritten) {
    TempDir dir;
    // A byte no GBK character starts with: written back, it would become '?'.
    std::ofstream(dir.path() / "tickets.txt", std::ios::binary)
        << "03 06 26 30 33 + 11 12\n01 02 03 04 05 + 01 02 \xFF\n";
    const TicketBook book = readTicketBook(dir.path());
    EXPECT_FALSE(book.readable);
    ASSERT_EQ(book.lines.size(), 2u);
    EXPECT_EQ(book.lines[0], "03 06 26 30 33 + 11 12");
}

TEST(TicketBook, AFailedWriteKeepsTheOldBook) {
    TempDir dir;
    ASSERT_TRUE(writeTicketBook(dir.path(), {"03 06 26 30 33 + 11 12"}));
    setFileCallFilter(
        [](FileCall call, const std::filesystem::path&) { return call != FileCall::Rename; });
    EXPECT_FALSE(writeTicketBook(dir.path(), {"01 02 03 04 05 + 01 02"}));
    setFileCallFilter({});
    EXPECT_EQ(readTicketBook(dir.path()).lines,
              (std::vector<std::string>{"03 06 26 30 33 + 11 12"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// Each change reads the book again: lines another copy wrote since the window
// read it are kept, and a repeated line is found by which of its equals it is.
TEST(TicketBook, ChangesWorkOnTheBookAsItNowIs) {
    TempDir dir;
    const std::vector<std::string> shown{"A", "B", "A"};
    ASSERT_TRUE(writeTicketBook(dir.path(), shown));
    // Another copy puts a line first.
    ASSERT_TRUE(writeTicketBook(dir.path(), {"X", "A", "B", "A"}));

    const struct {
        const char* name;
        std::function<BookChange()> change;
        BookChangeOutcome outcome;
        std::vector<std::string> after;
        std::size_t row;
    } cases[] = {
        {"add",
         [&] {
             return addToTicketBook(dir.path(), {"C", "D"});
         },
         BookChangeOutcome::Written,
         {"X", "A", "B", "A", "C", "D"},
         4},
        {"replace the second A",
         [&] { return replaceInTicketBook(dir.path(), bookLineAt(shown, 2), {"E"}); },
         BookChangeOutcome::Written,
         {"X", "A", "B", "E"},
         3},
        {"remove B",
         [&] { return removeFromTicketBook(dir.path(), bookLineAt(shown, 1)); },
         BookChangeOutcome::Written,
         {"X", "A", "A"},
         2},
        {"remove a line that is gone",
         [&] {
             return removeFromTicketBook(dir.path(), {"Z", 0});
         },
         BookChangeOutcome::Gone,
         {"X", "A", "B", "A"},
         0},
        {"replace a third A",
         [&] {
             return replaceInTicketBook(dir.path(), {"A", 2}, {"E"});
         },
         BookChangeOutcome::Gone,
         {"X", "A", "B", "A"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeTicketBook(dir.path(), {"X", "A", "B", "A"}));
        const BookChange change = c.change();
        EXPECT_EQ(change.outcome, c.outcome);
        EXPECT_EQ(change.lines, c.after);
        EXPECT_EQ(change.row, c.row);
        EXPECT_EQ(readTicketBook(dir.path()).lines, c.after);
    }
}

} // namespace
