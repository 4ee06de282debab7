// A version file as the maker's site writes it, for the update check's tests.
#pragma once

#include <string>

namespace testsupport {

// The version file is GBK: 禾澄大乐透荐号器 and 下载地址： in its bytes.
inline const std::string kVersionFileName =
    "\xBA\xCC\xB3\xCE\xB4\xF3\xC0\xD6\xCD\xB8\xBC\xF6\xBA\xC5\xC6\xF7";
inline const std::string kVersionFileAddressLabel = "\xCF\xC2\xD4\xD8\xB5\xD8\xD6\xB7\xA3\xBA";

inline std::string versionText(const std::string& version,
                               const std::string& address = "http://dl.example/v.zip") {
    return kVersionFileName + "v" + version + "\r\n" + kVersionFileAddressLabel + address;
}

} // namespace testsupport
