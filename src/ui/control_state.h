#pragma once
// What the controls remember between notifications, shared by the control references and the
// paint manager's wiring: which list row and combo item were last selected (so that
// ItemSelect carries the old index), and whether an option excludes its neighbours.

class QAbstractButton;
class QComboBox;
class QListWidget;

namespace kestrova::ui {

// The selected row (not merely the current one), or -1.
int selectedListRow(const QListWidget& list);
// Stores the selected row as the one the next ItemSelect starts from; returns the old one.
int rememberListRow(QListWidget& list);
int rememberComboIndex(QComboBox& combo);

bool isExclusiveOption(const QAbstractButton* button);

} // namespace kestrova::ui
