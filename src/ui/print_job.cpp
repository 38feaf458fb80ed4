#include "ui/print_job.h"

#include "platform/machine.h"

namespace brackivo {

PrintJob::PrintJob() : outermost_(pc().memory.print_job_depth == 0) {
  ++pc().memory.print_job_depth;
  if (outermost_) pc().printer().begin_job();
}

PrintJob::~PrintJob() {
  finish();
}

bool PrintJob::finish() {
  if (finished_) return !pc().printer().failed();
  finished_ = true;
  --pc().memory.print_job_depth;
  if (outermost_) return pc().printer().end_job();
  return !pc().printer().failed();
}

}  // namespace brackivo
