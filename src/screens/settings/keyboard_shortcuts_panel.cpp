/*
 * Lists the entries of appShortcuts() one below the other between two dividers, with a header
 * above and a note below. Everything is built in the constructor and not touched again, so the
 * labels keep the language in force when the panel was made. Each row picks its icon through
 * iconOf() and hands its key text to a ShortcutKeyChip, which cuts the text into boxes.
 */
#include "screens/settings/keyboard_shortcuts_panel.h"

#include "generated/app_localizations.h"
#include "screens/settings/settings_panel_parts.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/frame_icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Matches by prefix, so variants of a name share one icon: "receipt" and "receipt_long" both give
// the receipt. A name that fits no prefix, an empty one too, gets the assessment icon, so a new
// shortcut still has a picture.
FrameIcons::Icon iconOf(const QString& name)
{
    if (name.startsWith(QLatin1String("inventory")))
        return FrameIcons::Icon::store;
    if (name.startsWith(QLatin1String("receipt")))
        return FrameIcons::Icon::receipt;
    if (name.startsWith(QLatin1String("shopping_cart")))
        return FrameIcons::Icon::shoppingCart;
    if (name.startsWith(QLatin1String("person")))
        return FrameIcons::Icon::person;
    if (name.startsWith(QLatin1String("local_shipping")))
        return FrameIcons::Icon::storefront;
    if (name.startsWith(QLatin1String("account_balance")))
        return FrameIcons::Icon::accountBalance;
    return FrameIcons::Icon::assessment;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:#E3E8F0;border:none;"));
    return line;
}

} // namespace

// Splits at " + " with its spaces, so a plus sign can itself be a key: "Ctrl + +" gives the boxes
// "Ctrl" and "+". Three parts make three boxes and two signs; an empty text still makes one blank
// box.
ShortcutKeyChip::ShortcutKeyChip(const QString& keyText, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shortcutKeyChip"));
    auto* row = bareLayout<QHBoxLayout>(this, 4);
    const QStringList parts = keyText.split(QStringLiteral(" + "));
    for (int i = 0; i < parts.size(); ++i) {
        auto* box = new QLabel(parts[i], this);
        box->setObjectName(QStringLiteral("shortcutKeyBox"));
        box->setFont(AppTheme::baseFont(12, QFont::DemiBold));
        box->setAlignment(Qt::AlignCenter);
        box->setMinimumWidth(26);
        box->setStyleSheet(QStringLiteral("background:#F3F5F8;border:1px solid #D5DBE3;border-radius:4px;padding:2px 6px;color:#2B2F36;"));
        row->addWidget(box);
        if (i + 1 < parts.size()) {
            auto* plus = new QLabel(QStringLiteral("+"), this);
            plus->setObjectName(QStringLiteral("shortcutKeyPlus"));
            plus->setStyleSheet(QStringLiteral("color:#8A93A0;"));
            row->addWidget(plus);
        }
    }
}

KeyboardShortcutsPanel::KeyboardShortcutsPanel(QWidget* parent)
    : QWidget(parent)
{
    QVBoxLayout* col = nullptr;
    // startSettingsPanel() fills `col` but leaves the header out of it, so the header must be
    // added here before any other row.
    QHBoxLayout* header = startSettingsPanel(this, QStringLiteral("keyboardShortcutsPanel"), 8, QStringLiteral("shortcutsBack"), col);
    header->addStretch(1);
    col->addLayout(header);

    col->addWidget(divider(this));
    for (const AppShortcut& s : appShortcuts()) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("shortcutRow"));
        // The row carries its target as dynamic properties, which tell it from the other rows of
        // the same object name.
        row->setProperty("route", s.route);
        row->setProperty("menuIndex", s.menuIndex);
        auto* r = new QHBoxLayout(row);
        r->setContentsMargins(4, 6, 4, 6);
        r->setSpacing(12);
        auto* icon = new QLabel(row);
        icon->setPixmap(FrameIcons::pixmap(iconOf(s.icon), 20, QColor(0x6B, 0x72, 0x80)));
        r->addWidget(icon);
        auto* label = new QLabel(s.label(), row);
        label->setObjectName(QStringLiteral("shortcutLabel"));
        label->setFont(AppTheme::baseFont(14));
        r->addWidget(label, 1);
        r->addWidget(new ShortcutKeyChip(s.keyLabel(), row));
        col->addWidget(row);
    }
    col->addWidget(divider(this));
    auto* footer = new QHBoxLayout;
    auto* info = new QLabel(this);
    info->setPixmap(AppIcons::pixmap(AppIcons::Icon::info, 16, QColor(0x8A, 0x93, 0xA0)));
    // Aligned to the top so that the icon stays beside the first line when the note wraps.
    footer->addWidget(info, 0, Qt::AlignTop);
    auto* note = new QLabel(loc("shortcutsFooter"), this);
    note->setObjectName(QStringLiteral("shortcutsFooter"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color:#8A93A0;"));
    note->setFont(AppTheme::baseFont(12));
    footer->addWidget(note, 1);
    col->addLayout(footer);
    col->addStretch(1);
}
