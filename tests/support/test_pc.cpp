#include "support/test_pc.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

namespace brackivo::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::random_device rd;
  for (int attempt = 0;; ++attempt) {
    path_ = fs::temp_directory_path() /
            ("brackivo-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::error_code ec;
    if (fs::create_directory(path_, ec)) break;
    if (attempt > 100) throw std::runtime_error("cannot create a temporary folder");
  }
  files_.pool_folder = path_.string();
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

FaultHookGuard::FaultHookGuard(FileFaultHook hook)
    : previous_(std::exchange(file_layer().fault_hook, std::move(hook))) {}

FaultHookGuard::~FaultHookGuard() {
  file_layer().fault_hook = std::move(previous_);
}

std::string read_file_bytes(const fs::path& path) {
  std::ifstream in(pool_path(path.string()), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_file_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(pool_path(path.string()), std::ios::binary | std::ios::trunc);
  out << bytes;
}

PcTest::PcTest() {
  machine_ = std::make_unique<Machine>(console_);
  machine_->video.set_rows(50);
  scope_ = std::make_unique<MachineScope>(*machine_);
}

PcTest::~PcTest() = default;

std::string PcTest::text_at(int row, int col, int len) const {
  std::string s;
  for (int c = col; c < col + len && c <= kColumns; ++c)
    s += char(cell_char(machine_->video.at(row, c)));
  return s;
}

int PcTest::attr_at(int row, int col) const {
  return cell_attr(machine_->video.at(row, col));
}
char PcTest::char_at(int row, int col) const {
  return char(cell_char(machine_->video.at(row, col)));
}

std::string PcTest::screen_text() const {
  std::string out;
  for (int r = 1; r <= machine_->video.rows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      unsigned char ch = cell_char(machine_->video.at(r, c));
      out += (ch < 32 || ch == 127) ? '.' : char(ch);
    }
    out += '\n';
  }
  return out;
}

std::string PcTest::screen_attrs() const {
  std::string out;
  char buf[4];
  for (int r = 1; r <= machine_->video.rows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      std::snprintf(buf, sizeof buf, "%02X", cell_attr(machine_->video.at(r, c)));
      out += buf;
    }
    out += '\n';
  }
  return out;
}

bool PcTest::screen_contains(const std::string& text) const {
  return screen_text().find(text) != std::string::npos;
}

}  // namespace brackivo::testing
