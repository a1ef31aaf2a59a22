/*
 * Turns a menu skin into a QMenu and hands the item the user picks to a callback. load() reads the
 * file and walks its elements recursively, creating an action or submenu for each entry it knows
 * and connecting every item to chosen_. When an action is triggered, its stored name and its
 * caption travel back as a message::MenuChosen. popup() ties the menu to the window that window_
 * names at that moment, if there is one, before showing it.
 */
#include "ui/menu_wnd.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QWindow>
#include <QXmlStreamReader>

#include "ui/resource_manager.h"
#include "ui/window_impl_base.h"
#include "ui/skin_file.h"

namespace kestrova::ui {

namespace {

// Anything but the exact, lower-case "false" counts as true, a missing attribute included:
// visible="False" still shows the item.
bool flag(const QXmlStreamAttributes& attributes, QLatin1String name)
{
    return attributes.value(name) != QLatin1String("false");
}

QString caption(const QXmlStreamAttributes& attributes, const ResourceManager& resources)
{
    // A non-empty textkey wins over text when an element carries both.
    const QString key = attributes.value(QLatin1String("textkey")).toString();
    return key.isEmpty() ? attributes.value(QLatin1String("text")).toString() : resources.displayText(key);
}

// Reads the children of the <Menu> element the reader stands on into menu.
void readItems(QXmlStreamReader& xml, QMenu& menu, ResourceManager& resources,
               const std::function<void(message::MenuChosen)>& chosen)
{
    // readNextStartElement() returns false at the end tag of the current element, which ends this
    // level. Each branch must therefore consume its whole element, by skipping or by recursion, or
    // the children would be taken for siblings.
    while (xml.readNextStartElement()) {
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString icon = attributes.value(QLatin1String("icon")).toString();
        if (xml.name() == QLatin1String("Item")) {
            QAction* action = menu.addAction(caption(attributes, resources));
            // The object name carries the skin's name for the item until the lambda below reads it
            // back.
            action->setObjectName(attributes.value(QLatin1String("name")).toString());
            action->setVisible(flag(attributes, QLatin1String("visible")));
            action->setEnabled(flag(attributes, QLatin1String("enabled")));
            if (!icon.isEmpty())
                action->setIcon(QIcon(resources.skins().absolutePath(icon)));
            // chosen is captured by reference and refers to chosen_ through every level of
            // recursion. That holds because MenuWnd cannot be copied and menu_, declared last, is
            // destroyed before chosen_.
            QObject::connect(action, &QAction::triggered, &menu, [&chosen, action] {
                chosen(message::MenuChosen{action->objectName().toStdString(), action->text().toStdString()});
            });
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("Separator")) {
            menu.addSeparator();
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("Menu")) {
            QMenu* submenu = menu.addMenu(caption(attributes, resources));
            submenu->menuAction()->setVisible(flag(attributes, QLatin1String("visible")));
            if (!icon.isEmpty())
                submenu->setIcon(QIcon(resources.skins().absolutePath(icon)));
            readItems(xml, *submenu, resources, chosen);
        } else {
            xml.skipCurrentElement();
        }
    }
}

} // namespace

MenuWnd::MenuWnd(WindowImplBase& owner)
    : MenuWnd(
          owner.resources(), [&owner](message::MenuChosen command) { owner.post(std::move(command)); },
          [&owner] { return owner.widget(); })
{
}

MenuWnd::MenuWnd(ResourceManager& resources, std::function<void(message::MenuChosen)> chosen, std::function<QWidget*()> window)
    : resources_(resources), chosen_(std::move(chosen)), window_(std::move(window)), menu_(std::make_unique<QMenu>())
{
}

MenuWnd::~MenuWnd() = default;

UiStatus MenuWnd::load(const QString& menuFile)
{
    menu_->clear();
    const QString path = resources_.skins().absolutePath(menuFile);
    QString error;
    const std::optional<QByteArray> bytes = readSkinFile(path, &error);
    if (!bytes)
        return UiStatus::failure(QStringLiteral("Menu file %1: %2").arg(path, error));
    QXmlStreamReader xml(*bytes);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("Menu")) {
        return UiStatus::failure(QStringLiteral("Menu file %1: %2")
                                     .arg(path, xml.hasError() ? xml.errorString()
                                                               : QStringLiteral("the root element is not <Menu>")));
    }
    readItems(xml, *menu_, resources_, chosen_);
    if (xml.hasError()) {
        // Items read before the error are already in the menu; they go, so that a broken file
        // never leaves half a menu.
        menu_->clear();
        return UiStatus::failure(QStringLiteral("Menu file %1: line %2, column %3: %4")
                                     .arg(path)
                                     .arg(xml.lineNumber())
                                     .arg(xml.columnNumber())
                                     .arg(xml.errorString()));
    }
    return {};
}

void MenuWnd::popup(QPoint topLeft)
{
    // Some window systems (Wayland) place a pop-up only relative to a window of the program.
    if (const QWidget* owner = window_ ? window_() : nullptr; owner && owner->windowHandle()) {
        // winId() makes Qt create the native window; before the first show windowHandle() would
        // otherwise be null and no transient parent could be set.
        menu_->winId();
        if (QWindow* handle = menu_->windowHandle())
            handle->setTransientParent(owner->windowHandle());
    }
    menu_->popup(topLeft);
}

bool MenuWnd::isOpen() const { return menu_->isVisible(); }

void MenuWnd::close() { menu_->close(); }

// A submenu counts as one. A menu with a visible item, a separator, a visible submenu and a hidden
// item gives 2.
int MenuWnd::visibleItemCount() const
{
    int count = 0;
    for (const QAction* action : menu_->actions())
        if (action->isVisible() && !action->isSeparator())
            ++count;
    return count;
}

} // namespace kestrova::ui
