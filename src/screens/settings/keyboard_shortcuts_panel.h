#pragma once

#include "utils/app_shortcuts.h"

#include <QWidget>

// The side sheet listing the global navigation shortcuts (appShortcuts()), each with its icon,
// label and key boxes, closed by its back arrow or a click beside it.
class KeyboardShortcutsPanel : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardShortcutsPanel(QWidget* parent = nullptr);
};

// The key display of one shortcut: each part of the key text in a small light box, a grey "+"
// between two boxes.
class ShortcutKeyChip : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutKeyChip(const QString& keyText, QWidget* parent = nullptr);
};
