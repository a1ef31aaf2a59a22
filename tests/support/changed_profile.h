#pragma once
// A profile in which every setting the read-back carries differs from the defaults the virtual
// mouse starts with, so that a read-back that misses one cannot pass.

#include "profiles/profile_defaults.h"
#include "protocol/button_functions.h"

namespace kestrova::test {

inline ProfileConfig everySettingChanged()
{
    ProfileConfig c = defaultProfile(u"Changed");
    c.liftOffDistance = 1;
    c.rippleControl = 0;
    c.angleSnap = 1;
    c.motionSync = 0;
    c.stageEnabled = {1, 0, 1, 0, 1, 0, 1, 1};
    c.dpiValue = {2, 30, 77, 120, 301, 400, 519, 520};
    c.currentStage = 5;
    for (std::size_t i = 0; i < kStageCount; ++i)
        c.dpiColour[i] = Colour{static_cast<std::uint8_t>(10 + i), static_cast<std::uint8_t>(100 + i),
                                static_cast<std::uint8_t>(200 + i), 0};
    c.lightMode = 1;
    c.lightBrightness = 11;
    c.breathSpeed = 2;
    c.sleepTimer = 0x3C;
    c.lightColour = Colour{12, 34, 56, 0};
    c.lightOffTimer = 9;
    c.debounceTime = 7;
    c.pollingRate = 1;
    ButtonBinding& shortcut = buttonSlot(c, 2);
    shortcut.functionCode = kFunctionShortcut;
    shortcut.shortcutModifiers = kModifierCtrl;
    shortcut.shortcutKey = 6; // C
    return c;
}

} // namespace kestrova::test
