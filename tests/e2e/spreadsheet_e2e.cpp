// The CSV files the program writes for a spreadsheet, opened in a real one: the template and
// the players' export of a pool with accented names, read by LibreOffice Calc (headless,
// leaving the encoding to it) and saved again, give back every cell as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/pty_harness.h"
#include "e2e/stress_menus.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::vector<std::string>>;

// RFC 4180 records (CR LF or LF), a leading byte order mark aside; trailing empty cells of a
// row left out, as a spreadsheet saves them or not.
Rows cells_of(std::string text) {
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  Rows rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        rows.back().back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        rows.back().back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\n') {
      rows.emplace_back(1);
    } else if (c != '\r') {
      rows.back().back() += c;
    }
  }
  for (auto& row : rows)
    while (!row.empty() && row.back().empty())
      row.pop_back();
  while (!rows.empty() && rows.back().empty())
    rows.pop_back();
  return rows;
}

std::string in_pool(const fs::path& pool, const std::string& command) {
  PlainRun run = run_shell("cd '" + pool.string() + "' && '" BRACKIVO_BINARY "' " + command);
  EXPECT_EQ(run.status, 0) << command;
  return run.output;
}

TEST(Spreadsheet, LibreOfficeOpensTheTemplateAndTheExportWithTheirAccentsAsWritten) {
  if (run_shell("command -v soffice").output.empty())
    GTEST_SKIP() << "LibreOffice Calc is not installed (tools/install-deps.sh test installs "
                    "libreoffice-calc-nogui)";
  const fs::path pool = fresh_pool("spreadsheet");
  // The 2025 field with two teams of the pool's own that have accents.
  std::string field = file_bytes(BRACKIVO_SOURCE_DIR "/tests/fixtures/field_2025.csv");
  field.replace(field.find("Omaha"), 5,
                "Montr\xC3\xA9"
                "al");
  field.replace(field.find("Troy"), 4, "Zo\xC3\xAB Tech");
  put_file(pool / "field.csv", field);
  in_pool(pool, "field import field.csv 2>/dev/null");
  const std::string form = in_pool(pool, "template");
  ASSERT_EQ(form.rfind("\xEF\xBB\xBFName,", 0), 0u) << form.substr(0, 20);
  ASSERT_NE(form.find("Montr\xC3\xA9"
                      "al"),
            std::string::npos);
  // Two players with accented names, picking the upper team of each first-round game.
  Rows template_rows = cells_of(form);
  std::string filled = form;
  for (const char* name : {"Jos\xC3\xA9", "Ren\xC3\xA9\x65 M\xC3\xBCller"}) {
    filled += name;
    for (size_t c = 1; c < template_rows[1].size(); ++c) {
      const std::string& hint = template_rows[1][c];
      const size_t v = hint.find(" v ");
      const bool first_round = template_rows[0][c].find(" R1 ") != std::string::npos;
      filled += "," + (first_round && v != std::string::npos ? hint.substr(0, v) : std::string());
    }
    filled += "\r\n";
  }
  put_file(pool / "picks.csv", filled);
  in_pool(pool, "import picks.csv 2>/dev/null");
  put_file(pool / "template.csv", form);
  put_file(pool / "export.csv", in_pool(pool, "export --csv"));

  // Calc opens each file with the encoding left to it (the filter's character set 0: the
  // system's, here UTF-8 as on any desktop of today, whatever locale the tests run in) and
  // saves it again as UTF-8.
  const std::string command =
      "cd '" + pool.string() + "' && HOME='" + pool.string() +
      "' LC_ALL=C.UTF-8 timeout 180 soffice --headless -env:UserInstallation=file://" +
      pool.string() +
      "/calc-profile --infilter=CSV:44,34,0 --convert-to "
      "'csv:Text - txt - csv (StarCalc):44,34,76' --outdir saved template.csv export.csv "
      ">/dev/null 2>&1";
  ASSERT_EQ(run_shell(command).status, 0) << command;
  for (const char* name : {"template.csv", "export.csv"}) {
    const Rows written = cells_of(file_bytes(pool / name));
    const Rows opened = cells_of(file_bytes(pool / "saved" / name));
    ASSERT_FALSE(opened.empty()) << name;
    EXPECT_EQ(opened[0][0], "Name") << name << ": the first cell as Calc read it";
    EXPECT_EQ(opened, written) << name;
  }
  EXPECT_NE(file_bytes(pool / "saved" / "export.csv").find("Ren\xC3\xA9\x65 M\xC3\xBCller"),
            std::string::npos);
}

}  // namespace
}  // namespace brackivo::e2e
