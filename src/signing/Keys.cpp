#include "signing/Keys.h"

#include "base/RegularFile.h"
#include "base/SafeFileWriter.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace nkp::signing {
namespace {

constexpr std::string_view kPublicHeader = "НКП-3 открытый ключ: ";
constexpr std::string_view kFormatVersion = "1";
constexpr std::string_view kSignerLabel = "подписал: ";
constexpr std::string_view kFingerprintLabel = "ключ: ";
constexpr std::string_view kKeyLabel = "открытый ключ: ";

// A PEM key is a few hundred bytes; anything much larger is not one.
constexpr std::size_t kKeyFileLimit = 16 * 1024;

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;

std::shared_ptr<EVP_PKEY> own(EVP_PKEY* key)
{
    return std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free);
}

std::string hexOf(const unsigned char* bytes, std::size_t size, const char* digits)
{
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// Does not hand the passphrase to OpenSSL's terminal prompt: a missing one
// makes the reading fail instead.
int passphraseCallback(char* buffer, int size, int, void* user)
{
    const auto* passphrase = static_cast<const std::string*>(user);
    if (passphrase->empty() || passphrase->size() > static_cast<std::size_t>(size))
        return -1;
    std::memcpy(buffer, passphrase->data(), passphrase->size());
    return static_cast<int>(passphrase->size());
}

}  // namespace

std::string base64(std::span<const std::uint8_t> bytes)
{
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(
        reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::string sha256Hex(std::span<const std::uint8_t> bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    return hexOf(digest, size, "0123456789abcdef");
}

std::string fingerprint(const RawPublicKey& key)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(key.data(), key.size(), digest, &size, EVP_sha256(), nullptr);
    const std::string hex = hexOf(digest, size, "0123456789ABCDEF");
    std::string text;
    for (std::size_t i = 0; i < hex.size(); i += 4)
        text += (i ? " " : "") + hex.substr(i, 4);
    return text;
}

bool isValidLabel(std::string_view text)
{
    if (text.empty() || text.size() > 200)
        return false;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size() || c < 0x20 || c == 0x7F || c == 0xC0 || c == 0xC1
            || c > 0xF4)
            return false;
        std::uint32_t code = length == 1 ? c : c & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and C1 controls are not text.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || (code >= 0x80 && code < 0xA0))
            return false;
        i += length;
    }
    return true;
}

std::string publicKeyText(const PublicKey& key)
{
    std::string text = std::string(kPublicHeader) + std::string(kFormatVersion) + "\n";
    text += std::string(kSignerLabel) + key.signer + "\n";
    text += std::string(kFingerprintLabel) + key.fingerprint() + "\n";
    text += std::string(kKeyLabel) + base64(key.raw) + "\n";
    return text;
}

std::optional<PublicKey> parsePublicKey(std::string_view text)
{
    // Line by line, each with its label, in this order and nothing else.
    auto take = [&text](std::string_view label) -> std::optional<std::string_view> {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos || text.substr(0, label.size()) != label)
            return std::nullopt;
        const std::string_view value = text.substr(label.size(), end - label.size());
        text.remove_prefix(end + 1);
        return value;
    };
    if (take(kPublicHeader) != kFormatVersion)
        return std::nullopt;
    const auto signer = take(kSignerLabel);
    const auto print = take(kFingerprintLabel);
    const auto key = take(kKeyLabel);
    if (!signer || !print || !key || !text.empty() || !isValidLabel(*signer) || key->size() != 44)
        return std::nullopt;
    unsigned char decoded[33];
    if (EVP_DecodeBlock(decoded, reinterpret_cast<const unsigned char*>(key->data()), 44) != 33)
        return std::nullopt;
    PublicKey result {std::string(*signer), {}};
    std::memcpy(result.raw.data(), decoded, 32);
    // The one canonical spelling of the key, and a fingerprint that is its own.
    if (base64(result.raw) != *key || result.fingerprint() != *print)
        return std::nullopt;
    return result;
}

Result<std::vector<std::uint8_t>> readSmallFile(const std::string& path, std::size_t limit)
{
    const nkp::Result<int> opened = fileio::openRegularFile(path);
    if (!opened)
        return opened.failure();
    const int fd = *opened;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return Failure {path, std::strerror(err)};
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (bytes.size() > limit) {
            ::close(fd);
            return Failure {path, "the file is too large"};
        }
    }
    ::close(fd);
    return bytes;
}

Result<PublicKey> readPublicKey(const std::string& path)
{
    auto bytes = readSmallFile(path, kKeyFileLimit);
    if (!bytes)
        return bytes.failure();
    auto key = parsePublicKey({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    if (!key)
        return Failure {path, "not a public key file"};
    return std::move(*key);
}

std::optional<PrivateKey> PrivateKey::generate()
{
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!key)
        return std::nullopt;
    return PrivateKey(own(key));
}

std::optional<std::string> PrivateKey::pem(const std::string& passphrase) const
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio)
        return std::nullopt;
    const bool ok = passphrase.empty()
        ? PEM_write_bio_PrivateKey(bio.get(), key_.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1
        : PEM_write_bio_PrivateKey(bio.get(), key_.get(), EVP_aes_256_cbc(),
              reinterpret_cast<const unsigned char*>(passphrase.data()), static_cast<int>(passphrase.size()),
              nullptr, nullptr)
            == 1;
    if (!ok)
        return std::nullopt;
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

RawPublicKey PrivateKey::publicKey() const
{
    RawPublicKey raw {};
    std::size_t size = raw.size();
    EVP_PKEY_get_raw_public_key(key_.get(), raw.data(), &size);
    return raw;
}

std::vector<std::uint8_t> PrivateKey::sign(std::string_view message) const
{
    std::vector<std::uint8_t> signature(64);
    std::size_t size = signature.size();
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool ok = context && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_.get()) == 1
        && EVP_DigestSign(context, signature.data(), &size,
               reinterpret_cast<const unsigned char*>(message.data()), message.size())
            == 1;
    EVP_MD_CTX_free(context);
    if (!ok)
        signature.clear();
    return signature;
}

std::string publicKeyPath(const std::string& keyPath)
{
    const std::string_view suffix = ".key";
    if (keyPath.size() > suffix.size() && keyPath.ends_with(suffix))
        return keyPath.substr(0, keyPath.size() - suffix.size()) + ".pub";
    return keyPath + ".pub";
}

Result<PublicKey> writeNewKey(
    const std::string& keyPath, const std::string& signer, const std::string& passphrase)
{
    if (!isValidLabel(signer))
        return failed("the signer must be 1 to 200 bytes of UTF-8 text without control characters");
    const std::string pubPath = publicKeyPath(keyPath);
    for (const std::string& path : {keyPath, pubPath}) {
        struct stat st { };
        if (::lstat(path.c_str(), &st) == 0)
            return Failure {path, "the file exists; a key is never replaced"};
    }
    const std::optional<PrivateKey> key = PrivateKey::generate();
    const std::optional<std::string> pem = key ? key->pem(passphrase) : std::nullopt;
    if (!pem)
        return Failure {keyPath, "cannot make the key"};
    fileio::ReplacementFile file;
    file.setMode(0600);
    if (const Done written = fileio::writeThrough(file, keyPath, *pem); !written)
        return written.failure();
    PublicKey publicKey {signer, key->publicKey()};
    if (const Done written = fileio::writeFileAtomically(pubPath, publicKeyText(publicKey)); !written)
        return written.failure();
    return publicKey;
}

bool keyNeedsPassphrase(const std::string& keyPath)
{
    const auto bytes = readSmallFile(keyPath, kKeyFileLimit);
    return bytes
        && std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())
               .starts_with("-----BEGIN ENCRYPTED PRIVATE KEY-----");
}

Result<PrivateKey> readPrivateKey(const std::string& keyPath, const std::string& passphrase)
{
    auto bytes = readSmallFile(keyPath, kKeyFileLimit);
    if (!bytes)
        return bytes.failure();
    BioPtr bio(BIO_new_mem_buf(bytes->data(), static_cast<int>(bytes->size())));
    std::string given = passphrase;
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, passphraseCallback, &given) : nullptr;
    ERR_clear_error();
    if (!key) {
        if (keyNeedsPassphrase(keyPath))
            return Failure {keyPath,
                passphrase.empty() ? "the key is protected by a passphrase and none was given"
                                   : "wrong passphrase"};
        return Failure {keyPath, "not a private key file"};
    }
    auto owned = own(key);
    if (EVP_PKEY_get_id(key) != EVP_PKEY_ED25519)
        return Failure {keyPath, "not an Ed25519 key"};
    return PrivateKey(owned);
}

Result<Signer> readSigner(const std::string& keyPath, const std::string& passphrase)
{
    auto key = readPrivateKey(keyPath, passphrase);
    if (!key)
        return key.failure();
    const std::string pubPath = publicKeyPath(keyPath);
    auto publicKey = readPublicKey(pubPath);
    if (!publicKey)
        return publicKey.failure();
    if (publicKey->raw != key->publicKey())
        return Failure {pubPath, "the public key does not belong to " + keyPath};
    return Signer {std::move(*key), std::move(*publicKey)};
}

}  // namespace nkp::signing
