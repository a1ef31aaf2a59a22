// Every kind of button the skins use reads well in every state a user can use it in: its text
// stands out from what is drawn behind it when resting, pointed at, pressed and chosen. A disabled
// button is left out: its text is quieter on purpose.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>
#include <string>

#include "window_look.h"

namespace kestrova::test {
namespace {

struct ButtonState {
    const char* name;
    bool hover = false;
    bool pressed = false;
    bool checked = false;
};

constexpr ButtonState kStates[] = {
    {"resting"},
    {"pointed at", true},
    {"pressed", true, true},
    {"chosen", false, false, true},
    {"chosen and pointed at", true, false, true},
};

// The faint texts of button, in state, on a window's ground.
std::vector<FaintText> faintTextOf(QAbstractButton& button, const char* kind, const ButtonState& state)
{
    QWidget ground;
    QVBoxLayout layout(&ground);
    button.setParent(&ground);
    button.setText(QStringLiteral("Apply 1600"));
    button.setProperty("class", QString::fromLatin1(kind));
    layout.addWidget(&button);
    button.setCheckable(button.isCheckable() || state.checked);
    button.setChecked(state.checked);
    button.setDown(state.pressed);
    button.setAttribute(Qt::WA_UnderMouse, state.hover);
    ground.resize(200, 60);
    std::vector<FaintText> faint = faintText(pictureOf(ground));
    button.setParent(nullptr);
    return faint;
}

TEST(ButtonStatesLook, EveryPushButtonKindReadsWellInEveryState)
{
    for (const char* kind : {"", "primary", "title-button", "title-button close", "link", "device-tab", "segment",
                             "key-function", "key-function fixed"})
        for (const ButtonState& state : kStates) {
            SCOPED_TRACE(std::string("kind \"") + kind + "\", " + state.name);
            QPushButton button;
            const std::vector<FaintText> faint = faintTextOf(button, kind, state);
            EXPECT_TRUE(faint.empty()) << describe(faint);
        }
}

TEST(ButtonStatesLook, EveryCheckBoxKindReadsWellInEveryState)
{
    for (const char* kind : {"", "section-header", "radio"})
        for (const ButtonState& state : kStates) {
            SCOPED_TRACE(std::string("kind \"") + kind + "\", " + state.name);
            std::unique_ptr<QAbstractButton> box;
            if (std::string(kind) == "radio")
                box = std::make_unique<QRadioButton>();
            else
                box = std::make_unique<QCheckBox>();
            const std::vector<FaintText> faint = faintTextOf(*box, kind, state);
            EXPECT_TRUE(faint.empty()) << describe(faint);
        }
}

} // namespace
} // namespace kestrova::test
