#include "core/gbk_codec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>

namespace dlt::gbk {

namespace {

struct FourByteRun {
    std::uint32_t index;
    char32_t first;
    std::uint32_t count;
};
struct GbkSingle {
    unsigned char byte;
    char32_t character;
};
struct GbkExtra {
    char32_t character;
    int length; // -1: GBK has none; 0: left out; else 1 or 2 bytes
    std::uint16_t bytes;
};

#include "core/gbk_tables.inc"

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLastLead = 0xFE;
constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kLastTrail = 0xFE;
constexpr unsigned kTrails = kLastTrail - kFirstTrail + 1;

unsigned byteAt(std::string_view bytes, std::size_t i) {
    return static_cast<unsigned char>(bytes[i]);
}

bool gbkHas(std::size_t twoByteIndex) {
    return (kGbkValid[twoByteIndex / 8] >> (twoByteIndex % 8) & 1) != 0;
}

Decoded fourByte(std::string_view bytes) {
    if (bytes.size() < 4)
        return {};
    const unsigned b1 = byteAt(bytes, 0), b2 = byteAt(bytes, 1), b3 = byteAt(bytes, 2),
                   b4 = byteAt(bytes, 3);
    if (b2 < 0x30 || b2 > 0x39 || b3 < kFirstLead || b3 > kLastLead || b4 < 0x30 || b4 > 0x39)
        return {};
    const std::uint32_t index =
        (((b1 - kFirstLead) * 10 + (b2 - 0x30)) * 126 + (b3 - kFirstLead)) * 10 + (b4 - 0x30);
    // The last run that starts at or before the index.
    const auto after =
        std::upper_bound(std::begin(kFourByte), std::end(kFourByte), index,
                         [](std::uint32_t i, const FourByteRun& run) { return i < run.index; });
    if (after == std::begin(kFourByte))
        return {};
    const FourByteRun& run = *std::prev(after);
    if (index - run.index >= run.count)
        return {};
    return {run.first + (index - run.index), 4};
}

// GBK's bytes of each character of the Basic Multilingual Plane (0: none),
// the inverse of its decoding, made once.
const std::array<std::uint16_t, 0x10000>& gbkBytes() {
    static const std::unique_ptr<std::array<std::uint16_t, 0x10000>> table = [] {
        auto t = std::make_unique<std::array<std::uint16_t, 0x10000>>();
        t->fill(0);
        for (std::size_t i = 0; i < std::size(kTwoByte); ++i) {
            const char32_t c = kTwoByte[i];
            if (c != 0 && c < 0x10000 && gbkHas(i) && (*t)[c] == 0)
                (*t)[c] = static_cast<std::uint16_t>((kFirstLead + i / kTrails) << 8 |
                                                     (kFirstTrail + i % kTrails));
        }
        for (const GbkSingle& single : kGbkSingle)
            (*t)[single.character] = single.byte;
        return t;
    }();
    return *table;
}

} // namespace

Decoded decodeOne(std::string_view bytes, Charset charset) {
    if (bytes.empty())
        return {};
    const unsigned lead = byteAt(bytes, 0);
    if (lead < 0x80)
        return {lead, 1};
    if (lead >= kFirstLead && lead <= kLastLead && bytes.size() >= 2) {
        const unsigned trail = byteAt(bytes, 1);
        if (trail >= kFirstTrail && trail <= kLastTrail) {
            const std::size_t i = (lead - kFirstLead) * kTrails + (trail - kFirstTrail);
            if (kTwoByte[i] != 0 && (charset == Charset::Gb18030 || gbkHas(i)))
                return {kTwoByte[i], 2};
            return {};
        }
        if (charset == Charset::Gb18030)
            return fourByte(bytes);
        return {};
    }
    if (charset == Charset::Gbk)
        for (const GbkSingle& single : kGbkSingle)
            if (single.byte == lead)
                return {single.character, 1};
    return {};
}

bool appendGbk(char32_t character, std::string& out) {
    if (character < 0x80) {
        out += static_cast<char>(character);
        return true;
    }
    const auto extra =
        std::lower_bound(std::begin(kGbkExtra), std::end(kGbkExtra), character,
                         [](const GbkExtra& e, char32_t c) { return e.character < c; });
    std::uint16_t bytes = 0;
    if (extra != std::end(kGbkExtra) && extra->character == character) {
        if (extra->length < 0)
            return false;
        if (extra->length == 0)
            return true;
        bytes = extra->bytes;
    } else if (character < 0x10000) {
        bytes = gbkBytes()[character];
    }
    if (bytes == 0)
        return false;
    if (bytes > 0xFF)
        out += static_cast<char>(bytes >> 8);
    out += static_cast<char>(bytes & 0xFF);
    return true;
}

} // namespace dlt::gbk
