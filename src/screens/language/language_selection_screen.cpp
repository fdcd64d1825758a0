#include "screens/language/language_selection_screen.h"

#include "widgets/common/window_language.h"
#include "composition/start_hooks.h"
#include "generated/app_localizations.h"
#include "platform/layout_mode.h"
#include "routes/navigator.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "theme/script_fonts.h"
#include "platform/logger/logger.h"
#include "widgets/common/back_button_row.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/custom_button.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {
const QColor kSelectedRed = QColor::fromRgba(0xFFD32F2F);
}

LanguageTile::LanguageTile(const QString& code, const QString& initials, const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_code(code)
    , m_initials(initials)
    , m_name(name)
{
    setObjectName(QStringLiteral("languageTile_") + code);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(sizeHint());
}

void LanguageTile::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

QSize LanguageTile::sizeHint() const
{
    return {120, 96};
}

void LanguageTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit tapped(m_code);
}

void LanguageTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fg = m_selected ? kSelectedRed : AppColors::primaryBlue.darker(140);
    QColor badge = m_selected ? kSelectedRed : AppColors::primaryBlue;
    badge.setAlphaF(m_selected ? 0.2 : 0.12);
    const int top = (height() - 92) / 2;
    const QPointF centre(width() / 2.0, top + 28);
    p.setPen(Qt::NoPen);
    p.setBrush(badge);
    p.drawEllipse(centre, 28, 28);
    p.setPen(fg);
    // Each language's own name in its own script's font, whatever the interface language.
    p.setFont(script_fonts::textFont(m_initials, m_initials.size() > 1 ? 22 : 28, QFont::Bold));
    p.drawText(QRectF(centre.x() - 28, centre.y() - 28, 56, 56), Qt::AlignCenter, m_initials);
    p.setFont(script_fonts::textFont(m_name, 15, m_selected ? QFont::Bold : QFont::Normal));
    p.drawText(QRectF(0, top + 62, width(), 30), Qt::AlignHCenter | Qt::AlignTop, m_name);
}

LanguageSelectionScreen::LanguageSelectionScreen(const QStringList& languages, QWidget* parent)
    : QWidget(parent)
    , m_languages(languages)
    , m_appBarTitle(new QLabel(this))
    , m_header(new QLabel(this))
{
    setObjectName(QStringLiteral("languageSelectionScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::scafflodBackground);
    setPalette(pal);

    auto* outer = bareLayout<QVBoxLayout>(this, 0);

    // The page's app bar: title, and the back arrow only when a user is signed in.
    auto* appBar = new QFrame(this);
    appBar->setObjectName(QStringLiteral("languageAppBar"));
    appBar->setAttribute(Qt::WA_StyledBackground);
    // On a phone the bar is the dark bar of the phone's inner pages, its title and arrow white.
    const bool phone = LayoutMode::instance().isPhone();
    if (phone)
        appBar->setStyleSheet(QStringLiteral("#languageAppBar{background:%1;border:none;}").arg(cssColor(AppColors::sidebarDark)));
    else
        appBar->setStyleSheet(QStringLiteral("#languageAppBar{background:white;border-bottom:1px solid %1;}").arg(cssColor(AppColors::border)));
    appBar->setFixedHeight(56);
    auto* barRow = new QHBoxLayout(appBar);
    barRow->setContentsMargins(12, 0, 16, 0);
    m_appBarTitle->setObjectName(QStringLiteral("languageAppBarTitle"));
    m_appBarTitle->setFont(AppTheme::baseFont(18, QFont::Bold));
    if (phone) {
        QPalette titlePalette = m_appBarTitle->palette();
        titlePalette.setColor(QPalette::WindowText, Qt::white);
        m_appBarTitle->setPalette(titlePalette);
        m_appBarTitle->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    }
    m_backRow = new BackButtonRow({}, m_appBarTitle, phone ? std::optional<QColor>(Qt::white) : std::nullopt, appBar);
    barRow->addWidget(m_backRow);
    outer->addWidget(appBar);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(0);
    outer->addLayout(body, 1);
    body->addSpacing(8);
    m_header->setObjectName(QStringLiteral("selectLanguageHeader"));
    m_header->setFont(AppTheme::baseFont(22, QFont::Bold));
    m_header->setContentsMargins(4, 0, 4, 8);
    body->addWidget(m_header);
    auto* divider = new QFrame(this);
    divider->setProperty("role", QStringLiteral("divider"));
    divider->setFixedHeight(2);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background:%1;").arg(cssColor(AppColors::border)));
    body->addWidget(divider);
    body->addSpacing(32);

    // Four tiles in a row need some 560 px: a phone stands them two by two, each whole in the window.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(16);
    const int perRow = phone ? 2 : 4;
    for (const QString& code : m_languages) {
        auto* tile = new LanguageTile(code, initials(code), displayName(code), this);
        connect(tile, &LanguageTile::tapped, this, &LanguageSelectionScreen::selectLanguage);
        const int at = int(m_tiles.size());
        grid->addWidget(tile, at / perRow, at % perRow, Qt::AlignTop);
        m_tiles.push_back(tile);
    }
    for (int c = 0; c < perRow; ++c)
        grid->setColumnStretch(c, 1);
    body->addLayout(grid);
    body->addStretch(1);
    body->addSpacing(16);

    auto* doneRow = new QHBoxLayout;
    doneRow->addStretch(1);
    m_done = new CustomButton(QString(), [this] { done(); }, this);
    m_done->setObjectName(QStringLiteral("languageDoneButton"));
    m_done->setFixedWidth(140);
    doneRow->addWidget(m_done);
    body->addLayout(doneRow);
    body->addSpacing(8);

    bool signedIn = false;
    try {
        const auto& getUserId = StartHooks::instance().getUserId;
        signedIn = getUserId && getUserId().has_value();
    } catch (const std::exception&) {
    }
    m_backRow->backButton()->setVisible(signedIn);

    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &LanguageSelectionScreen::retranslateUi);
    retranslateUi();
    selectLanguage(QStringLiteral("en"));
    fechCurrentLocale();
}

QString LanguageSelectionScreen::displayName(const QString& code)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("en"), QStringLiteral("English")}, {QStringLiteral("hi"), QStringLiteral("हिन्दी")},
        {QStringLiteral("gu"), QStringLiteral("ગુજરાતી")}, {QStringLiteral("mr"), QStringLiteral("मराठी")}};
    return names.value(code, code.toUpper());
}

QString LanguageSelectionScreen::initials(const QString& code)
{
    static const QHash<QString, QString> initials = {
        {QStringLiteral("en"), QStringLiteral("E")}, {QStringLiteral("hi"), QStringLiteral("हिं")},
        {QStringLiteral("gu"), QStringLiteral("ગુ")}, {QStringLiteral("mr"), QStringLiteral("म")}};
    return initials.value(code, code.toUpper());
}

void LanguageSelectionScreen::fechCurrentLocale()
{
    std::optional<QString> stored;
    try {
        const auto& getLocale = StartHooks::instance().getLocale;
        stored = getLocale ? getLocale() : std::nullopt;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Language] Failed to read the stored language"), QString::fromUtf8(e.what()));
    }
    if (!stored)
        return;
    selectLanguage(m_languages.contains(*stored) ? *stored : QStringLiteral("en"));
}

void LanguageSelectionScreen::selectLanguage(const QString& code)
{
    m_selected = code;
    for (LanguageTile* t : m_tiles)
        t->setSelected(t->code() == code);
}

void LanguageSelectionScreen::done()
{
    QPointer<LanguageSelectionScreen> self(this);
    window_language::switchTo(this, m_selected);
    try {
        if (const auto& save = StartHooks::instance().saveLocale)
            save(m_selected);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Language] Failed to store the language"), QString::fromUtf8(e.what()));
        return;
    }
    if (!self)
        return;
    std::optional<QString> userId;
    try {
        if (const auto& get = StartHooks::instance().getUserId)
            userId = get();
    } catch (const std::exception&) {
    }
    Navigator* nav = Navigator::of(this);
    if (!nav)
        return;
    if (!userId)
        nav->pushNamedAndRemoveUntilEmpty(QStringLiteral("/login"));
    else
        nav->pop();
}

void LanguageSelectionScreen::retranslateUi()
{
    m_appBarTitle->setText(loc("language"));
    m_header->setText(loc("selectLanguage"));
    m_done->setText(loc("done"));
}
