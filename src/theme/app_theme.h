#pragma once

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>

struct ThemeModel;

// The light theme of the interface, built from the current AppColors.
class AppTheme {
public:
    struct LightTheme {
        QPalette palette;
        QString styleSheet;
        QFont font;
    };

    // Copies a preset's colours into AppColors.
    static void applyColors(const ThemeModel& theme);
    static LightTheme buildLightTheme();
    // Builds the light theme and installs it on the application (palette, style sheet, font).
    static void apply();
    // Loads the bundled Noto fonts (Latin, Devanagari, Gujarati) from the executable's fonts
    // folder once. Returns the number of font files loaded.
    static int loadFonts();
    // The base font: the Noto family of the interface language's script first, the other Noto
    // families behind it, sized in pixels so the system's text-size setting does not enlarge it.
    static QFont baseFont(int pixelSize = 14, int weight = QFont::Normal);
    // The Noto families in the order the interface language wants them.
    static QStringList fontFamilies();
    // From now on a change of language reorders the families of the application font and of
    // every widget font made by baseFont. Later calls do nothing.
    static void followLanguage();
};

// Announces that the colour preset in AppColors changed; controls that bake colours into their
// style sheets restyle on it.
class ThemeNotifier : public QObject {
    Q_OBJECT
public:
    static ThemeNotifier& instance();

signals:
    void themeChanged();
};
