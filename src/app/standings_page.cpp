#include "app/standings_page.h"

namespace brackivo {

std::string render_standings_page(const PoolOutlook&, const BracketSlots&,
                                  const std::vector<PlayerRecord>&, const std::string&) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Pool standings</title>"
         "</head><body></body></html>\n";
}

}  // namespace brackivo
