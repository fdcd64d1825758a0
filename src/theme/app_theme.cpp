#include "theme/app_theme.h"

#include "generated/app_localizations.h"
#include "models/theme_model.h"
#include "platform/app_paths.h"
#include "utils/app_colors.h"
#include "theme/focus_ring.h"
#include "theme/whole_list_rows.h"
#include "theme/script_fonts.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QStyleFactory>
#include <QWidget>

QString cssColor(const QColor& c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

void AppTheme::applyColors(const ThemeModel& theme)
{
    AppColors::primaryBlue = theme.primary;
    AppColors::selectedBlue = theme.selected;
    AppColors::selectedMenu = theme.selectedMenu;
    AppColors::lightBlue = theme.light;
    AppColors::secondaryBlue = theme.light;
    AppColors::accentOrange = theme.accent;
    AppColors::sidebarDark = theme.dark;
}

int AppTheme::loadFonts()
{
    static int loaded = -1;
    if (loaded >= 0)
        return loaded;
    loaded = 0;
    const QDir dir(AppPaths::executableDir() + QStringLiteral("/fonts"));
    for (const QString& file : dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
        if (QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0)
            ++loaded;
    }
    return loaded;
}

QStringList AppTheme::fontFamilies()
{
    const QString latin = QStringLiteral("Noto Sans");
    const QString devanagari = QStringLiteral("Noto Sans Devanagari");
    const QString gujarati = QStringLiteral("Noto Sans Gujarati");
    // The first family shapes the interface's own script: a first family without the script's
    // shaping tables is tried for every such text before the one that has them (and Qt says so).
    // Latin letters, which the script families lack, come from Noto Sans behind them.
    const QString language = LocalizationX::instance().languageCode();
    if (language == QLatin1String("hi") || language == QLatin1String("mr"))
        return {devanagari, latin, gujarati};
    if (language == QLatin1String("gu"))
        return {gujarati, latin, devanagari};
    return {latin, devanagari, gujarati};
}

QStringList script_fonts::familiesFor(const QString& text)
{
    const QString latin = QStringLiteral("Noto Sans");
    const QString devanagari = QStringLiteral("Noto Sans Devanagari");
    const QString gujarati = QStringLiteral("Noto Sans Gujarati");
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Devanagari)
            return {devanagari, latin, gujarati};
        if (c.script() == QChar::Script_Gujarati)
            return {gujarati, latin, devanagari};
    }
    return AppTheme::fontFamilies();
}

QFont script_fonts::textFont(const QString& text, int pixelSize, int weight)
{
    QFont f = AppTheme::baseFont(pixelSize, weight);
    const QStringList families = familiesFor(text);
    f.setFamily(families.front());
    f.setFamilies(families);
    return f;
}

void AppTheme::followLanguage()
{
    static bool following = false;
    if (following)
        return;
    following = true;
    static QStringList current = fontFamilies();
    QObject::connect(&LocalizationX::instance(), &LocalizationX::languageChanged, qApp, [] {
        const QStringList next = fontFamilies();
        if (next == current)
            return;
        QStringList before = current;
        before.sort();
        current = next;
        QFont app = QApplication::font();
        app.setFamilies(next);
        QApplication::setFont(app);
        // Widgets given one of our fonts take the new order too (their size and weight stay).
        for (QWidget* w : QApplication::allWidgets()) {
            if (!w->testAttribute(Qt::WA_SetFont))
                continue;
            QStringList families = w->font().families();
            families.sort();
            if (families != before)
                continue;
            QFont f = w->font();
            f.setFamilies(next);
            w->setFont(f);
        }
    });
}

QFont AppTheme::baseFont(int pixelSize, int weight)
{
    const QStringList families = fontFamilies();
    QFont f(families.front());
    f.setFamilies(families);
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

AppTheme::LightTheme AppTheme::buildLightTheme()
{
    LightTheme t;
    QPalette& p = t.palette;
    const QColor white(Qt::white);
    p.setColor(QPalette::Window, AppColors::scafflodBackground);
    p.setColor(QPalette::WindowText, AppColors::textDark);
    p.setColor(QPalette::Base, white);
    p.setColor(QPalette::AlternateBase, AppColors::lightBlue);
    p.setColor(QPalette::Text, AppColors::textDark);
    p.setColor(QPalette::PlaceholderText, AppColors::textGrey);
    p.setColor(QPalette::Button, white);
    p.setColor(QPalette::ButtonText, AppColors::textDark);
    p.setColor(QPalette::Highlight, AppColors::primaryBlue);
    p.setColor(QPalette::HighlightedText, white);
    p.setColor(QPalette::Link, AppColors::primaryBlue);
    p.setColor(QPalette::ToolTipBase, AppColors::textDark);
    p.setColor(QPalette::ToolTipText, white);
    p.setColor(QPalette::Mid, AppColors::border);
    p.setColor(QPalette::Disabled, QPalette::Text, AppColors::textGrey);
    p.setColor(QPalette::Disabled, QPalette::WindowText, AppColors::textGrey);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, AppColors::textGrey);
    t.font = baseFont();

    const QString primary = cssColor(AppColors::primaryBlue);
    const QString primaryHover = cssColor(AppColors::primaryBlue.darker(110));
    const QString text = cssColor(AppColors::textDark);
    const QString grey = cssColor(AppColors::textGrey);
    const QString border = cssColor(AppColors::border);
    const QString error = cssColor(AppColors::errorRed);
    t.styleSheet = QStringLiteral(R"(
QMainWindow, QStackedWidget#routeStack { background: #F6F8FA; }
QWidget { color: %3; }
QToolTip { color: white; background: %3; border: none; padding: 4px 8px; }
QLabel[role="title"] { font-weight: 700; color: %3; }
QLabel[role="secondary"] { color: %4; }
QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit {
  background: white; border: 1px solid %5; border-radius: 4px; padding: 6px 10px;
  selection-background-color: %1; selection-color: white;
}
QLineEdit:hover, QPlainTextEdit:hover { background: #F9FAFC; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 20px; border: none; background: transparent; }
QComboBox::down-arrow { image: url(:/theme/combo_arrow.png); width: 12px; height: 12px; }
QComboBox QAbstractItemView { background: white; border: 1px solid %5; outline: 0; selection-background-color: %1; selection-color: white; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus { border: 2px solid %1; padding: 5px 9px; }
QLineEdit[error="true"], QPlainTextEdit[error="true"] { border: 1px solid %6; }
QLineEdit[error="true"]:focus, QPlainTextEdit[error="true"]:focus { border: 2px solid %6; padding: 5px 9px; }
QLineEdit:disabled, QPlainTextEdit:disabled { color: %4; background: #F6F8FA; }
QPushButton { font-weight: 700; border-radius: 6px; padding: 8px 16px; }
QPushButton:disabled { color: %4; }
QPushButton:focus, QToolButton:focus, QCheckBox:focus, QRadioButton:focus { outline: none; }
QPushButton[variant="primary"] { background: %1; color: white; border: none; }
QPushButton[variant="primary"]:hover { background: %2; }
QPushButton[variant="primary"]:disabled { background: %5; color: %4; }
QPushButton[variant="secondary"] { background: #F6F8FA; color: %1; border: none; border-radius: 4px; font-size: 15px; font-weight: 600; padding: 8px 16px; }
QPushButton[variant="secondary"]:hover { background: %5; }
QPushButton[variant="icon"] { background: transparent; border: none; padding: 4px; border-radius: 16px; }
QPushButton[variant="icon"]:hover { background: rgba(0, 0, 0, 18); }
QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }
QScrollBar::handle:vertical { background: %5; border-radius: 5px; min-height: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }
QScrollBar::handle:horizontal { background: %5; border-radius: 5px; min-width: 24px; }
QDialog { background: white; }
QFrame[role="divider"] { background: %7; border: none; }
)")
                       .arg(primary, primaryHover, text, grey, border, error, cssColor(AppColors::secondaryBlue));
    return t;
}

void AppTheme::apply()
{
    loadFonts();
    followLanguage();
    // The keyboard focus is marked by one ring, not by each control's faint dotted rectangle.
    FocusRing::install();
    // Every pick list's open list shows its rows whole.
    WholeListRows::install();
    static bool styled = false;
    if (!styled) {
        // Fusion draws the same on every desktop; the palette and style sheet give it our look.
        if (QStyle* s = QStyleFactory::create(QStringLiteral("Fusion")))
            QApplication::setStyle(s);
        styled = true;
    }
    const LightTheme t = buildLightTheme();
    QApplication::setPalette(t.palette);
    QApplication::setFont(t.font);
    qApp->setStyleSheet(t.styleSheet);
    emit ThemeNotifier::instance().themeChanged();
    for (QWidget* w : QApplication::allWidgets())
        w->update();
}

ThemeNotifier& ThemeNotifier::instance()
{
    static ThemeNotifier* self = new ThemeNotifier();
    return *self;
}
