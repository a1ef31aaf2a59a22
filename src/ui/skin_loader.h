#pragma once
// Builds widgets from the skin folder's Designer files at run time. Our own widget classes
// (skin_properties.h) come from here; everything else is Qt's.

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "ui/skin_cache.h"
#include "ui/skin_parts.h"
#include "ui/ui_status.h"

namespace kestrova::ui {

struct LoadedSkin {
    std::unique_ptr<QWidget> root; // null exactly when status is a failure
    UiStatus status;
    // The parts left out of root, for buildPart().
    LaterParts later = {};
};

// A part built into its window; widget is null exactly when status is a failure.
struct BuiltPart {
    QWidget* widget = nullptr; // owned by its parent in the window
    UiStatus status;
};

// UI thread only (it creates widgets).
class SkinLoader {
public:
    explicit SkinLoader(QString skinFolder);
    ~SkinLoader();
    SkinLoader(const SkinLoader&) = delete;
    SkinLoader& operator=(const SkinLoader&) = delete;

    const QString& skinFolder() const { return folder_; }
    // From now on a skin is checked once and kept, reduced, in folder (SkinCache) for the runs
    // that follow, instead of being checked at every load.
    void useCache(std::filesystem::path folder);
    // path relative to the skin folder ("main.xml", "MS/MS_5/ms_5_menu.xml") or absolute.
    QString absolutePath(const QString& path) const;

    // With a parent, the widgets are built inside it and take its style once; a tree built
    // alone and moved into a styled window afterwards is styled all over again.
    LoadedSkin load(const QString& path, QWidget* parent = nullptr);
    // The same without the hidden widgets named in later (skin_parts.h), which come back in
    // LoadedSkin::later.
    LoadedSkin load(const QString& path, QWidget* parent, const QStringList& later);
    // Builds part inside window (the root of the form it was taken from, or a widget around it)
    // in the place its stand-in held, hidden as the skin has it.
    BuiltPart buildPart(const SkinPart& part, QWidget& window);
    // For templates built many times (list rows): the file is read once and kept.
    LoadedSkin loadTemplate(const QString& path);

private:
    class Builder;
    // The form to build from the bytes of the skin file at path: the bytes themselves once
    // they pass the check, or with a cache the form kept for them; nothing when the check
    // fails, and problem says why.
    std::optional<QByteArray> checkedForm(const QString& path, const QByteArray& bytes, QString& problem);
    // form has passed the check.
    LoadedSkin build(const QByteArray& form, const QString& path, QWidget* parent = nullptr,
                     const QStringList& skipped = {});

    QString folder_;
    std::unique_ptr<Builder> builder_; // made on first use: it scans for plugins
    std::optional<SkinCache> cache_;
    std::map<QString, QByteArray> templates_; // checked forms
};

// Widgets handed to a Qt parent, which owns them from then on.
template <class W, class... Args>
W* makeChildWidget(QWidget* parent, Args&&... args)
{
    auto widget = std::make_unique<W>(std::forward<Args>(args)...);
    widget->setParent(parent);
    return widget.release();
}

} // namespace kestrova::ui
