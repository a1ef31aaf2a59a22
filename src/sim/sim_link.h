#pragma once
// The ways the virtual mouse meets the computer. A receiver link also names which of the
// plugged-in receivers it is.

#include "common/link.h"

namespace kestrova {

struct SimLink {
    Link kind = Link::Cable;
    int receiver = -1; // receiver id for receiver links, else -1

    friend bool operator==(const SimLink&, const SimLink&) = default;
};

} // namespace kestrova
