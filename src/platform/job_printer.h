#pragma once
// The printer of the real program: each job is kept whole in memory while the program
// makes it and delivered at its end, byte for byte, to the destination named by the
// environment variable BRACKIVO_PRINTER:
//   unset or empty   appended to LPT1.PRN in the pool folder
//   "|command"       the command run once per job through /bin/sh -c, the job on its
//                    standard input (its own output is discarded)
//   anything else    a file or device the job is appended to (a relative name is taken in
//                    the pool folder, where the command runs too)
// A job that fails delivers nothing: a file gets the whole job or none of it, and a
// command that cannot start or exits non-zero fails the job.
// Nothing blocks the program: the file or device is opened and written without blocking
// (a FIFO that nobody reads fails the job at once), and while a job cannot go on (a device
// that takes nothing, a command that reads nothing or never ends) the machine keeps
// waiting tick by tick, so that Esc cancels the job (a command is ended) and a quit signal
// ends the program as anywhere else.

#include <memory>
#include <string>

#include "platform/printer.h"

namespace brackivo {

inline constexpr const char* kPrinterVariable = "BRACKIVO_PRINTER";
inline constexpr const char* kDefaultPrinterFile = "LPT1.PRN";

class JobPrinter : public Printer {
 public:
  // destination as BRACKIVO_PRINTER holds it ("" for the default file).
  explicit JobPrinter(std::string destination);
  ~JobPrinter() override;

  void begin_job() override;
  bool write(std::string_view bytes) override;
  bool end_job() override;
  bool failed() const override { return failed_; }
  bool cancelled() const override { return cancelled_; }
  void set_waiting_notice(std::function<void()> notice) override {
    waiting_notice_ = std::move(notice);
  }

  // Why the last job failed, for a message; "" when it did not.
  const std::string& fault() const { return fault_; }
  bool is_command() const { return !command_.empty(); }
  const std::string& target() const { return is_command() ? command_ : path_; }

 private:
  class PrinterCommand;
  enum class Sent { kAll, kCancelled, kError };

  bool deliver_to_file();
  bool deliver_to_command();
  // The whole job to fd, waiting while it takes nothing; kError with errno set.
  Sent send_all(int fd);
  // Waits for fd to be ready for events (fd -1: only for time to pass); false when the
  // user cancelled the job (it is then failed).
  bool wait_for_job(int fd, short events);
  void fail(std::string why);

  std::string path_;     // the file or device, when not a command
  std::string command_;  // the command line, when a pipe
  std::string job_;
  int fd_ = -1;  // the file opened at begin_job
  bool open_ = false;
  bool failed_ = false;
  bool cancelled_ = false;
  bool noticed_ = false;  // the waiting notice has been given in this job
  std::function<void()> waiting_notice_;
  std::string fault_;
};

// The printer that BRACKIVO_PRINTER names.
std::unique_ptr<Printer> make_job_printer_from_environment();

}  // namespace brackivo
