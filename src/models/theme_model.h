#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

#include <stdexcept>
#include <vector>

// Raised by HexColor::fromHex for a text that is not hexadecimal.
class ColorFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class HexColor {
public:
    // "#E05B64" and "E05B64" give the opaque 0xFFE05B64; an eight-digit text keeps its own alpha.
    // Throws ColorFormatError when the text without its first "#" is not hexadecimal.
    static QColor fromHex(const QString& hexString);
};

// One colour preset of the interface.
struct ThemeModel {
    QString name;
    QColor primary;
    QDateTime createdAt;
    QColor selected;
    QColor selectedMenu;
    QColor light;
    QColor accent;
    QColor dark;
    QColor neutral;
    QString id;

    // Equal presets have the same id and colours (the creation time is not compared).
    bool operator==(const ThemeModel& other) const;

    // The five presets in their order (Red, Gold, Green, Blue, Violet), made afresh on each call.
    static std::vector<ThemeModel> presets();
    // The first preset (Red).
    static ThemeModel defaultTheme();
    // The preset with `id`, or the first preset when none has it.
    static ThemeModel byId(const QString& id);
};
