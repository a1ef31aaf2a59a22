#pragma once
// A language file of the skin folder ("lan/EN.xml"): every text the program and its skins show,
// by key. The format, UTF-8 XML:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Language name="English">
//     <Text key="mouse_name_text">Kestrova gaming mouse</Text>
//     <Text key="charging_text">Charging</Text>
//   </Language>
//
// A text is taken exactly as written between its tags (blanks included). Other elements are
// ignored, so a file can carry comments or notes for translators. A key given twice keeps its
// first text, so that an accidental copy further down cannot silently replace a translation;
// the later copies are listed so that a check of the shipped files can refuse them.

#include <QString>

#include <map>
#include <string>
#include <vector>

#include "ui/ui_status.h"

namespace kestrova::ui {

using LanguageTexts = std::map<std::string, QString, std::less<>>;

struct LanguageFile {
    LanguageTexts texts;
    // Keys given more than once, in the order their second copies appear.
    std::vector<std::string> repeatedKeys;
    UiStatus status;
};

LanguageFile readLanguageFile(const QString& path);

} // namespace kestrova::ui
