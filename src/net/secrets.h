#pragma once
// The server's secrets: random values from the kernel, and what the pool keeps of them (a
// hash, never the secret itself).

#include <string>

namespace brackivo {

// 128 random bits as 32 lowercase hexadecimal digits.
std::string random_secret();
// The SHA-256 of the text as 64 lowercase hexadecimal digits.
std::string sha256_hex(const std::string& text);
// The SHA-256 of the text in base 64, as a Content-Security-Policy hash source takes it.
std::string sha256_base64(const std::string& text);
// HMAC-SHA-256 of the message under the key, as 64 hexadecimal digits.
std::string hmac_hex(const std::string& key, const std::string& message);
// Compares two texts in a time that does not depend on where they differ.
bool same_secret(const std::string& a, const std::string& b);

}  // namespace brackivo
