#pragma once

#include <QColor>

// The application's colours. The first seven follow the chosen colour preset (the application
// object copies a loaded preset into them); controls read them whenever they draw.
struct AppColors {
    static inline QColor primaryBlue = QColor::fromRgba(0xFF2257BF);
    static inline QColor selectedBlue = QColor::fromRgba(0xFF2257BF);
    static inline QColor selectedMenu = QColor::fromRgba(0xFF2257BF);
    static inline QColor lightBlue = QColor::fromRgba(0xFFF5F8FF);
    static inline QColor secondaryBlue = QColor::fromRgba(0xFFF5F8FF);
    static inline QColor accentOrange = QColor::fromRgba(0xFFF57C00);
    static inline QColor sidebarDark = QColor::fromRgba(0xFF092337);
    static inline QColor scafflodBackground = QColor::fromRgba(0xFFF6F8FA);
    static inline QColor sidebarBorder = QColor::fromRgba(0xB3FFFFFF);

    // Fixed colours that carry meaning across the controls.
    static inline const QColor textDark = QColor::fromRgba(0xFF222B45);
    static inline const QColor textGrey = QColor::fromRgba(0xFF8F9BB3);
    static inline const QColor border = QColor::fromRgba(0xFFE3E8F0);
    static inline const QColor errorRed = QColor::fromRgba(0xFFD32F2F);
    static inline const QColor successGreen = QColor::fromRgba(0xFF43A047);
};

// "#AARRGGBB"-free CSS form of a colour for style sheets ("rgba(r, g, b, a)").
QString cssColor(const QColor& c);
