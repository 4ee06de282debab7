// Stand-ins for the ports the online logic reports through, and the
// published draws the tests build their site content from.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ports.h"
#include "online/past_draws.h"
#include "tests/support/real_draws.h"
#include "tools/site_content.h"

class RecordingOpener : public dlt::UrlOpener {
public:
    void openUrl(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

// The history list and summary lines as the window would show them.
class RecordingSink : public dlt::FetchSink {
public:
    void clearList() override { list.clear(); }
    void insertLine(int position, const std::string& line) override {
        list.insert(list.begin() + position, line);
    }
    void showSummary(const std::string& countLine, const std::string& numbersLine) override {
        summaries.push_back({countLine, numbersLine});
    }
    std::vector<std::string> list;
    std::vector<std::pair<std::string, std::string>> summaries;
};

inline const std::vector<dlt::DrawRecord>& publishedDraws() {
    return dlt::fixture::realDraws();
}

// draws [first, first + count) of the published draws, newest first (fewer
// when the data file holds fewer).
inline std::span<const dlt::DrawRecord> published(std::size_t first, std::size_t count) {
    const std::span<const dlt::DrawRecord> all(publishedDraws());
    first = std::min(first, all.size());
    return all.subspan(first, std::min(count, all.size() - first));
}
