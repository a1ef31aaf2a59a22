#pragma once
// Whether a window's layout has room for everything it shows: no visible control lies over a
// visible sibling or reaches out of its parent (where it would be cut), and every slider keeps
// a length the user can drag. What a scroll area holds may be larger than its view.

#include <QAbstractScrollArea>
#include <QSlider>
#include <QWidget>

#include <string>
#include <vector>

namespace kestrova::test {

inline std::string nameOf(const QWidget& w)
{
    return w.objectName().isEmpty() ? std::string(w.metaObject()->className()) : w.objectName().toStdString();
}

inline std::string rectText(const QRect& r)
{
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
           std::to_string(r.y());
}

// One line for each control over a sibling, out of its parent, or a slider shorter than least.
inline std::vector<std::string> layoutFaults(QWidget& root, int leastSliderLength = 48)
{
    std::vector<std::string> faults;
    const auto shown = [&root](const QWidget* w) {
        return w->isVisibleTo(&root) && !w->isWindow() && !w->objectName().startsWith(QLatin1String("qt_"));
    };
    for (QWidget* parent : root.findChildren<QWidget*>()) {
        if (!shown(parent))
            continue;
        const bool scrolled = qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) != nullptr;
        std::vector<QWidget*> children;
        for (QObject* object : parent->children())
            if (auto* child = qobject_cast<QWidget*>(object); child && shown(child))
                children.push_back(child);
        for (std::size_t i = 0; i < children.size(); ++i) {
            const QRect place = children[i]->geometry();
            if (!scrolled && !parent->rect().contains(place))
                faults.push_back(nameOf(*children[i]) + " " + rectText(place) + " is cut by " + nameOf(*parent) + " " +
                                 rectText(parent->rect()));
            for (std::size_t j = i + 1; j < children.size(); ++j)
                if (place.intersects(children[j]->geometry()))
                    faults.push_back(nameOf(*children[i]) + " " + rectText(place) + " lies over " +
                                     nameOf(*children[j]) + " " + rectText(children[j]->geometry()));
        }
        if (const auto* slider = qobject_cast<QSlider*>(parent)) {
            const int length = slider->orientation() == Qt::Horizontal ? slider->width() : slider->height();
            if (length < leastSliderLength)
                faults.push_back(nameOf(*slider) + " is " + std::to_string(length) + " px long");
        }
    }
    return faults;
}

} // namespace kestrova::test
