#pragma once
#include <string>

#include "core/colour_scheme.h"
#include "core/tournament.h"

namespace brackivo {
// Fills one region's 16 places of the field from the catalogue; returns on Esc at a place.
void team_picker(const TeamCatalogue& catalogue, FieldList& field, const std::string& region,
                 ColourScheme& colours);
}  // namespace brackivo
