#pragma once
// The text of a file as the spreadsheets of the day save "text": UTF-8 with or without a
// byte order mark, UTF-16 in either byte order ("Unicode text", with its byte order mark),
// or, where the bytes are not UTF-8, the Windows code page of Western Europe that a
// spreadsheet on Windows writes its "CSV" in.

#include <cstddef>
#include <string>
#include <utility>

namespace brackivo {

struct DecodedText {
  std::string utf8;      // without a byte order mark
  std::string encoding;  // "UTF-8", "UTF-16LE", "UTF-16BE" or "Windows-1252"
  std::string error;     // set (and utf8 empty) when the bytes are no text at all
};

DecodedText decode_text(const std::string& bytes);

// The code point at text[i] and its length in bytes; 0 bytes for a malformed sequence
// (overlong forms, surrogates and code points beyond Unicode included).
std::pair<char32_t, size_t> decode_utf8(const std::string& text, size_t i);

bool valid_utf8(const std::string& text);

}  // namespace brackivo
