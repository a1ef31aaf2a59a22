// The in-window input hook: key and mouse-button events of a watched window reach the callback
// as the hook messages carry them, only while enabled, and captured keys do nothing else.

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "ui/in_window_hook.h"
#include "ui/skin_loader.h"
#include "ui_test_support.h"

namespace kestrova::ui::test {
namespace {

HookEvent down(VirtualKey key) { return HookKey{key, true}; }
HookEvent up(VirtualKey key) { return HookKey{key, false}; }
HookEvent down(HookButtonId button) { return HookButton{button, true}; }
HookEvent up(HookButtonId button) { return HookButton{button, false}; }

class InWindowHookTest : public ::testing::Test {
protected:
    InWindowHookTest()
    {
        edit = makeChildWidget<QLineEdit>(&window);
        other = makeChildWidget<QLineEdit>(&elsewhere);
        hook.watch(&window);
        hook.installHook([this](const HookEvent& event) { events.push_back(event); });
    }

    UsKeyboardLayout layout;
    QWidget window;
    QWidget elsewhere;
    QLineEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    InWindowHook hook{layout};
    std::vector<HookEvent> events;
};

TEST_F(InWindowHookTest, KeysAreReportedDownAndUpOnlyWhileEnabledAndDoNothingElse)
{
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_TRUE(events.empty()) << "not enabled yet";
    EXPECT_EQ(edit->text(), QStringLiteral("a"));

    hook.enableHook(true);
    QTest::keyClick(edit, Qt::Key_F5);
    QTest::keyClick(edit, Qt::Key_B);
    QTest::keyClick(other, Qt::Key_C);
    EXPECT_THAT(events, ::testing::ElementsAre(down(VK_F1 + 4), up(VK_F1 + 4), down('B'), up('B')));
    EXPECT_EQ(edit->text(), QStringLiteral("a")) << "a captured key types nothing";
    EXPECT_EQ(other->text(), QStringLiteral("c")) << "another window is not watched";

    hook.enableHook(false);
    events.clear();
    QTest::keyClick(edit, Qt::Key_D);
    hook.enableHook(true);
    hook.removeHook();
    QTest::keyClick(edit, Qt::Key_E);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(edit->text(), QStringLiteral("ade"));
}

struct KeyCase {
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    quint32 nativeScanCode; // evdev code + 8; 0 for none
    NativeScanCodes native;
    VirtualKey expected;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class VirtualKeyOfTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeyOfTest, GivesTheKeysVirtualKey)
{
    const KeyCase& c = GetParam();
    const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, c.nativeScanCode, 0, 0);
    EXPECT_EQ(virtualKeyOf(event, UsKeyboardLayout(), c.native), c.expected);
}

constexpr auto kNone = Qt::NoModifier;
constexpr auto kEvdev = NativeScanCodes::Evdev;
constexpr auto kUnknown = NativeScanCodes::Unknown;

INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKeyOfTest,
    ::testing::Values(
        KeyCase{"LetterWithoutPosition", Qt::Key_Q, kNone, 0, kEvdev, 'Q'},
        // The key a French user presses for A sits where a US keyboard has Q.
        KeyCase{"LetterByItsPosition", Qt::Key_A, kNone, 16 + 8, kEvdev, 'Q'},
        KeyCase{"PositionIgnoredOffX11AndWayland", Qt::Key_A, kNone, 16 + 8, kUnknown, 'A'},
        KeyCase{"CtrlIsTheLeftOne", Qt::Key_Control, Qt::ControlModifier, 0, kEvdev, VK_LCONTROL},
        KeyCase{"RightCtrlByPosition", Qt::Key_Control, Qt::ControlModifier, 97 + 8, kEvdev, VK_RCONTROL},
        KeyCase{"RightShiftByPosition", Qt::Key_Shift, Qt::ShiftModifier, 54 + 8, kEvdev, VK_RSHIFT},
        KeyCase{"SuperByPosition", Qt::Key_Super_L, kNone, 125 + 8, kEvdev, VK_LWIN},
        KeyCase{"ArrowByPosition", Qt::Key_Left, kNone, 105 + 8, kEvdev, VK_LEFT},
        KeyCase{"KeypadDigit", Qt::Key_7, Qt::KeypadModifier, 0, kUnknown, VK_NUMPAD0 + 7},
        KeyCase{"KeypadSlash", Qt::Key_Slash, Qt::KeypadModifier, 0, kUnknown, VK_DIVIDE},
        KeyCase{"Punctuation", Qt::Key_Semicolon, kNone, 0, kUnknown, VK_OEM_1},
        KeyCase{"F12", Qt::Key_F12, kNone, 0, kUnknown, VK_F12},
        KeyCase{"UnknownKey", Qt::Key_LaunchMail, kNone, 0, kUnknown, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(InWindowHookTest, MouseButtonsAreReportedOnceWhileEnabledAndStillReachTheWindow)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_TRUE(events.empty());

    hook.enableMouseHook(true);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::mouseClick(&window, Qt::RightButton);
    QTest::mouseClick(edit, Qt::BackButton);
    QTest::mouseClick(edit, Qt::ForwardButton);
    QTest::mouseClick(edit, Qt::MiddleButton);
    EXPECT_THAT(events, ::testing::ElementsAre(down(HookButtonId::Left), up(HookButtonId::Left),
                                               down(HookButtonId::Right), up(HookButtonId::Right),
                                               down(HookButtonId::Back),
                                               up(HookButtonId::Back),
                                               down(HookButtonId::Forward),
                                               up(HookButtonId::Forward),
                                               down(HookButtonId::Middle), up(HookButtonId::Middle)));

    // The window still gets its clicks.
    auto* button = makeChildWidget<QPushButton>(&window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    events.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events.size(), 2u);

    events.clear();
    hook.removeMouseHook();
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_TRUE(events.empty());
}

} // namespace
} // namespace kestrova::ui::test
