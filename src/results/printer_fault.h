#pragma once
// The message box that ends a sheet the printer did not take.

namespace brackivo {

void report_printer_not_ready();

}  // namespace brackivo
