#pragma once
// The printer port. One sheet is one print job: the program begins a job, sends bytes
// (code page 437, exactly as made) and ends the job; where the job goes is the printer's
// business.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brackivo {

class Printer {
 public:
  virtual ~Printer() = default;
  virtual void begin_job() = 0;
  // False when the printer refuses the bytes (not ready); the job is then failed and
  // further writes are refused too.
  virtual bool write(std::string_view bytes) = 0;
  // Delivers the job. False when the job failed at any point.
  virtual bool end_job() = 0;
  // Whether the last begun job has failed so far.
  virtual bool failed() const = 0;
  // Whether the last job failed because the user cancelled it while it was sent.
  virtual bool cancelled() const { return false; }
  // Called once in a job that has waited a tick with the printer taking nothing, so that
  // the program can say how to cancel it; nullptr for none.
  virtual void set_waiting_notice(std::function<void()> notice) { (void)notice; }
};

// A printer that keeps its jobs in memory: the default in tests.
class MemoryPrinter : public Printer {
 public:
  void begin_job() override {
    open_ = true;
    failed_ = false;
    current_.clear();
  }
  bool write(std::string_view bytes) override {
    if (failed_ || refuse_after_ >= 0) {
      size_t room = refuse_after_ < 0 ? bytes.size() : size_t(refuse_after_);
      if (failed_ || room < bytes.size()) {
        if (!failed_) {
          current_.append(bytes.substr(0, room));
          refuse_after_ = 0;
        }
        failed_ = true;
        return false;
      }
      refuse_after_ -= int(bytes.size());
    }
    current_.append(bytes);
    return true;
  }
  bool end_job() override {
    if (open_) jobs.push_back(current_);
    open_ = false;
    return !failed_;
  }
  bool failed() const override { return failed_; }
  // Test control: accept only this many more bytes, then refuse (-1 = never refuse).
  void refuse_after(int bytes) { refuse_after_ = bytes; }

  std::vector<std::string> jobs;  // delivered jobs, failed ones included (with what got through)

 private:
  std::string current_;
  bool open_ = false;
  bool failed_ = false;
  int refuse_after_ = -1;
};

}  // namespace brackivo
