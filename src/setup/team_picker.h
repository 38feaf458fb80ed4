#pragma once
#include <string>

#include "core/tournament.h"
#include "ui/colour_scheme.h"

namespace brackivo {
// Fills one region's 16 places of the field from the catalogue; returns on Esc at a place.
void team_picker(const TeamCatalogue& catalogue, FieldList& field, const std::string& region,
                 ColourScheme& colours);
}  // namespace brackivo
