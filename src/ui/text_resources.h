#pragma once
// The current language's texts: read from the skin folder's language files, looked up by key, and
// the signal that makes every window re-translate its resource-text controls. Qt Core only, so
// that the program in the background, which builds no window, reads its texts the same way.
// One per program; UI thread only.

#include <QObject>
#include <QString>

#include <string>
#include <string_view>

#include "common/text_lookup.h"
#include "ui/language_file.h"
#include "ui/ui_status.h"

namespace kestrova::ui {

// The language whose texts stand in for those another language lacks.
inline constexpr char kFallbackLanguageFile[] = "lan/EN.xml";

class TextResources : public QObject, public TextLookup {
    Q_OBJECT
public:
    explicit TextResources(QString skinFolder);

    const QString& skinFolder() const { return folder_; }

    // Replaces the current texts with the file's (a path relative to the skin folder, such as
    // "lan/EN.xml"). A text the file lacks is the English one, key by key. A file that cannot be
    // read gives the failure and the English texts whole.
    UiStatus loadLanguage(const QString& path);
    // The file of the texts in force, as given to loadLanguage; empty before the first one.
    const QString& languageFile() const { return languageFile_; }

    // The text of key, the English one when the language lacks it; empty when neither has it.
    QString getText(std::string_view key) const;
    bool hasText(std::string_view key) const;
    // What a resource-text control shows: the text, or the key itself when no language has
    // it, so that a missing text is seen instead of a blank control.
    QString displayText(const QString& key) const;

    // Every window re-applies the texts of its resource-text controls.
    void reloadText();

    // TextLookup, for the core's composed texts.
    std::u16string text(std::string_view key) override;

signals:
    void textsReloaded();

private:
    QString pathOf(const QString& file) const;
    const QString* find(std::string_view key) const;
    // Reads the English texts once; what that read said, or nothing when they were read before.
    UiStatus loadFallback() const;

    QString folder_;
    LanguageTexts texts_;
    // Read at the first lookup that needs it.
    mutable LanguageTexts fallback_;
    mutable bool fallbackLoaded_ = false;
    QString languageFile_;
};

} // namespace kestrova::ui
