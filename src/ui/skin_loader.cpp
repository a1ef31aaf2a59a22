#include "ui/skin_loader.h"

#include <QBuffer>
#include <QLayout>
#include <QSet>
#include <QCoreApplication>
#include <QDir>
#include <QUiLoader>

#include "ui/battery_plot_widget.h"
#include "ui/color_palette_widget.h"
#include "ui/font_sparing_combo_box.h"
#include "ui/mouse_view_widget.h"
#include "ui/progress_ring_widget.h"
#include "ui/skin_check.h"
#include "ui/skin_properties.h"
#include "ui/skin_file.h"

namespace kestrova::ui {

class SkinLoader::Builder : public QUiLoader {
public:
    explicit Builder(const QString& folder) : folder_(folder)
    {
        setWorkingDirectory(QDir(folder));
        // A skin must not depend on whatever Designer plugins happen to be installed.
        clearPluginPaths();
    }

    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override
    {
        QWidget* widget = createNamed(className, parent, name);
        if (widget && skipped.contains(name))
            placeholders_.insert(widget);
        return widget;
    }

    // A widget left out gets no layout, and so nothing of what its layout holds.
    QLayout* createLayout(const QString& className, QObject* parent, const QString& name) override
    {
        if (placeholders_.contains(parent))
            return nullptr;
        return QUiLoader::createLayout(className, parent, name);
    }

    void finished()
    {
        skipped.clear();
        placeholders_.clear();
    }

    // Widgets left out with everything inside them.
    QStringList skipped;

private:
    QWidget* createNamed(const QString& className, QWidget* parent, const QString& name)
    {
        QWidget* widget = nullptr;
        if (className == QLatin1String(skin_property::kColorPaletteClass))
            widget = makeChildWidget<ColorPaletteWidget>(parent);
        else if (className == QLatin1String(skin_property::kProgressRingClass))
            widget = makeChildWidget<ProgressRingWidget>(parent);
        else if (className == QLatin1String(skin_property::kMouseViewClass))
            widget = makeChildWidget<MouseViewWidget>(parent, folder_);
        else if (className == QLatin1String(skin_property::kBatteryPlotClass))
            widget = makeChildWidget<BatteryPlotWidget>(parent);
        else if (className == QLatin1String("QComboBox"))
            widget = makeChildWidget<FontSparingComboBox>(parent);
        else
            return QUiLoader::createWidget(className, parent, name);
        // Qt's createWidget() names what it makes, but the branches above do not; buildPart()
        // finds widgets by this name.
        widget->setObjectName(name);
        return widget;
    }

    QString folder_;
    QSet<const QObject*> placeholders_; // while a form is built
};

SkinLoader::SkinLoader(QString skinFolder) : folder_(std::move(skinFolder)) {}

SkinLoader::~SkinLoader() = default;

QString SkinLoader::absolutePath(const QString& path) const
{
    return QDir::isAbsolutePath(path) ? path : QDir(folder_).filePath(path);
}

void SkinLoader::useCache(std::filesystem::path folder) { cache_.emplace(std::move(folder)); }

std::optional<QByteArray> SkinLoader::checkedForm(const QString& path, const QByteArray& bytes, QString& problem)
{
    // Without a cache, or for a file that cannot be examined, there is no stamp, and both the
    // lookup and the store are passed over.
    const std::optional<SkinFileStamp> stamp = cache_ ? skinFileStamp(path, bytes) : std::nullopt;
    // A kept form needs no check, since store() below is reached only by bytes that passed it.
    if (stamp) {
        if (std::optional<QByteArray> kept = cache_->find(path, *stamp))
            return kept;
    }
    problem = skinStructureProblem(bytes);
    if (!problem.isEmpty())
        return std::nullopt;
    if (stamp)
        cache_->store(path, *stamp, bytes);
    // This run builds from the bytes as read; the reduced form serves later loads.
    return bytes;
}

LoadedSkin SkinLoader::load(const QString& path, QWidget* parent) { return load(path, parent, {}); }

LoadedSkin SkinLoader::load(const QString& path, QWidget* parent, const QStringList& later)
{
    const QString file = absolutePath(path);
    QString error;
    const std::optional<QByteArray> bytes = readSkinFile(file, &error);
    if (!bytes)
        return {nullptr, UiStatus::failure(QStringLiteral("Skin file %1: %2").arg(file, error))};
    const std::optional<QByteArray> form = checkedForm(file, *bytes, error);
    if (!form)
        return {nullptr, UiStatus::failure(QStringLiteral("Skin file %1: %2").arg(file, error))};
    // The names asked for are only candidates. LaterParts keeps those the form itself hides, and
    // just these are skipped in the build, so a visible widget is built at once.
    LaterParts parts(*form, later);
    LoadedSkin loaded = build(*form, file, parent, parts.names());
    if (loaded.status)
        loaded.later = std::move(parts);
    return loaded;
}

BuiltPart SkinLoader::buildPart(const SkinPart& part, QWidget& window)
{
    QWidget* placeholder = window.findChild<QWidget*>(part.name);
    QWidget* parent = placeholder ? placeholder->parentWidget() : nullptr;
    QLayout* layout = parent ? parent->layout() : nullptr;
    if (!layout || layout->indexOf(placeholder) < 0)
        return {nullptr, UiStatus::failure(QStringLiteral("\"%1\" has no place in a layout").arg(part.name))};
    // A part's form is newly cut from the skin and does not come through checkedForm(), so it is
    // checked here.
    if (const QString problem = skinStructureProblem(part.form); !problem.isEmpty())
        return {nullptr, UiStatus::failure(QStringLiteral("Skin file %1: %2").arg(part.name, problem))};
    LoadedSkin built = build(part.form, part.name, parent);
    if (!built.status)
        return {nullptr, built.status};
    // The parent given to build() owns the widget already; keeping the unique_ptr would delete it
    // on return.
    QWidget* widget = built.root.release();
    // replaceWidget() hands back the old layout item and leaves the old widget alive, so both are
    // taken into owners that delete them on return.
    std::unique_ptr<QLayoutItem> held(layout->replaceWidget(placeholder, widget));
    std::unique_ptr<QWidget> gone(placeholder);
    return {widget, {}};
}

LoadedSkin SkinLoader::loadTemplate(const QString& path)
{
    const QString file = absolutePath(path);
    // Keyed by the path as the caller wrote it. Only a form that passed is kept, so a failed file
    // is read again at the next call, while a kept one no longer follows edits on disk.
    auto cached = templates_.find(path);
    if (cached == templates_.end()) {
        QString error;
        const std::optional<QByteArray> bytes = readSkinFile(file, &error);
        std::optional<QByteArray> form = bytes ? checkedForm(file, *bytes, error) : std::nullopt;
        if (!form)
            return {nullptr, UiStatus::failure(QStringLiteral("Skin file %1: %2").arg(file, error))};
        cached = templates_.emplace(path, std::move(*form)).first;
    }
    return build(cached->second, file);
}

LoadedSkin SkinLoader::build(const QByteArray& form, const QString& path, QWidget* parent, const QStringList& skipped)
{
    if (!builder_) {
        // The loader's constructor loads every Designer plugin under the library paths before
        // clearPluginPaths() can stop it (on Debian one pulls in Qt Quick and QML: 5 MB and a
        // tenth of the start-up). Without library paths while it is made, it loads none.
        const QStringList libraryPaths = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths({});
        builder_ = std::make_unique<Builder>(folder_);
        // The paths belong to the whole application, so they are put back at once for other
        // plugins to be found.
        QCoreApplication::setLibraryPaths(libraryPaths);
    }
    QBuffer buffer;
    buffer.setData(form);
    buffer.open(QIODevice::ReadOnly);
    // Set before load(), which calls createWidget() while it runs.
    builder_->skipped = skipped;
    std::unique_ptr<QWidget> root(builder_->load(&buffer, parent));
    // Called whether or not the load succeeded, so that no skipped name reaches the next build.
    builder_->finished();
    if (!root) {
        QString reason = builder_->errorString();
        if (reason.isEmpty())
            reason = QStringLiteral("not a Designer form");
        return {nullptr, UiStatus::failure(QStringLiteral("Skin file %1: %2").arg(path, reason))};
    }
    return {std::move(root), {}};
}

} // namespace kestrova::ui
