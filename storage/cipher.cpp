#include "storage/cipher.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include <gcrypt.h>

namespace dlt {

namespace {

constexpr std::size_t kBlock = 8;

unsigned char reverseBits(unsigned char b) {
    b = static_cast<unsigned char>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<unsigned char>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    b = static_cast<unsigned char>((b & 0xAA) >> 1 | (b & 0x55) << 1);
    return b;
}

// libgcrypt, set up once before its first use: no secure memory (the key
// block lives in ordinary strings anyway), then its self-tests.
bool gcryptReady() {
    static const bool ready = [] {
        if (!gcry_check_version(GCRYPT_VERSION))
            return false;
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    return ready;
}

// DES-ECB under one key block. The key bytes are read least significant bit
// first, which is standard DES keyed with every byte bit-reversed. A key
// folded from a secret may be one of DES's weak keys, and the files must
// still open, so they are allowed.
class Des {
public:
    explicit Des(std::string_view keyBlock) {
        if (!gcryptReady() ||
            gcry_cipher_open(&handle_, GCRY_CIPHER_DES, GCRY_CIPHER_MODE_ECB, 0) != 0) {
            handle_ = nullptr;
            return;
        }
        unsigned char key[kBlock]{};
        for (std::size_t i = 0; i < kBlock && i < keyBlock.size(); ++i)
            key[i] = reverseBits(static_cast<unsigned char>(keyBlock[i]));
        // With weak keys allowed, such a key is still reported as weak, and used.
        const bool allowed = gcry_cipher_ctl(handle_, GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1) == 0;
        const gcry_error_t set = allowed ? gcry_cipher_setkey(handle_, key, kBlock) : 0;
        if (!allowed || (set != 0 && gcry_err_code(set) != GPG_ERR_WEAK_KEY)) {
            gcry_cipher_close(handle_);
            handle_ = nullptr;
        }
    }
    ~Des() {
        if (handle_)
            gcry_cipher_close(handle_);
    }
    Des(const Des&) = delete;
    Des& operator=(const Des&) = delete;

    // In place, over whole blocks; false when the cipher could not be had.
    bool encrypt(char* data, std::size_t size) {
        return handle_ && gcry_cipher_encrypt(handle_, data, size, nullptr, 0) == 0;
    }
    bool decrypt(char* data, std::size_t size) {
        return handle_ && gcry_cipher_decrypt(handle_, data, size, nullptr, 0) == 0;
    }

private:
    gcry_cipher_hd_t handle_ = nullptr;
};

std::string cryptOne(std::string_view block8, std::string_view keyBlock8, bool encrypt) {
    std::string buffer(block8.substr(0, kBlock));
    buffer.resize(kBlock, '\0');
    Des des(keyBlock8);
    const bool done =
        encrypt ? des.encrypt(buffer.data(), kBlock) : des.decrypt(buffer.data(), kBlock);
    return done ? buffer : std::string();
}

// The data length n from the length word of a deciphered first block, when
// it is exactly the envelope of size bytes: n > 0, n <= size - 4 and
// size < n + 12.
std::optional<std::size_t> envelopeLength(std::string_view firstBlock, std::size_t size) {
    if (size == 0 || size % kBlock != 0 || firstBlock.size() < 4)
        return std::nullopt;
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i)
        word |= static_cast<std::uint32_t>(static_cast<unsigned char>(firstBlock[i])) << (8 * i);
    const auto n = static_cast<std::int32_t>(word);
    if (n <= 0)
        return std::nullopt;
    const auto count = static_cast<std::size_t>(n);
    if (count > size - 4 || size >= count + 12)
        return std::nullopt;
    return count;
}

} // namespace

std::string foldKeyBlock(std::string_view keyText) {
    std::string block(kBlock, '\0');
    for (std::size_t j = 0; j < keyText.size(); ++j)
        block[j % kBlock] = static_cast<char>(block[j % kBlock] ^ keyText[j]);
    return block;
}

std::string desEncryptBlock(std::string_view block8, std::string_view keyBlock8) {
    return cryptOne(block8, keyBlock8, true);
}

std::string desDecryptBlock(std::string_view block8, std::string_view keyBlock8) {
    return cryptOne(block8, keyBlock8, false);
}

std::string encipherEnvelope(std::string_view data, std::string_view keyText) {
    return encipherEnvelopeReusing(data, keyText, {}, {});
}

std::string encipherEnvelopeReusing(std::string_view data, std::string_view keyText,
                                    std::string_view previousCipher,
                                    std::string_view previousPlain) {
    const std::size_t n = data.size();
    if (n == 0 || n > 0x7FFFFFFF - kBlock - 4)
        return {};
    const std::size_t length = (n + 4 + kBlock - 1) / kBlock * kBlock;
    std::string buffer(length, '\0');
    const auto word = static_cast<std::uint32_t>(n);
    for (int i = 0; i < 4; ++i)
        buffer[static_cast<std::size_t>(i)] = static_cast<char>((word >> (8 * i)) & 0xFF);
    std::memcpy(buffer.data() + 4, data.data(), n);

    // Whole runs of changed blocks go to the cipher at once.
    const std::size_t reusable = std::min(previousCipher.size(), previousPlain.size());
    Des des(foldKeyBlock(keyText));
    std::size_t runStart = 0;
    for (std::size_t at = 0; at <= length; at += kBlock) {
        const bool reused = at + kBlock <= std::min(reusable, length) &&
                            std::memcmp(buffer.data() + at, previousPlain.data() + at, kBlock) == 0;
        if (at < length && !reused)
            continue;
        if (at > runStart && !des.encrypt(buffer.data() + runStart, at - runStart))
            return {};
        if (reused)
            std::memcpy(buffer.data() + at, previousCipher.data() + at, kBlock);
        runStart = at + kBlock;
    }
    return buffer;
}

std::string decipherBlocks(std::string_view data, std::string_view keyText) {
    if (data.empty() || data.size() % kBlock != 0)
        return {};
    // The length word of the first block must fit the size before the rest
    // is worth deciphering.
    Des des(foldKeyBlock(keyText));
    std::string first(data.substr(0, kBlock));
    if (!des.decrypt(first.data(), kBlock) || !envelopeLength(first, data.size()))
        return {};
    std::string buffer(data);
    std::memcpy(buffer.data(), first.data(), kBlock);
    if (!des.decrypt(buffer.data() + kBlock, buffer.size() - kBlock))
        return {};
    return buffer;
}

std::string envelopeData(std::string_view plainBlocks) {
    const auto count = envelopeLength(plainBlocks, plainBlocks.size());
    return count ? std::string(plainBlocks.substr(4, *count)) : std::string();
}

std::string decipherEnvelope(std::string_view data, std::string_view keyText) {
    return envelopeData(decipherBlocks(data, keyText));
}

std::string digestHex(std::string_view data) {
    if (!gcryptReady())
        return {};
    constexpr unsigned kMd5Size = 16;
    unsigned char digest[kMd5Size];
    gcry_md_hash_buffer(GCRY_MD_MD5, digest, data.data(), data.size());
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * kMd5Size);
    for (const unsigned char byte : digest) {
        out.push_back(hex[byte >> 4]);
        out.push_back(hex[byte & 0x0F]);
    }
    return out;
}

bool fillRandom(std::span<char> bytes) {
    if (!gcryptReady())
        return false;
    gcry_randomize(bytes.data(), bytes.size(), GCRY_STRONG_RANDOM);
    return true;
}

} // namespace dlt
