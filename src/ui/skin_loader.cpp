#include "ui/skin_loader.h"

#include <QBuffer>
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
        widget->setObjectName(name);
        return widget;
    }

private:
    QString folder_;
};

SkinLoader::SkinLoader(QString skinFolder) : folder_(std::move(skinFolder)) {}

SkinLoader::~SkinLoader() = default;

QString SkinLoader::absolutePath(const QString& path) const
{
    return QDir::isAbsolutePath(path) ? path : QDir(folder_).filePath(path);
}

LoadedSkin SkinLoader::load(const QString& path, QWidget* parent)
{
    const QString file = absolutePath(path);
    QString error;
    const std::optional<QByteArray> bytes = readSkinFile(file, &error);
    if (!bytes)
        return {nullptr, UiStatus::failure(QStringLiteral("Skin file %1: %2").arg(file, error))};
    return build(*bytes, file, parent);
}

LoadedSkin SkinLoader::loadTemplate(const QString& path)
{
    auto cached = templates_.find(path);
    if (cached == templates_.end()) {
        QString error;
        std::optional<QByteArray> bytes = readSkinFile(absolutePath(path), &error);
        if (!bytes)
            return {nullptr, UiStatus::failure(QStringLiteral("Skin file %1: %2").arg(absolutePath(path), error))};
        cached = templates_.emplace(path, std::move(*bytes)).first;
    }
    return build(cached->second, absolutePath(path));
}

LoadedSkin SkinLoader::build(const QByteArray& data, const QString& path, QWidget* parent)
{
    if (const QString problem = skinStructureProblem(data); !problem.isEmpty())
        return {nullptr, UiStatus::failure(QStringLiteral("Skin file %1: %2").arg(path, problem))};
    if (!builder_) {
        // The loader's constructor loads every Designer plugin under the library paths before
        // clearPluginPaths() can stop it (on Debian one pulls in Qt Quick and QML: 5 MB and a
        // tenth of the start-up). Without library paths while it is made, it loads none.
        const QStringList libraryPaths = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths({});
        builder_ = std::make_unique<Builder>(folder_);
        QCoreApplication::setLibraryPaths(libraryPaths);
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> root(builder_->load(&buffer, parent));
    if (!root) {
        QString reason = builder_->errorString();
        if (reason.isEmpty())
            reason = QStringLiteral("not a Designer form");
        return {nullptr, UiStatus::failure(QStringLiteral("Skin file %1: %2").arg(path, reason))};
    }
    return {std::move(root), {}};
}

} // namespace kestrova::ui
