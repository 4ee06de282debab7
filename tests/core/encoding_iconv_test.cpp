// The program's own conversions give glibc's iconv's bytes: every two-byte
// GBK sequence, every four-byte GB18030 sequence, every character written as
// GBK, and damaged UTF-8 and UTF-16 of every short shape.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <string>

#include "core/encoding.h"

#ifdef __GLIBC__
#include <cerrno>
#include <iconv.h>
#endif

using namespace dlt;

namespace {

#ifdef __GLIBC__

// The conversions as iconv made them: stop at what cannot be converted,
// replace it a unit at a time, go on.
std::optional<std::string> iconvConvert(std::string_view in, const char* to, const char* from,
                                        std::optional<std::string_view> replacement) {
    // Opened once for each pair, as opening takes far longer than converting,
    // and closed at exit, which LeakSanitizer checks.
    struct Opened {
        std::map<std::pair<std::string, std::string>, iconv_t> handles;
        ~Opened() {
            for (const auto& [pair, handle] : handles)
                if (handle != reinterpret_cast<iconv_t>(-1))
                    iconv_close(handle);
        }
    };
    static Opened opened;
    auto [at, added] = opened.handles.try_emplace({to, from});
    if (added)
        at->second = iconv_open(to, from);
    iconv_t handle = at->second;
    EXPECT_NE(handle, reinterpret_cast<iconv_t>(-1));
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    const bool fromUtf8 = std::string_view(from) == "UTF-8";
    const std::size_t unit = std::string_view(from).starts_with("UTF-16") ? 2 : 1;
    std::string out;
    while (true) {
        char* source = const_cast<char*>(in.data());
        std::size_t left = in.size();
        bool clean = true;
        while (left > 0) {
            char buffer[4096];
            char* target = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t result = iconv(handle, &source, &left, &target, &room);
            out.append(buffer, std::size_t(target - buffer));
            if (result == std::size_t(-1) && errno != E2BIG) {
                clean = false;
                break;
            }
        }
        in.remove_prefix(in.size() - left);
        if (clean)
            break;
        if (!replacement)
            return std::nullopt;
        out.append(*replacement);
        if (in.empty())
            break;
        std::size_t skip = std::min(unit, in.size());
        if (fromUtf8) {
            // The bytes of the character that looks as if it starts here.
            const auto lead = static_cast<unsigned char>(in.front());
            skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            for (std::size_t i = 1; i < skip; ++i)
                if (i >= in.size() || (static_cast<unsigned char>(in[i]) & 0xC0) != 0x80)
                    skip = 1;
        }
        in.remove_prefix(skip);
    }
    return out;
}

const std::string kReplacementCharacter = "\xEF\xBF\xBD";

std::string lenient(std::string_view in, const char* from) {
    return iconvConvert(in, "UTF-8", from, kReplacementCharacter).value_or("(failed)");
}

TEST(EncodingAgainstIconv, EveryTwoByteSequence) {
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const std::string bytes{char(lead), char(trail)};
            SCOPED_TRACE(testing::Message() << std::hex << lead << " " << trail);
            ASSERT_EQ(gbkToUtf8(bytes), lenient(bytes, "GB18030"));
            ASSERT_EQ(decodeStrictly(bytes, "GBK"),
                      iconvConvert(bytes, "UTF-8", "GBK", std::nullopt));
            ASSERT_EQ(decodeStrictly(bytes, "GB18030"),
                      iconvConvert(bytes, "UTF-8", "GB18030", std::nullopt));
            ASSERT_EQ(decodeLeniently(bytes, "GBK"), lenient(bytes, "GBK"));
        }
}

TEST(EncodingAgainstIconv, EveryFourByteGb18030Sequence) {
    // The whole four-byte range in one string per lead byte, each sequence
    // after an ASCII byte, so that one failure cannot hide the next.
    for (int b1 = 0x81; b1 <= 0xFE; ++b1) {
        std::string bytes;
        for (int b2 = 0x30; b2 <= 0x39; ++b2)
            for (int b3 = 0x81; b3 <= 0xFE; ++b3)
                for (int b4 = 0x30; b4 <= 0x39; ++b4)
                    bytes += std::string{'.', char(b1), char(b2), char(b3), char(b4)};
        SCOPED_TRACE(testing::Message() << std::hex << b1);
        ASSERT_EQ(gbkToUtf8(bytes), lenient(bytes, "GB18030"));
    }
}

TEST(EncodingAgainstIconv, EveryCharacterWrittenAsGbk) {
    // In strings of 256 characters: iconv takes long over many failures in
    // one string.
    for (char32_t block = 0; block <= 0x10FFFF; block += 256) {
        std::string utf8;
        for (char32_t c = block; c < block + 256; ++c) {
            if (c == 0 || (c >= 0xD800 && c < 0xE000))
                continue;
            // UTF-8 of the character, built by hand.
            if (c < 0x80) {
                utf8 += char(c);
            } else if (c < 0x800) {
                utf8 += char(0xC0 | c >> 6);
                utf8 += char(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                utf8 += char(0xE0 | c >> 12);
                utf8 += char(0x80 | (c >> 6 & 0x3F));
                utf8 += char(0x80 | (c & 0x3F));
            } else {
                utf8 += char(0xF0 | c >> 18);
                utf8 += char(0x80 | (c >> 12 & 0x3F));
                utf8 += char(0x80 | (c >> 6 & 0x3F));
                utf8 += char(0x80 | (c & 0x3F));
            }
        }
        ASSERT_EQ(utf8ToGbk(utf8), iconvConvert(utf8, "GBK", "UTF-8", "?"))
            << std::hex << unsigned(block);
    }
}

TEST(EncodingAgainstIconv, DamagedUtf8AndUtf16OfEveryShortShape) {
    // Random strings over the bytes that matter: ASCII, continuation bytes,
    // every kind of lead, and the surrogates' halves.
    const unsigned char alphabet[] = {0x41, 0x00, 0x80, 0xBF, 0x9F, 0xA0, 0xC0, 0xC1, 0xC2, 0xDF,
                                      0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xF8, 0xFB, 0xFC, 0xFD,
                                      0xFE, 0xFF, 0xD8, 0xDB, 0xDC, 0xDF, 0x8F, 0x90, 0x84, 0x82};
    std::mt19937 random(20261213);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 1);
    std::uniform_int_distribution<int> length(1, 9);
    for (int i = 0; i < 50000; ++i) {
        std::string bytes;
        for (int n = length(random); n > 0; --n)
            bytes += char(alphabet[pick(random)]);
        for (const char* encoding : {"UTF-8", "UTF-16LE", "UTF-16BE"}) {
            ASSERT_EQ(decodeLeniently(bytes, encoding), lenient(bytes, encoding))
                << encoding << " " << testing::PrintToString(bytes);
            ASSERT_EQ(decodeStrictly(bytes, encoding),
                      iconvConvert(bytes, "UTF-8", encoding, std::nullopt))
                << encoding << " " << testing::PrintToString(bytes);
        }
        ASSERT_EQ(utf8ToGbk(bytes), iconvConvert(bytes, "GBK", "UTF-8", "?"))
            << testing::PrintToString(bytes);
    }
}

#else

TEST(EncodingAgainstIconv, EveryTwoByteSequence) {
    GTEST_SKIP() << "glibc's iconv, the reference the tables are made from, exists only on "
                    "Linux; the tables checked against it there are the ones used here";
}

#endif

} // namespace
