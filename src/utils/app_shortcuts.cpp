#include "utils/app_shortcuts.h"

#include "generated/app_localizations.h"

#include <QKeySequence>

QKeyCombination ShortcutActivator::combination() const
{
    Qt::KeyboardModifiers mods;
    if (control)
        mods |= Qt::ControlModifier;
    if (shift)
        mods |= Qt::ShiftModifier;
    if (alt)
        mods |= Qt::AltModifier;
    if (meta)
        mods |= Qt::MetaModifier;
    return QKeyCombination(mods, key);
}

QString AppShortcut::label() const
{
    return loc(labelKey.toStdString());
}

QString AppShortcut::keyLabel() const
{
    QStringList parts;
    if (activator.control)
        parts << QStringLiteral("Ctrl");
    if (activator.alt)
        parts << QStringLiteral("Alt");
    if (activator.shift)
        parts << QStringLiteral("Shift");
    if (activator.meta)
        parts << QStringLiteral("Meta");
    parts << QKeySequence(activator.key).toString(QKeySequence::PortableText);
    return parts.join(QStringLiteral(" + "));
}

namespace {

AppShortcut make(const char* labelKey, const char* icon, const char* route, int menuIndex, Qt::Key key)
{
    return AppShortcut{QString::fromLatin1(labelKey), QString::fromLatin1(icon), QString::fromLatin1(route),
                       menuIndex, createShortcut(key, true)};
}

} // namespace

const std::vector<AppShortcut>& appShortcuts()
{
    static const std::vector<AppShortcut> list = {
        make("shortcutItems", "inventory_2_outlined", "/items", 2, Qt::Key_I),
        make("shortcutSaleBill", "receipt_long", "/sale-bills", 6, Qt::Key_S),
        make("shortcutPurchaseBill", "shopping_cart_outlined", "/purchase-bills", 11, Qt::Key_P),
        make("shortcutCustomers", "person_outline", "/parties", 9, Qt::Key_C),
        make("shortcutSuppliers", "local_shipping_outlined", "/parties", 14, Qt::Key_U),
        make("shortcutBank", "account_balance_outlined", "/bank", 15, Qt::Key_B),
        make("shortcutReports", "bar_chart_outlined", "/reports", 18, Qt::Key_R),
    };
    return list;
}

ShortcutActivator createShortcut(Qt::Key key, bool shift)
{
    ShortcutActivator a;
    a.key = key;
    a.control = true;
    a.shift = shift;
    return a;
}

ShortcutActivator saveShortcut()
{
    return createShortcut(Qt::Key_S);
}

ShortcutActivator closeShortcut()
{
    return createShortcut(Qt::Key_W);
}

ShortcutActivator printShortcut()
{
    return createShortcut(Qt::Key_P);
}
