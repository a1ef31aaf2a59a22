#pragma once
// A stand-in for the DPI popup until the device page brings its own: a small always-on-top
// window near the lower right corner of the screen that shows one line of text ("dpi_label" in
// "DPImsg.xml"). The main window creates it, changes its text and closes it.

#include <QString>

#include <string_view>

#include "ui/controls.h"
#include "ui/window_impl_base.h"

namespace kestrova {

class CDpiPopupPlaceholder final : public ui::WindowImplBase {
public:
    CDpiPopupPlaceholder(ui::ResourceManager& resources, QString text);

    std::string_view windowClassName() const override { return "DPIWnd"; }
    QString skinFile() const override { return QStringLiteral("DPImsg.xml"); }

    void setText(const QString& text);
    QString text() const { return text_; }

protected:
    void initWindow() override;

private:
    QString text_;
    ui::Label label_;
};

} // namespace kestrova
