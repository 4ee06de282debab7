// Filling the numbered places of the catalogue's sentences.
#include <gtest/gtest.h>

#include "core/texts.h"

using namespace dlt;

TEST(Fill, PutsEachValueInItsNumberedPlace) {
    EXPECT_EQ(fill("号库中现有%1期号码，本次获取到%2期号码，写入后将失去其中的%3期号码。",
                   {280, std::string("300"), "20"}),
              "号库中现有280期号码，本次获取到300期号码，写入后将失去其中的20期号码。");
    EXPECT_EQ(fill("%2 before %1, %1 again", {"one", "two"}), "two before one, one again");
    // A place without a value and a "%" of the text stay as they are.
    EXPECT_EQ(fill("（95%）为%1至%2%", {std::string_view("0.5")}), "（95%）为0.5至%2%");
    EXPECT_EQ(fill("%0%x%", {"a"}), "%0%x%");
    EXPECT_EQ(fill("%1", {std::size_t{12}}), "12");
    EXPECT_EQ(fill("%1", {-3}), "-3");
}

TEST(Fill, AByteOfAValueThatIsNoTextIsPutInEscaped) {
    struct Case {
        std::string value;
        std::string filled;
    };
    const Case cases[] = {
        {"啊 🎲 é", "“啊 🎲 é”"},
        {"a\tb\r\nc", "“a\tb\r\nc”"},
        {"\xFF", "“\\xFF”"},
        {std::string("a\0b", 3), "“a\\x00b”"},
        {"\x1B\x7F", "“\\x1B\\x7F”"},
        {"\xE5\x95", "“\\xE5\\x95”"},                   // a character cut short
        {"\xC0\xAF", "“\\xC0\\xAF”"},                   // an overlong "/"
        {"\xED\xA0\x80", "“\\xED\\xA0\\x80”"},          // a surrogate
        {"\xF4\x90\x80\x80", "“\\xF4\\x90\\x80\\x80”"}, // beyond U+10FFFF
        {"\xE5\x95\x8A\xFF\xE5\x95\x8A", "“啊\\xFF啊”"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fill("“%1”", {c.value}), c.filled) << c.filled;
    // The sentence's own text is not touched.
    EXPECT_EQ(fill("a\x01%1", {"b"}), "a\x01"
                                      "b");
}
