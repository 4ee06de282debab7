// Parsing the two sources, and whole fetches against a real server on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <span>
#include <thread>

#include "history/draw_text.h"
#include "history/library_text.h"
#include "storage/file_io.h"
#include "tests/support/local_server.h"
#include "online/http_get.h"
#include "online/past_draws.h"
#include "tests/online/online_fixtures.h"
#include "tests/support/temp_dir.h"
#include "online/site_server.h"

using namespace dlt;

namespace {

std::vector<DrawRecord> records(std::span<const DrawRecord> draws) {
    return {draws.begin(), draws.end()};
}

TEST(DrawFileTest, ReadsAtMost280EntriesOrEveryEntryOfAShorterFile) {
    ASSERT_GE(publishedDraws().size(), 400u);
    struct Case {
        std::size_t entries, expected;
    };
    for (const Case c : {Case{280, 280}, Case{281, 280}, Case{350, 280}, Case{279, 279},
                         Case{100, 100}, Case{1, 1}, Case{0, 0}}) {
        const auto draws = published(5, c.entries);
        const std::vector<DrawRecord> parsed = parseDrawFile(site::drawFileText(draws));
        EXPECT_EQ(parsed, records(draws.first(c.expected))) << c.entries << " entries";
    }
}

TEST(DrawFileTest, DoubleByteTextAroundTheEntriesIsNotTakenForBars) {
    // 亅 (0x81 0x7C) and 丒 (0x81 0x45) hide "|" and "E" in their second bytes.
    const std::string noise = "\x81\x7C\x81\x45\x81\x7C\xB4\xF3\xC0\xD6\xCD\xB8";
    const auto draws = published(0, 3);
    std::string text = noise + "\r\n";
    for (const DrawRecord& draw : draws)
        text += site::drawFileEntry(draw) + noise + "\r\n";
    EXPECT_EQ(parseDrawFile(text), records(draws));
}

TEST(DrawFileTest, EntriesThatAreNoWholeDrawAreLeftOut) {
    const DrawRecord& good = publishedDraws()[1];
    const std::string cases[] = {
        "|",                    // a junk page's lone bar
        "03 06 26 30 33|11 12", // the bar within the first 23 bytes: no issue
        site::drawFileEntry({"2512a", "0306263033", "1112"}),
        site::drawFileEntry({"25128", "0306263036", "1112"}), // front 36
        site::drawFileEntry({"25128", "0006263033", "1112"}), // front 00
        site::drawFileEntry({"25128", "0306263033", "1113"}), // back 13
        site::drawFileEntry({"25128", "0306263033", "11"}),   // one back number
    };
    for (const std::string& junk : cases) {
        EXPECT_EQ(parseDrawFile(junk + "\r\n" + site::drawFileEntry(good)),
                  std::vector<DrawRecord>{good})
            << junk;
        EXPECT_TRUE(parseDrawFile(junk).empty()) << junk;
    }
}

TEST(ResultsPageTest, GivesTheDrawsNewerThanTheDrawFilesNewest) {
    const std::string page = site::resultsPageHtml(published(0, 100));
    const std::string& latest = publishedDraws()[2].issue;
    EXPECT_EQ(parseResultsPage(page, latest), records(published(0, 2)));
    // Not greater: nothing, even though the page holds other draws.
    EXPECT_TRUE(parseResultsPage(page, publishedDraws()[0].issue).empty());
    EXPECT_TRUE(parseResultsPage(page, "99999").empty());
    // The stop mark is missing from the page: nothing.
    EXPECT_TRUE(parseResultsPage(page, publishedDraws()[150].issue).empty());
    EXPECT_TRUE(parseResultsPage(page, "").empty());
    EXPECT_TRUE(parseResultsPage("", latest).empty());
}

TEST(ResultsPageTest, ARowThatIsNoWholeDrawIsLeftOut) {
    std::vector<DrawRecord> rows = records(published(0, 5));
    rows[1].front = "0102030436";
    rows[2].issue = "2x001";
    const std::vector<DrawRecord> parsed =
        parseResultsPage(site::resultsPageHtml(rows), publishedDraws()[4].issue);
    EXPECT_EQ(parsed, (std::vector<DrawRecord>{rows[0], rows[3]}));
}

TEST(ResultsPageTest, MarkersIgnoreLetterCase) {
    std::string page = site::resultsPageHtml(published(0, 5));
    for (const auto& [from, to] :
         {std::pair{"redBalls", "REDBALLS"}, {"_blank", "_BLANK"}, {"<em>", "<EM>"}})
        for (auto at = page.find(from); at != std::string::npos; at = page.find(from, at))
            page.replace(at, std::string(from).size(), to);
    EXPECT_EQ(parseResultsPage(page, publishedDraws()[3].issue), records(published(0, 3)));
}

} // namespace
