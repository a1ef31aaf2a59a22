#pragma once
// A recorder of the page's controls that the code under test reaches in the page's terms: the
// calls go through the program's own PageControlView, so tests see the control names the window
// would get.

#include "page/page_control_view.h"

namespace kestrova::test {

template <class Controls>
class MappedView final : public Controls, public PageControlView {
public:
    MappedView() : Controls(), PageControlView(static_cast<Controls&>(*this)) {}
    MappedView(const MappedView&) = delete;
    MappedView& operator=(const MappedView&) = delete;
};

} // namespace kestrova::test
