#pragma once
// One visitor of a variant from a lambda per alternative: std::visit(Overloaded{...}, value).

namespace kestrova {

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Spelled out for the compilers that do not deduce an aggregate's arguments (clang before 17).
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace kestrova
