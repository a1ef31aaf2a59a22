// The store's tests run with an application object, as the program and kestrova-ctl do: Qt then
// owns the main thread, on which some tests open the history themselves, and frees its data for
// it at exit.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
