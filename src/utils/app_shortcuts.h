#pragma once

#include <QKeyCombination>
#include <QString>

#include <vector>

// A key combination: one trigger key with each modifier required on or off.
struct ShortcutActivator {
    Qt::Key key = Qt::Key_unknown;
    bool control = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;

    QKeyCombination combination() const;
    bool operator==(const ShortcutActivator&) const = default;
};

// One global shortcut: opens a main list screen from anywhere after sign-in.
struct AppShortcut {
    QString labelKey;   // localisation key of the label (English in every language)
    QString icon;       // Material icon name shown in the shortcuts panel
    QString route;
    int menuIndex = 0;
    ShortcutActivator activator;

    // The label in the interface's texts.
    QString label() const;
    // "Ctrl + Shift + I": the required modifiers (Ctrl, Alt, Shift, Meta) then the key, joined by " + ".
    QString keyLabel() const;
};

// The request a shortcut raises.
struct NavigateShortcutIntent {
    QString route;
    int menuIndex = 0;
};

// The seven global shortcuts (Items, Sale Bill, Purchase Bill, Customers, Suppliers, Bank, Reports).
const std::vector<AppShortcut>& appShortcuts();

// The document editors' own shortcuts: Ctrl plus `key`, Shift required when `shift`, else released.
ShortcutActivator createShortcut(Qt::Key key, bool shift = false);
ShortcutActivator saveShortcut();  // Ctrl + S
ShortcutActivator closeShortcut(); // Ctrl + W
ShortcutActivator printShortcut(); // Ctrl + P
