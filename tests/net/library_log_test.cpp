// The HTTP library's messages in the server's log: one tidy line each, no secret, and a flood
// written as a few lines and a count.
#include "net/library_log.h"

#include <gtest/gtest.h>

namespace brackivo {
namespace {

TEST(LibraryLog, AMessageIsOneTidyLineWithoutSecrets) {
  struct Case {
    std::string message, line;
  };
  const Case cases[] = {
      {"Server reached connection limit. Closing inbound connection.\n",
       "Server reached connection limit. Closing inbound connection."},
      {"  Error\r\n\tin   two\nlines  ", "Error in two lines"},
      {"Failed on /p/5ff5587e8a32d086fd2b12064e7a59ff now", "Failed on /p/... now"},
      {"join code 5FF5587E8A32D086 and deadbeef", "join code ... and deadbeef"},
      {"bad byte \xff\x01 here", "bad byte \\xff here"},
      {"\n\n", ""},
      {std::string(500, 'x'), std::string(200, 'x')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tidy_library_message(c.message), c.line) << c.message;
}

TEST(LibraryLog, AFloodIsAFewLinesAndACountOnceItsWindowIsOver) {
  LibraryLog log(3, 10);
  const std::string prefix = "brackivo serve: libmicrohttpd: ";
  std::vector<std::string> written;
  auto take = [&](const std::string& message, std::time_t at) {
    for (const std::string& line : log.take(message, at))
      written.push_back(line);
  };
  for (int i = 0; i < 1000; ++i)
    take("Server reached connection limit.\n", 100 + i % 5);
  take("Socket error one", 101);
  take("Socket error two", 102);
  take("Socket error three", 103);
  EXPECT_EQ(written,
            (std::vector<std::string>{prefix + "Server reached connection limit.",
                                      prefix + "Socket error one", prefix + "Socket error two"}));
  EXPECT_TRUE(log.flush(109).empty());
  EXPECT_EQ(log.flush(110),
            std::vector<std::string>{prefix + "1000 more messages in 10 s left out"});
  EXPECT_TRUE(log.flush(200).empty());
  // A new window writes the message again, and the count of a window not over comes at the end.
  take("Server reached connection limit.\n", 300);
  take("Server reached connection limit.\n", 301);
  EXPECT_EQ(written.back(), prefix + "Server reached connection limit.");
  EXPECT_EQ(log.finish(), std::vector<std::string>{prefix + "1 more message in 10 s left out"});
  EXPECT_TRUE(log.finish().empty());
}

}  // namespace
}  // namespace brackivo
