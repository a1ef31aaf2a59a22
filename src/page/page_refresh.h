#pragma once
// What RefreshView puts into the page's controls for a record, as data: the options to select,
// the slider values, the texts and the colour swatches. The window applies it all without
// notifications; the button labels come from buttonLabel (button_functions.h) and the sections
// from lightingSections and modeVisibility (page_sections.h).

#include <string>
#include <utility>
#include <vector>

#include "common/text_lookup.h"
#include "page/page_edits.h"
#include "page/page_values.h"
#include "protocol/profile_config.h"

namespace kestrova {

struct ControlColour {
    std::string name;
    Argb colour = kOpaqueBlack;

    friend bool operator==(const ControlColour&, const ControlColour&) = default;
};

struct PageRefresh {
    // Option controls to select; a value outside its group selects nothing there.
    std::vector<std::string> options;
    std::vector<ControlValue> sliders;
    // The lighting-mode combo's item.
    ControlValue combo;
    std::vector<ControlText> texts;
    std::vector<ControlColour> backgrounds;
    // Check boxes to tick (true) or clear.
    std::vector<std::pair<std::string, bool>> checks;
};

PageRefresh pageRefresh(const ProfileConfig& record, TextLookup& texts);

} // namespace kestrova
