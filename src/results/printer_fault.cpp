#include "results/printer_fault.h"

#include <optional>

#include "platform/machine.h"
#include "ui/message_box.h"
#include "ui/print_job.h"
#include "ui/text_screen.h"
#include "ui/window_manager.h"

namespace brackivo {

namespace {

// The top rows of the screen, where the player sheet's own notice stands too.
constexpr Rect kNoticeWindow{1, 25, 3, 55};
constexpr Attribute kNoticeFrame = on(Colour::kWhite, Colour::kCyan);
constexpr Attribute kNoticeText = on(Colour::kBlue, Colour::kCyan);

// While a sheet's job waits on a printer that takes nothing, a notice over the top rows
// says how to cancel it; it goes when the job ends, however it ends.
class WaitingNotice {
 public:
  WaitingNotice() {
    pc().printer().set_waiting_notice([this] {
      window_.emplace(kNoticeWindow, kNoticeFrame);
      paint_rect(kNoticeWindow, kNoticeText);
      locate(2, 28);
      print_at_cursor("< Printing: Esc Cancels >", kNoticeText);
    });
  }
  ~WaitingNotice() {
    pc().printer().set_waiting_notice(nullptr);
    // Closed even when an exception ends the job: the notice belongs to the job only.
    if (window_) window_->close();
  }
  WaitingNotice(const WaitingNotice&) = delete;
  WaitingNotice& operator=(const WaitingNotice&) = delete;

 private:
  std::optional<ScopedWindow> window_;
};

}  // namespace

void report_printer_not_ready() {
  message_box3("    Printer Not Ready", "  The Sheet Was Not Sent", " Check The Printer Setting");
}

void finish_sheet(PrintJob& job, int printer) {
  bool sent;
  {
    WaitingNotice notice;
    sent = job.finish();
  }
  if (pc().printer().cancelled())
    message_box3("    Printing Cancelled", "  The Sheet Was Not Sent", "");
  else if (!sent || printer != 1)
    report_printer_not_ready();
}

}  // namespace brackivo
