#include "sheets/text_encoding.h"

#include <gtest/gtest.h>

namespace brackivo {
namespace {

TEST(TextEncoding, ReadsTheEncodingsSpreadsheetsSaveTextIn) {
  struct Case {
    const char* what;
    std::string bytes, utf8, encoding;
  } cases[] = {
      {"ASCII", "Name,x\r\n", "Name,x\r\n", "UTF-8"},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBFRen\xC3\xA9", "Ren\xC3\xA9", "UTF-8"},
      {"UTF-16LE with a mark", std::string("\xFF\xFEN\0\xE9\0", 6), "N\xC3\xA9", "UTF-16LE"},
      {"UTF-16BE with a mark", std::string("\xFE\xFF\0N\0\xE9", 6), "N\xC3\xA9", "UTF-16BE"},
      {"UTF-16LE without a mark", std::string("N\0a\0", 4), "Na", "UTF-16LE"},
      {"UTF-16BE without a mark", std::string("\0N\0a", 4), "Na", "UTF-16BE"},
      {"a surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80",
       "UTF-16LE"},
      {"a lone surrogate", std::string("\xFF\xFE\x3D\xD8x\0", 6), "\xEF\xBF\xBDx", "UTF-16LE"},
      {"an odd last byte", std::string("\xFF\xFEx\0y", 5), "x\xEF\xBF\xBD", "UTF-16LE"},
      {"Windows-1252",
       "O\x92"
       "Brien \xE9\x80",
       "O\xE2\x80\x99"
       "Brien \xC3\xA9\xE2\x82\xAC",
       "Windows-1252"},
      {"a byte Windows-1252 leaves out", "a\x81", "a\xC2\x81", "Windows-1252"},
      {"bad UTF-8 after a UTF-8 mark",
       "\xEF\xBB\xBF"
       "a\xE9",
       "a\xE9", "UTF-8"},
  };
  for (const Case& c : cases) {
    DecodedText text = decode_text(c.bytes);
    EXPECT_EQ(text.error, "") << c.what;
    EXPECT_EQ(text.utf8, c.utf8) << c.what;
    EXPECT_EQ(text.encoding, c.encoding) << c.what;
  }
  EXPECT_NE(decode_text(std::string("\x7F"
                                    "ELF\0\0",
                                    6))
                .error,
            "");
}

}  // namespace
}  // namespace brackivo
