#include "core/texts.h"

#include "core/encoding.h"

namespace dlt {

namespace {

bool isControl(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

// The value as text, its bytes that are not text as "\xFF".
void appendReadable(std::string& out, std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    while (!value.empty()) {
        const std::size_t length = utf8CharacterLength(value);
        const auto c = static_cast<unsigned char>(value[0]);
        if (length == 0 || (length == 1 && isControl(c))) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            value.remove_prefix(1);
        } else {
            out.append(value.substr(0, length));
            value.remove_prefix(length);
        }
    }
}

} // namespace

std::string fill(std::string_view text, std::initializer_list<FillValue> values) {
    std::string out;
    out.reserve(text.size() + 16 * values.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '%' && at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9') {
            const auto place = static_cast<std::size_t>(text[at + 1] - '1');
            if (place < values.size()) {
                appendReadable(out, (values.begin() + place)->text());
                ++at;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace dlt
