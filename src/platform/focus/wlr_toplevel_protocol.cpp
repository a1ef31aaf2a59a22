// The foreign-toplevel protocol's interface tables, as wayland-scanner wrote them, compiled as
// C++: the client header first, so that the tables keep the external linkage they have in C.
// (Its hidden visibility then comes after the first declaration, which GCC notes and ignores.)
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#include "wlr-foreign-toplevel-management-unstable-v1-protocol.c"
#pragma GCC diagnostic pop
