#pragma once
// One visitor of a variant from a lambda per alternative: std::visit(Overloaded{...}, value).

namespace kestrova {

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

} // namespace kestrova
