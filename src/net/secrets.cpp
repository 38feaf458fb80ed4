#include "net/secrets.h"

#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace brackivo {

namespace {

std::string hex(const unsigned char* bytes, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

std::array<unsigned char, 32> sha256(const std::string& text) {
  std::array<unsigned char, 32> digest{};
  if (gnutls_hash_fast(GNUTLS_DIG_SHA256, text.data(), text.size(), digest.data()) < 0)
    throw std::runtime_error("SHA-256 is not available");
  return digest;
}

}  // namespace

std::string random_secret() {
  unsigned char bytes[16];
  size_t have = 0;
  while (have < sizeof bytes) {
    ssize_t got = getrandom(bytes + have, sizeof bytes - have, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("the kernel gives no random bytes");
    }
    have += size_t(got);
  }
  return hex(bytes, sizeof bytes);
}

std::string sha256_hex(const std::string& text) {
  auto digest = sha256(text);
  return hex(digest.data(), digest.size());
}

std::string sha256_base64(const std::string& text) {
  auto digest = sha256(text);
  gnutls_datum_t in{digest.data(), unsigned(digest.size())};
  gnutls_datum_t out{nullptr, 0};
  if (gnutls_base64_encode2(&in, &out) < 0) throw std::runtime_error("base 64 failed");
  std::string encoded(reinterpret_cast<const char*>(out.data), out.size);
  gnutls_free(out.data);
  return encoded;
}

std::string hmac_hex(const std::string& key, const std::string& message) {
  std::array<unsigned char, 32> digest{};
  if (gnutls_hmac_fast(GNUTLS_MAC_SHA256, key.data(), key.size(), message.data(), message.size(),
                       digest.data()) < 0)
    throw std::runtime_error("HMAC-SHA-256 is not available");
  return hex(digest.data(), digest.size());
}

bool same_secret(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char differ = 0;
  for (size_t i = 0; i < a.size(); ++i)
    differ |= static_cast<unsigned char>(a[i] ^ b[i]);
  return differ == 0;
}

}  // namespace brackivo
