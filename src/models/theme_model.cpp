#include "models/theme_model.h"

QColor HexColor::fromHex(const QString& hexString)
{
    QString text;
    if (hexString.size() == 6 || hexString.size() == 7)
        text = QStringLiteral("ff");
    QString rest = hexString;
    const int hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        rest.remove(hash, 1);
    text += rest;
    bool ok = !text.isEmpty() && text.size() <= 16;
    for (QChar c : text)
        ok = ok && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')));
    const quint64 value = ok ? text.toULongLong(&ok, 16) : 0;
    if (!ok)
        throw ColorFormatError(("Invalid radix-16 number: " + text).toStdString());
    return QColor::fromRgba(static_cast<QRgb>(value & 0xFFFFFFFFu));
}

bool ThemeModel::operator==(const ThemeModel& other) const
{
    return id == other.id && name == other.name && primary == other.primary && selected == other.selected
        && selectedMenu == other.selectedMenu && light == other.light && accent == other.accent
        && dark == other.dark && neutral == other.neutral;
}

namespace {

ThemeModel preset(const char* id, const char* name, const char* primary, const char* light, const char* accent,
                  const char* dark)
{
    ThemeModel m;
    m.id = QString::fromLatin1(id);
    m.name = QString::fromLatin1(name);
    m.primary = HexColor::fromHex(QString::fromLatin1(primary));
    m.createdAt = QDateTime::currentDateTime();
    m.selected = m.primary;
    m.selectedMenu = m.primary;
    m.light = HexColor::fromHex(QString::fromLatin1(light));
    m.accent = HexColor::fromHex(QString::fromLatin1(accent));
    m.dark = HexColor::fromHex(QString::fromLatin1(dark));
    m.neutral = QColor::fromRgba(0xFF8F9BB3);
    return m;
}

} // namespace

std::vector<ThemeModel> ThemeModel::presets()
{
    return {
        preset("crimson_red", "Red", "#E05B64", "#FFEBED", "#669BBC", "#430104"),
        preset("mustard_gold", "Gold", "#D9BB1D", "#FDF9E7", "#E27568", "#423A0E"),
        preset("yellow_green", "Green", "#7EC923", "#E7F7D4", "#A18FDB", "#274601"),
        preset("coral_orange", "Blue", "#36B6C7", "#EAF8FA", "#E0CF77", "#134B53"),
        preset("soft_violet", "Violet", "#BF7FDF", "#FAEFFF", "#DA667B", "#1C023C"),
    };
}

ThemeModel ThemeModel::defaultTheme()
{
    return presets().front();
}

ThemeModel ThemeModel::byId(const QString& id)
{
    for (ThemeModel& m : presets()) {
        if (m.id == id)
            return m;
    }
    return defaultTheme();
}
