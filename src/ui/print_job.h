#pragma once
// One sheet is one print job, however often the program opens and closes the printer
// channel while it makes it. A PrintJob begins a job on pc().printer() unless an outer
// PrintJob is already making one, and the outermost one ends it.

namespace brackivo {

class PrintJob {
 public:
  PrintJob();
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Ends the job when this is the outermost one. Returns whether everything written so far
  // got through (and, for the outermost one, whether the job was delivered).
  bool finish();
  bool outermost() const { return outermost_; }

 private:
  bool outermost_ = false;
  bool finished_ = false;
};

}  // namespace brackivo
