#pragma once
// Runs a dialog for one question: created on owner, centred on it unless placed by its caller,
// and shown modal. A dialog whose skin cannot be loaded is reported on stderr and to the user,
// and gives 0, the result of a cancel.

#include "ui/window_impl_base.h"

namespace kestrova::ui {

enum class Placement { CentredOnOwner, AsPlaced };

int runModal(WindowImplBase& dialog, WindowImplBase& owner, WindowStyle style = WindowStyle::Tool,
             Placement placement = Placement::CentredOnOwner);

} // namespace kestrova::ui
