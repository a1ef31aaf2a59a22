#pragma once
// Parts of a skin that start hidden, left out when the window is built (so that it is built,
// styled and laid out without them) and built into their place when first needed. Only a widget
// that the skin itself hides is left out: a skin that shows it from the start has it built with
// the rest. Until then an empty widget of its class and name holds its place in its layout,
// hidden as the skin has it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kestrova::ui {

struct SkinPart {
    QString name;         // the widget left out
    QStringList controls; // every named widget of the part, itself first
    QByteArray form;      // a Designer form whose root is the widget
};

class LaterParts {
public:
    LaterParts() = default;
    // Those of names that skin hides. A quick look at the bytes, not a parse: the window is
    // waiting.
    LaterParts(QByteArray skin, const QStringList& names);

    // The parts not built yet.
    const QStringList& names() const { return names_; }
    bool contains(const QString& name) const { return names_.contains(name); }
    // Whether the skin has a widget of that name, built or left for later.
    bool inSkin(const QString& name) const;
    // The part's own form, read from the skin now; it and the parts inside it are no longer left
    // for later. Nothing when name is not left for later or the skin cannot be read.
    std::optional<SkinPart> take(const QString& name);

private:
    QByteArray skin_;
    QStringList names_;
};

// The form of skin's widget name; nothing when the skin cannot be read or has no such widget.
std::optional<SkinPart> readSkinPart(const QByteArray& skin, const QString& name);

} // namespace kestrova::ui
