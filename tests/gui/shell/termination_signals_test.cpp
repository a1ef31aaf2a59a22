#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

#include <csignal>

#include "shell/termination_signals.h"

namespace kestrova {
namespace {

constexpr int kWaitMs = 5000;

// Ignores both signals for the test's length, so that a fault in the service cannot end the test
// program, and puts the handlers of before back at the end.
class SignalsFixture : public ::testing::Test {
protected:
    SignalsFixture()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGTERM, &ignore, &savedTerm_);
        ::sigaction(SIGINT, &ignore, &savedInt_);
    }
    ~SignalsFixture() override
    {
        ::sigaction(SIGTERM, &savedTerm_, nullptr);
        ::sigaction(SIGINT, &savedInt_, nullptr);
    }

    static bool ignored(int signalNumber)
    {
        struct sigaction now {};
        ::sigaction(signalNumber, nullptr, &now);
        return now.sa_handler == SIG_IGN;
    }

private:
    struct sigaction savedTerm_ {};
    struct sigaction savedInt_ {};
};

TEST_F(SignalsFixture, SigtermBecomesOneQuitRequestAndTheOldHandlersComeBack)
{
    {
        TerminationSignals service;
        ASSERT_TRUE(service.ok()) << service.error().toStdString();
        EXPECT_FALSE(ignored(SIGTERM));
        EXPECT_FALSE(ignored(SIGINT));
        QSignalSpy requests(&service, &TerminationSignals::terminationRequested);

        ::raise(SIGTERM);
        ASSERT_TRUE(requests.wait(kWaitMs));
        EXPECT_EQ(requests.at(0).at(0).toInt(), SIGTERM);

        // A second signal while the program ends asks for nothing more.
        ::raise(SIGINT);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(requests.count(), 1);
    }
    EXPECT_TRUE(ignored(SIGTERM));
    EXPECT_TRUE(ignored(SIGINT));
}

TEST_F(SignalsFixture, SigintEndsTheEventLoopWithExitCodeZero)
{
    TerminationSignals service;
    ASSERT_TRUE(service.ok()) << service.error().toStdString();
    QEventLoop loop;
    int received = 0;
    QObject::connect(&service, &TerminationSignals::terminationRequested, &loop, [&](int signalNumber) {
        received = signalNumber;
        loop.exit(0);
    });
    // Only a safeguard, so that a fault cannot hang the suite.
    QTimer::singleShot(kWaitMs, &loop, [&] { loop.exit(2); });
    QTimer::singleShot(0, [] { ::raise(SIGINT); });
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_EQ(received, SIGINT);
}

TEST_F(SignalsFixture, OnlyOneServiceHandlesTheSignals)
{
    TerminationSignals first;
    ASSERT_TRUE(first.ok());
    QSignalSpy firstRequests(&first, &TerminationSignals::terminationRequested);
    {
        TerminationSignals second;
        EXPECT_FALSE(second.ok());
        EXPECT_FALSE(second.error().isEmpty());
    }
    // The refused one changed nothing: the first still gets the signal.
    ::raise(SIGTERM);
    ASSERT_TRUE(firstRequests.wait(kWaitMs));
    EXPECT_EQ(firstRequests.at(0).at(0).toInt(), SIGTERM);
}

} // namespace
} // namespace kestrova
