#pragma once
// One window's controls: lookup by name, the notifications of the skin's controls (to the
// window's handler, or to the handler of the virtual window a control sits in), option groups,
// resource texts and control timers. UI thread only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ui/control.h"
#include "ui/notification.h"

class QButtonGroup;

namespace kestrova::ui {

class ResourceManager;

class PaintManager : public QObject {
public:
    using Handler = std::function<void(const Notification&)>;

    explicit PaintManager(ResourceManager& resources);
    ~PaintManager() override;
    PaintManager(const PaintManager&) = delete;
    PaintManager& operator=(const PaintManager&) = delete;

    ResourceManager& resources() const { return resources_; }

    // Takes the skin's controls under root (which stays owned by the window): wires their
    // notifications to handler, joins option groups, shows resource texts.
    void attach(QWidget* root, Handler handler);
    // No notification is sent any more and every control timer stops (the window is closing).
    void detach();
    QWidget* root() const { return root_.data(); }

    Control findControl(std::string_view name);
    template <class T>
    T find(std::string_view name)
    {
        return T(findControl(name));
    }

    // Notifications of controls under a container whose "virtualwnd" is name go to pump.
    void addVirtualWindow(std::string_view name, NotifyPump& pump);
    void removeVirtualWindow(std::string_view name);

    // A Timer notification from control every period until killed; setting an id that runs
    // restarts it.
    void setTimer(const Control& control, unsigned id, unsigned milliseconds);
    void killTimer(const Control& control, unsigned id);
    void killTimers(const Control& control);
    void killAllTimers();

    // Shows every resource text in the current language again (also done on every reload).
    void retranslate();

    // Wires controls added after attach (list rows built from a template).
    void wire(QWidget* subtree);
    // Sends a notification as if sender's user had acted.
    void send(QWidget* sender, ControlEvent kind, Payload payload = {});

    // While a Silence lives, changes made from code reach no handler.
    class Silence {
    public:
        explicit Silence(PaintManager* manager);
        ~Silence();
        Silence(const Silence&) = delete;
        Silence& operator=(const Silence&) = delete;

    private:
        PaintManager* manager_;
    };
    bool silent() const { return silence_ > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void wireOne(QWidget* widget);
    void wireButton(QWidget* widget);
    void retranslate(QWidget* subtree);
    std::string virtualWindowOf(const QWidget* widget) const;
    bool dragCaption(QWidget* caption, QEvent* event);

    struct ControlTimer {
        QPointer<QWidget> control;
        unsigned id = 0;
    };

    ResourceManager& resources_;
    QPointer<QWidget> root_;
    Handler handler_;
    bool attached_ = false;
    QMetaObject::Connection reloads_;
    int silence_ = 0;
    std::map<std::string, NotifyPump*, std::less<>> virtualWindows_;
    std::map<QString, std::unique_ptr<QButtonGroup>> groups_;
    std::map<int, ControlTimer> timers_; // by Qt timer id
    QPoint dragOffset_;
    QPoint dragStart_;
    bool followPointer_ = false; // the window manager would not move the window: we do
    QPointer<QWidget> dragging_;
};

} // namespace kestrova::ui
