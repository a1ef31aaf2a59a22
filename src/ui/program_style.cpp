#include "ui/program_style.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QStyleFactory>

#include <memory>

#include "ui/program_proxy_style.h"
#include "ui/skin_file.h"

namespace kestrova::ui {

namespace {

// The style sheet's colours (kestrova.qss).
constexpr QRgb kGround = 0x15171c;
constexpr QRgb kField = 0x1d2027;
constexpr QRgb kFieldAlternate = 0x22262e;
constexpr QRgb kRaised = 0x252932;
constexpr QRgb kText = 0xe4e7ee;
constexpr QRgb kQuietText = 0x9096a3;
constexpr QRgb kSelection = 0x1f6f66;
constexpr QRgb kSelectedText = 0xffffff;
constexpr QRgb kLink = 0x6fd3c5;
constexpr QRgb kShadow = 0x0b0d10;

// Every text that the style sheet gives no size of its own.
constexpr int kTextPoints = 10;

} // namespace

QPalette programPalette()
{
    QPalette p;
    const auto all = [&p](QPalette::ColorRole role, QRgb colour) { p.setColor(role, QColor(colour)); };
    all(QPalette::Window, kGround);
    all(QPalette::WindowText, kText);
    all(QPalette::Base, kField);
    all(QPalette::AlternateBase, kFieldAlternate);
    all(QPalette::ToolTipBase, kRaised);
    all(QPalette::ToolTipText, kText);
    all(QPalette::PlaceholderText, kQuietText);
    all(QPalette::Text, kText);
    all(QPalette::Button, kRaised);
    all(QPalette::ButtonText, kText);
    all(QPalette::BrightText, kSelectedText);
    all(QPalette::Highlight, kSelection);
    all(QPalette::HighlightedText, kSelectedText);
    all(QPalette::Link, kLink);
    all(QPalette::LinkVisited, kLink);
    all(QPalette::Light, 0x353b47);
    all(QPalette::Midlight, 0x2c313b);
    all(QPalette::Mid, 0x20242c);
    all(QPalette::Dark, 0x101216);
    all(QPalette::Shadow, kShadow);
    // A disabled text keeps the text colour in every group: the style sheet makes the disabled
    // controls quieter, each by its own rule.
    return p;
}

UiStatus applyProgramStyle(QApplication& app, const QString& skinFolder)
{
    // One style on every desktop, so that the style sheet draws the same everywhere; the
    // program's texts and surfaces are drawn by the style, which costs far less than rules
    // matched per widget.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(std::make_unique<ProgramProxyStyle>(fusion).release());
    QApplication::setPalette(programPalette());
    QFont font = QApplication::font();
    font.setPointSize(kTextPoints);
    QApplication::setFont(font);
    // The style sheet names its images as "skin:images/...".
    QDir::setSearchPaths(QStringLiteral("skin"), {skinFolder});
    const QString file = QDir(skinFolder).filePath(QLatin1String(kStyleSheetFile));
    QString error;
    const std::optional<QByteArray> bytes = readSkinFile(file, &error);
    if (!bytes)
        return UiStatus::failure(QStringLiteral("Style sheet %1: %2").arg(file, error));
    app.setStyleSheet(QString::fromUtf8(*bytes));
    return {};
}

} // namespace kestrova::ui
