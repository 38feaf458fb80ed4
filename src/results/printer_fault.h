#pragma once
// The message box that ends a sheet the printer did not take.

namespace brackivo {

void report_printer_not_ready();

class PrintJob;
// Ends the sheet's job; a printer that did not take it (the job failed, or the screen copy
// set printer to -1) is reported over the screen.
void finish_sheet(PrintJob& job, int printer);

}  // namespace brackivo
