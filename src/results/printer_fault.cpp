#include "results/printer_fault.h"

#include "ui/message_box.h"
#include "ui/print_job.h"

namespace brackivo {

void report_printer_not_ready() {
  message_box3("    Printer Not Ready", "  The Sheet Was Not Sent", " Check The Printer Setting");
}

void finish_sheet(PrintJob& job, int printer) {
  if (!job.finish() || printer != 1) report_printer_not_ready();
}

}  // namespace brackivo
