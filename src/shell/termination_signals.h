#pragma once
// SIGTERM and SIGINT (logout, kill, Ctrl+C) as a request to quit, delivered on the Qt event
// loop so that the program ends the way the tray menu's "exit" ends it. The handler only
// writes the signal number to a pipe; the event loop reads it.

#include <QObject>
#include <QString>

#include <csignal>
#include <memory>

#include "platform/control_socket.h"

class QSocketNotifier;

namespace kestrova {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Catches both signals until destroyed, when the handlers that were there before are put
    // back. Only one may be active at a time; check ok().
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool ok() const { return installed_; }
    const QString& error() const { return error_; }

signals:
    // Once, for the first signal; later ones are swallowed while the program ends.
    void terminationRequested(int signalNumber);

private:
    void readPipe();

    UniqueFd read_;
    UniqueFd write_;
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
    bool installed_ = false;
    bool requested_ = false;
    QString error_;
};

} // namespace kestrova
