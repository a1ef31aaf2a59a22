#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "page/dpi_popup_text.h"

namespace kestrova {
namespace {

TEST(DpiPopupText, ADpiReportShowsItsValueAnythingElseTheBarePrefix)
{
    struct Case {
        std::uintptr_t wParam;
        std::intptr_t lParam;
        std::string expected;
    };
    const Case cases[] = {
        {4, 16, "DPI :800"}, {4, 1, "DPI :50"},  {4, 520, "DPI :26000"}, {4, 0, "DPI :0"},
        {3, 16, "DPI :"},    {0, 16, "DPI :"},   {5, 16, "DPI :"},       {40, 16, "DPI :"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dpiPopupText(c.wParam, c.lParam), c.expected) << c.wParam << " " << c.lParam;
}

} // namespace
} // namespace kestrova
