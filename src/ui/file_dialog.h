#pragma once
// A file to read or write, asked with Qt's file dialog: one filter given in its stored form
// ("*.macro;*.MACRO"), a folder to start in and a suffix added to a name typed without one.
// Saving asks before an existing file is replaced.

#include <QWidget>

#include <filesystem>
#include <optional>
#include <string_view>

namespace kestrova::ui {

enum class FileDialogMode { Open, Save };

// Nothing when the user cancels. An empty startFolder leaves the choice to Qt.
std::optional<std::filesystem::path> askFile(QWidget* owner, FileDialogMode mode, std::string_view filterName,
                                             std::string_view patterns, std::string_view defaultSuffix,
                                             const std::filesystem::path& startFolder = {});

} // namespace kestrova::ui
