#pragma once
// The outcome of loading a skin, a template, a menu or a language file: success, or a message
// that the caller can show the user as it is.

#include <QString>

#include <utility>

namespace kestrova::ui {

class UiStatus {
public:
    UiStatus() = default;
    static UiStatus failure(QString message) { return UiStatus(std::move(message)); }

    bool ok() const { return error_.isEmpty(); }
    explicit operator bool() const { return ok(); }
    // Names the file and says what is wrong with it; empty on success.
    const QString& error() const { return error_; }

private:
    explicit UiStatus(QString message) : error_(std::move(message))
    {
        if (error_.isEmpty())
            error_ = QStringLiteral("unknown error");
    }
    QString error_;
};

} // namespace kestrova::ui
