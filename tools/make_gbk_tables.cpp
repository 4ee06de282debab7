// Writes the tables of the program's own GBK and GB18030 codec
// (core/gbk_tables.inc) from the C library's iconv, so that the program reads
// and writes the same bytes on every system, whatever iconv or code pages the
// system has. It asks iconv about every one-, two- and four-byte sequence and
// every character, and stops when iconv breaks an assumption the codec makes.
//
// make_gbk_tables OUTPUT
//
// The codec (core/gbk_codec.cpp) reads:
//   kTwoByte      the character of each two-byte GB18030 sequence (lead
//                 0x81-0xFE, trail 0x40-0xFE), 0 for none
//   kGbkValid     which of them GBK has too (with the same character)
//   kFourByte     runs of four-byte GB18030 sequences whose characters follow
//                 on from each other
//   kGbkSingle    the bytes above ASCII that GBK reads alone
//   kGbkExtra     what GBK's encoder does besides undoing GBK's decoder: a
//                 character it writes although no sequence reads as it, or
//                 one it refuses although a sequence reads as it (length
//                 -1), or one it leaves out (length 0: glibc's Unicode tags)
#include <gnu/libc-version.h>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kLeads = 0xFE - 0x81 + 1;
constexpr int kTrails = 0xFE - 0x40 + 1;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "make_gbk_tables: %s\n", what.c_str());
    std::exit(1);
}

std::string hex(const std::string& bytes) {
    std::string out;
    char digits[3];
    for (const unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        out += digits;
    }
    return out;
}

std::string convert(const char* to, const char* from, const std::string& in, bool& ok) {
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1))
        fail(std::string("iconv has no ") + from + " to " + to);
    char* source = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char buffer[64];
    char* target = buffer;
    std::size_t room = sizeof buffer;
    ok = iconv(handle, &source, &left, &target, &room) != std::size_t(-1) && left == 0 &&
         iconv(handle, nullptr, nullptr, &target, &room) != std::size_t(-1);
    iconv_close(handle);
    return std::string(buffer, target);
}

// The one character the bytes read as, or none.
std::optional<char32_t> decode(const char* encoding, const std::string& bytes) {
    bool ok = false;
    const std::string out = convert("UTF-32LE", encoding, bytes, ok);
    if (!ok)
        return std::nullopt;
    if (out.size() != 4)
        fail(hex(bytes) + " in " + encoding + " reads as more than one character");
    char32_t c = 0;
    for (int i = 3; i >= 0; --i)
        c = c << 8 | static_cast<unsigned char>(out[static_cast<std::size_t>(i)]);
    return c;
}

std::optional<std::string> encodeGbk(char32_t c) {
    const std::string in{char(c & 0xFF), char(c >> 8 & 0xFF), char(c >> 16 & 0xFF),
                         char(c >> 24 & 0xFF)};
    bool ok = false;
    std::string out = convert("GBK", "UTF-32LE", in, ok);
    if (!ok)
        return std::nullopt;
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_gbk_tables OUTPUT\n");
        return 2;
    }

    // One byte: ASCII is itself in both; GBK may have a few more (glibc's
    // reads 0x80 as the euro sign), GB18030 none.
    std::vector<std::pair<int, char32_t>> gbkSingle;
    for (int b = 0; b < 0x100; ++b) {
        const std::string bytes(1, char(b));
        const std::optional<char32_t> gb18030 = decode("GB18030", bytes);
        const std::optional<char32_t> gbk = decode("GBK", bytes);
        if (b < 0x80 ? gb18030 != char32_t(b) || gbk != char32_t(b) : gb18030.has_value())
            fail("the single byte " + hex(bytes));
        if (b >= 0x80 && gbk)
            gbkSingle.emplace_back(b, *gbk);
    }

    // Two bytes: only the trails 0x40-0xFE after a lead 0x81-0xFE.
    std::vector<char32_t> twoByte(kLeads * kTrails, 0);
    std::vector<bool> gbkValid(kLeads * kTrails, false);
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0; trail < 0x100; ++trail) {
            const std::string bytes{char(lead), char(trail)};
            const std::optional<char32_t> gb18030 = decode("GB18030", bytes);
            const std::optional<char32_t> gbk = decode("GBK", bytes);
            const bool inRange = trail >= 0x40 && trail <= 0xFE;
            if (!inRange && (gb18030 || gbk))
                fail(hex(bytes) + " is a character outside the trail range");
            if (gbk && gbk != gb18030)
                fail(hex(bytes) + " reads differently in GBK and GB18030");
            if (!inRange)
                continue;
            const std::size_t at = std::size_t((lead - 0x81) * kTrails + trail - 0x40);
            twoByte[at] = gb18030.value_or(0);
            gbkValid[at] = gbk.has_value();
        }

    // Four bytes (GB18030 only), numbered in their order; runs of characters
    // that follow on from each other.
    struct Run {
        std::uint32_t index;
        char32_t first;
        std::uint32_t count;
    };
    std::vector<Run> runs;
    std::uint32_t index = 0;
    for (int b1 = 0x81; b1 <= 0xFE; ++b1)
        for (int b2 = 0x30; b2 <= 0x39; ++b2)
            for (int b3 = 0x81; b3 <= 0xFE; ++b3)
                for (int b4 = 0x30; b4 <= 0x39; ++b4, ++index) {
                    const std::optional<char32_t> c =
                        decode("GB18030", std::string{char(b1), char(b2), char(b3), char(b4)});
                    if (!c)
                        continue;
                    if (!runs.empty() && runs.back().index + runs.back().count == index &&
                        runs.back().first + runs.back().count == *c)
                        ++runs.back().count;
                    else
                        runs.push_back({index, *c, 1});
                }

    // GBK's encoder against the inverse of its decoder (the first sequence
    // that reads as a character is the one undone).
    std::map<char32_t, std::string> inverse;
    for (const auto& [b, c] : gbkSingle)
        inverse.emplace(c, std::string(1, char(b)));
    for (int at = 0; at < kLeads * kTrails; ++at)
        if (gbkValid[std::size_t(at)])
            inverse.emplace(twoByte[std::size_t(at)],
                            std::string{char(0x81 + at / kTrails), char(0x40 + at % kTrails)});
    std::vector<std::pair<char32_t, std::optional<std::string>>> extra;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const std::optional<std::string> written = encodeGbk(c);
        if (c < 0x80) {
            if (written != std::string(1, char(c)))
                fail("GBK does not write ASCII as itself");
            continue;
        }
        if (written && written->size() > 2)
            fail("GBK writes U+" + hex(std::string{char(c >> 16), char(c >> 8), char(c)}) + " as " +
                 hex(*written));
        const auto undone = inverse.find(c);
        const std::optional<std::string> expected =
            undone == inverse.end() ? std::nullopt : std::optional(undone->second);
        if (written != expected)
            extra.emplace_back(c, written);
    }

    std::ofstream out(argv[1], std::ios::binary);
    out << "// Generated by tools/make_gbk_tables from the iconv of glibc "
        << gnu_get_libc_version()
        << "\n// (cmake --build build --target gbk_tables); not to be edited by hand.\n"
        << "// clang-format off\n\n";
    out << "constexpr char32_t kTwoByte[" << kLeads << " * " << kTrails << "] = {";
    char cell[32];
    for (std::size_t i = 0; i < twoByte.size(); ++i) {
        std::snprintf(cell, sizeof cell, "%s0x%X,", i % 12 == 0 ? "\n" : "", unsigned(twoByte[i]));
        out << cell;
    }
    out << "\n};\n\n";
    out << "constexpr std::uint8_t kGbkValid[(" << kLeads << " * " << kTrails << " + 7) / 8] = {";
    for (std::size_t i = 0; i < gbkValid.size(); i += 8) {
        unsigned bits = 0;
        for (std::size_t j = 0; j < 8 && i + j < gbkValid.size(); ++j)
            bits |= gbkValid[i + j] ? 1u << j : 0u;
        std::snprintf(cell, sizeof cell, "%s0x%02X,", (i / 8) % 16 == 0 ? "\n" : "", bits);
        out << cell;
    }
    out << "\n};\n\n";
    out << "constexpr FourByteRun kFourByte[] = {";
    for (const Run& r : runs) {
        std::snprintf(cell, sizeof cell, "\n{%u, 0x%X, %u},", r.index, unsigned(r.first), r.count);
        out << cell;
    }
    out << "\n};\n\n";
    out << "constexpr GbkSingle kGbkSingle[] = {";
    for (const auto& [b, c] : gbkSingle) {
        std::snprintf(cell, sizeof cell, "\n{0x%02X, 0x%X},", unsigned(b), unsigned(c));
        out << cell;
    }
    out << "\n};\n\n";
    out << "constexpr GbkExtra kGbkExtra[] = {";
    for (const auto& [c, bytes] : extra) {
        unsigned value = 0;
        for (const unsigned char b : bytes.value_or(std::string()))
            value = value << 8 | b;
        std::snprintf(cell, sizeof cell, "\n{0x%X, %d, 0x%04X},", unsigned(c),
                      bytes ? int(bytes->size()) : -1, value);
        out << cell;
    }
    out << "\n};\n";
    if (!out)
        fail(std::string("cannot write ") + argv[1]);
    std::printf("%zu two-byte characters, %zu four-byte runs, %zu GBK extras\n",
                std::size_t(std::count_if(twoByte.begin(), twoByte.end(),
                                          [](char32_t c) { return c != 0; })),
                runs.size(), extra.size());
    return 0;
}
