// The window suite runs with the program's style, palette and style sheet, so that what it
// measures (text widths, contrast) is what a user sees.

#include <gtest/gtest.h>

#include <QApplication>

#include "ui/program_style.h"

namespace {

class ProgramStyle : public ::testing::Environment {
public:
    void SetUp() override
    {
        const kestrova::ui::UiStatus styled =
            kestrova::ui::applyProgramStyle(*qApp, QStringLiteral(KESTROVA_SOURCE_DIR "/res"));
        ASSERT_TRUE(styled.ok()) << styled.error().toStdString();
    }
};

[[maybe_unused]] ::testing::Environment* const kProgramStyle = ::testing::AddGlobalTestEnvironment(new ProgramStyle);

} // namespace
