#include <gtest/gtest.h>

#include <string>

#include "page/dpi_popup_text.h"

namespace kestrova {
namespace {

TEST(DpiPopupText, ADpiReportShowsItsValueInDpi)
{
    struct Case {
        int dpiUnits;
        std::string expected;
    };
    const Case cases[] = {{16, "DPI :800"}, {1, "DPI :50"}, {520, "DPI :26000"}, {0, "DPI :0"}};
    for (const Case& c : cases)
        EXPECT_EQ(dpiPopupText(c.dpiUnits), c.expected) << c.dpiUnits;
}

} // namespace
} // namespace kestrova
