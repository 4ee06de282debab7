// What a version text announces: the version and the download address.
#include <gtest/gtest.h>

#include "online/update_check.h"

using namespace dlt;

namespace {

// The version file is GBK: 禾澄大乐透荐号器 and 下载地址： in its bytes.
const std::string kName = "\xBA\xCC\xB3\xCE\xB4\xF3\xC0\xD6\xCD\xB8\xBC\xF6\xBA\xC5\xC6\xF7";
const std::string kAddressLabel = "\xCF\xC2\xD4\xD8\xB5\xD8\xD6\xB7\xA3\xBA";

std::string versionText(const std::string& version,
                        const std::string& address = "http://dl.example/v.zip") {
    return kName + "v" + version + "\r\n" + kAddressLabel + address;
}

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
