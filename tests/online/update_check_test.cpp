// What a version text announces: the version and the download address.
#include <gtest/gtest.h>

#include "online/update_check.h"
#include "tests/support/version_text.h"

using namespace dlt;

namespace {

using testsupport::versionText;
const std::string& kName = testsupport::kVersionFileName;

TEST(AnnouncedVersionTest, ReadsExactlyThreeBytesAfterTheMarker) {
    struct Case {
        std::string text;
        float expected;
    };
    const Case cases[] = {
        {versionText("3.1"), 3.1f},       {versionText("3.2"), 3.2f},
        {versionText("3.10"), 3.1f},      {versionText("10.0"), 10.0f},
        {versionText("4"), 4.0f},         {kName + "V3.5", 3.5f}, // the marker ignores letter case
        {kName + "v 3.9", 3.0f},                                  // blank, 3, . : three bytes
        {kName + "vabc", 0.0f},           {kName + "v", 0.0f},
        {"3.9 without the marker", 0.0f}, {"", 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(announcedVersion(c.text, "禾澄大乐透荐号器"), c.expected) << c.text;
}

TEST(DownloadAddressTest, OnlyAPlainWebAddressAtTheEndIsTaken) {
    EXPECT_EQ(downloadAddress("see http://a.example/ then http://b.example/x.zip"),
              "http://b.example/x.zip");
    EXPECT_EQ(downloadAddress("HTTP://b.example/x.zip"), "HTTP://b.example/x.zip");
    EXPECT_EQ(downloadAddress("no address here"), "");
    EXPECT_EQ(downloadAddress("http://b.example/x.zip\r\n"), "http://b.example/x.zip");
    EXPECT_EQ(downloadAddress("http://b.example/x.zip\r\nmore"), "");
    EXPECT_EQ(downloadAddress("http://b.example/\x01x"), "");
    EXPECT_EQ(downloadAddress("http://b.example/a b"), "");
    EXPECT_EQ(downloadAddress(""), "");
}

} // namespace
