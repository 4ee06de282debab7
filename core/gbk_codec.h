// GBK and GB18030 as glibc's iconv reads and writes them, from tables made
// from it (tools/make_gbk_tables), so that the program gives the same bytes
// on every system: Windows' code pages and other iconvs disagree with glibc
// on some sequences, and some systems have no GB18030 at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dlt::gbk {

enum class Charset { Gbk, Gb18030 };

// The character the bytes start with and how many bytes it takes; length 0
// when no character of the charset starts there (a bad or cut-off sequence).
struct Decoded {
    char32_t character = 0;
    std::size_t length = 0;
};
Decoded decodeOne(std::string_view bytes, Charset charset);

// Appends the GBK bytes of the character (nothing for the few that GBK
// leaves out); false when GBK has no such character.
bool appendGbk(char32_t character, std::string& out);

} // namespace dlt::gbk
