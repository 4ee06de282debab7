// The version file downloaded at start-up: the latest version it announces
// and where it can be downloaded.
#pragma once

#include <string>
#include <string_view>

namespace dlt {

// The version announced in a version text as downloaded (GBK): the 3 bytes
// after the first productName (UTF-8, as the program keeps it) + "v" (letter
// case ignored), read as a decimal prefix. A text without the marker
// announces nothing (0).
float announcedVersion(std::string_view versionText, std::string_view productName);

// The download address at the end of a version text: from its last "http://"
// to the end, less a closing line break. Empty unless it is a plain http or
// https address without white space or control characters.
std::string downloadAddress(std::string_view versionText);

} // namespace dlt
