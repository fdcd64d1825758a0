/*
 * Shows the settings page and keeps it in step with two state holders, one for the settings record
 * and one for the shared theme. The constructor builds the whole page first, then connects both
 * holders to render() and starts their loading. render() shows the page when the state carries a
 * record, otherwise a status view with a spinner or an error and its retry button. The passcode
 * switch and the button texts are set from those states, not from the click itself. Two sync
 * counts reach their badges by a separate path, started at the end of buildPage().
 */
#include "screens/settings/settings_screen.h"

#include "screens/settings/export_data_panel.h"
#include "screens/settings/keyboard_shortcuts_panel.h"

#include "widgets/common/window_language.h"
#include "cubit/auth/auth_cubit.h"
#include "cubit/firm/firm_cubit.h"
#include "screens/firm/firm_screens.h"
#include "cubit/settings/settings_cubit.h"
#include "composition/shared_theme_cubit.h"
#include "cubit/theme/theme_cubit.h"
#include "generated/app_localizations.h"
#include "models/theme_model.h"
#include "platform/layout_mode.h"
#include "platform/build_flavour.h"
#include "platform/connectivity.h"
#include "routes/navigator.h"
#include "widgets/common/access_denied_page.h"
#include "screens/settings/pin_setup_dialog.h"
#include "screens/splash/passcode_gate.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "services/staff_permission_service.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "theme/script_fonts.h"
#include "platform/logger/logger.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/drop_shadow.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/new_feature_indicator.h"
#include "widgets/common/right_side_modal.h"
#include "utils/app_shortcuts.h"
#include "widgets/common/stream_count_badge.h"
#include "widgets/common/tap_frame.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// An on/off switch: a rounded track with a white knob, left when off, right when on.
class SwitchBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
    // A check box without text would otherwise ask only for the room of its style's indicator,
    // which paintEvent() does not draw.
    QSize sizeHint() const override { return {44, 24}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // QCheckBox takes clicks on its indicator and text only; here the whole rectangle counts, also
    // the margin around the track when the widget is larger.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The track keeps its own size in the middle of a box grown for a finger.
        QRectF box(0, 0, std::min(width(), 44), std::min(height(), 24));
        // In a widget of 60 by 40 the box lies at 8,8 and is still 44 by 24; a widget smaller than
        // that shrinks the box with it.
        box.moveCenter(QRectF(rect()).center());
        const QRectF track = box.adjusted(1, 1, -1, -1);
        QColor colour = isChecked() ? AppColors::primaryBlue : AppColors::border;
        if (!isEnabled())
            colour.setAlpha(120);
        p.setBrush(colour);
        p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        // At 44 by 24 the track runs from 1,1 to 43,23 and is 22 high, so the knob is 18 wide. Its
        // left edge lies at 1 + 2 = 3 when off and at 43 - 2 - 18 = 23 when on.
        const qreal knob = track.height() - 4;
        const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
        if (hasFocus()) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(AppColors::primaryBlue.lighter(150), 1.5));
            p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), box.height() / 2.0, box.height() / 2.0);
        }
    }
};

// One entry of the language menu. `code` is compared with the language of the settings record and
// `shortLabel` stands on the button; `ownName` is not Latin-1 and must be read with fromUtf8().
struct Language {
    const char* code;
    const char* ownName;
    const char* englishName;
    const char* shortLabel;
};

// The order here is the order of the menu. shortLabel() searches the same table, so the menu and
// the button cannot disagree about a language.
const Language kLanguages[] = {
    {"en", "English", "English", "EN"},
    {"hi", "हिंदी", "Hindi", "HI"},
    {"gu", "ગુજરાતી", "Gujarati", "GU"},
    {"mr", "मराठी", "Marathi", "MR"},
};

// Gives the record for the two states that carry one, and nullptr for the rest. The pointer leads
// into the state itself, so it is good only until the holder takes a new state: use it at once and
// do not keep it.
const SettingsModel* shownRecord(const SettingsState& s)
{
    if (const auto* l = std::get_if<SettingsLoaded>(&s))
        return &l->settings;
    if (const auto* u = std::get_if<SettingsUpdating>(&s))
        return &u->settings;
    return nullptr;
}

// Returns a copy, so the result outlives a change of state. Without a holder, or before a theme
// has been loaded, the first preset stands in, which means that presets() must not be empty.
ThemeModel currentPreset(const ThemeCubit* theme)
{
    if (theme) {
        if (const auto* l = std::get_if<ThemeLoaded>(&theme->state()))
            return l->theme;
        if (const auto* u = std::get_if<ThemeUpdating>(&theme->state()))
            return u->theme;
    }
    return ThemeModel::presets().front();
}

// A card that runs its action when clicked anywhere.
class ClickCard : public QFrame {
public:
    ClickCard(std::function<void()> onClick, QWidget* parent = nullptr)
        : QFrame(parent)
        , m_onClick(std::move(onClick))
    {
        if (m_onClick)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The base handler still uses the card after the action returns, so an action must not
        // delete the card on the spot.
        if (m_onClick && isTapRelease(this, e))
            m_onClick();
        QFrame::mouseReleaseEvent(e);
    }

private:
    std::function<void()> m_onClick;
};

// InstantPopup opens the menu on a plain click, so a button with a menu needs no click handler.
// The style sheet hides Qt's own menu arrow; render() writes a "▾" into the text of the language
// and theme buttons instead.
QToolButton* headerButton(const QString& name, const QString& tooltip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(tooltip);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setMinimumHeight(38);
    b->setStyleSheet(QStringLiteral("QToolButton{background:white;border:1px solid %1;border-radius:8px;padding:4px 10px;color:%2;}"
                                    "QToolButton::menu-indicator{image:none;width:0;}"
                                    "QToolButton:disabled{color:%3;}")
                         .arg(cssColor(AppColors::border), cssColor(AppColors::textDark), cssColor(AppColors::textGrey)));
    return b;
}

// Draws the colour as a 10 pixel dot for the theme button or as an 18 pixel rounded square for the
// menu. The transparent fill comes first because a new QPixmap has undefined content.
QPixmap swatch(const QColor& c, bool dot)
{
    QPixmap p(dot ? 10 : 18, dot ? 10 : 18);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(c);
    painter.setPen(Qt::NoPen);
    if (dot)
        painter.drawEllipse(p.rect());
    else
        painter.drawRoundedRect(p.rect(), 4, 4);
    return p;
}

} // namespace

SettingsScreen::SettingsScreen(std::optional<int> menuIndex, QWidget* parent)
    : QWidget(parent)
    , m_menuIndex(menuIndex)
    , m_settings(getIt().create<SettingsCubit>())
    , m_theme(sharedThemeCubit())
{
    setObjectName(QStringLiteral("settingsScreen"));
    // The firm holder is optional: m_firms stays empty where none is registered.
    if (getIt().isRegistered<FirmCubit>())
        m_firms = std::shared_ptr<FirmCubit>(getIt().create<FirmCubit>().release());
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#settingsScreen{background:%1;}").arg(cssColor(AppColors::scafflodBackground)));
    m_stack = new QStackedLayout(this);
    m_status = new QWidget(this);
    // render() fetches this layout and casts it to QVBoxLayout, so its type must stay the same.
    new QVBoxLayout(m_status);
    m_stack->addWidget(m_status);
    // The page must exist before the first render(), which writes to its buttons and its switch.
    m_page = buildPage();
    m_stack->addWidget(m_page);
    connect(m_settings.get(), &CubitBase::changed, this, &SettingsScreen::render);
    if (m_theme) {
        connect(m_theme.get(), &CubitBase::changed, this, &SettingsScreen::render);
        // The icons and buttons of the page carry the colours they were drawn in: once a chosen
        // preset is in force the page is built again in it, as after a language change.
        connect(m_theme.get(), &CubitBase::changed, this, [this] {
            // Picking a preset stores its id; the change signals that follow are ignored until the
            // state is ThemeLoaded with that same id. The first load of the theme finds no id
            // stored and so causes no rebuild.
            const auto* loaded = std::get_if<ThemeLoaded>(&m_theme->state());
            if (m_pendingThemeId.isEmpty() || !loaded || loaded->theme.id != m_pendingThemeId)
                return;
            // Cleared before the rebuild is queued, so that a further change signal does not queue
            // a second one.
            m_pendingThemeId.clear();
            // The zero timer lets the receivers of the signal finish first, and `this` as its
            // context drops the call if the screen is gone by then.
            QTimer::singleShot(0, this, [this] { openRoute(QStringLiteral("/settings"), true); });
        });
        m_theme->loadTheme();
    }
    m_settings->loadSettings();
    render();
    loadStaffFlag();
}

// Both sources of callbacks are cut before the members go. The theme holder is shared and can
// outlive the screen, and QObject's own disconnect comes only after the members have been
// destroyed; a change in between would run render() on them.
SettingsScreen::~SettingsScreen()
{
    m_backlog.cancel();
    if (m_theme)
        disconnect(m_theme.get(), nullptr, this, nullptr);
}

// A code outside the table reads as "EN", so the button has a label in any case: "gu" gives "GU",
// "fr" gives "EN".
QString SettingsScreen::shortLabel(const QString& languageCode)
{
    for (const Language& l : kLanguages)
        if (languageCode == QLatin1String(l.code))
            return QString::fromLatin1(l.shortLabel);
    return QStringLiteral("EN");
}

// The word must match exactly, in capitals and without spaces around it: "delete" and "DELETE "
// both give the message. nullopt means that it passes.
std::optional<QString> SettingsScreen::checkDeleteConfirmation(const QString& text)
{
    if (text != QStringLiteral("DELETE"))
        return QStringLiteral("Type 'DELETE' to delete account");
    return std::nullopt;
}

// Searches the whole tree below the screen, so a card wrapped in a PermissionGuard is found too.
// Card names must be unique, as only one match is returned.
QWidget* SettingsScreen::card(const QString& objectName) const
{
    return findChild<QWidget*>(objectName);
}

// Walks up from the card and reports false at the first hidden widget, so a hidden wrapper counts,
// and so does a page that lies behind the status view. The walk stops below the screen, whose own
// hidden state is not asked. An unknown name gives false.
bool SettingsScreen::isCardShown(const QString& objectName) const
{
    QWidget* c = card(objectName);
    if (!c)
        return false;
    for (QWidget* w = c; w && w != this; w = w->parentWidget())
        if (w->isHidden())
            return false;
    return true;
}

QString SettingsScreen::versionText() const
{
    return m_version ? m_version->text() : QString();
}

// `contents` wins over `onClick`: a card with controls inside gets no click action, so a click
// between them does nothing. The card takes over `suffix` and `contents` as children and is itself
// returned without a parent, so the caller has to put it in a layout or a guard.
QWidget* SettingsScreen::makeCard(const QString& name, const QPixmap& icon, const QString& title, const QString& subtitle,
                                  std::function<void()> onClick, QWidget* suffix, QWidget* contents, const QString& newFeatureKey)
{
    auto* card = new ClickCard(contents ? std::function<void()>() : std::move(onClick));
    card->setObjectName(name);
    // The id selector keeps the border and background off the widgets inside the card.
    card->setStyleSheet(QStringLiteral("#%1{background:white;border:1px solid %2;border-radius:12px;}").arg(name, cssColor(AppColors::border)));
    addDropShadow(card, 10, QPointF(0, 2), 18);
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(16, 14, 16, 14);
    col->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    auto* iconLabel = new QLabel(card);
    iconLabel->setPixmap(icon);
    head->addWidget(iconLabel);
    auto* titleLabel = new QLabel(title, card);
    titleLabel->setObjectName(QStringLiteral("settingsCardTitle"));
    titleLabel->setFont(AppTheme::baseFont(15, QFont::Bold));
    titleLabel->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(AppColors::textDark)));
    head->addWidget(titleLabel);
    if (!newFeatureKey.isEmpty())
        head->addWidget(new NewFeatureTag(newFeatureKey, AppColors::textDark, 9, card));
    head->addStretch(1);
    if (suffix) {
        suffix->setParent(card);
        head->addWidget(suffix);
    }
    col->addLayout(head);
    if (!subtitle.trimmed().isEmpty()) {
        auto* sub = new QLabel(subtitle, card);
        sub->setWordWrap(true);
        sub->setFont(AppTheme::baseFont(12));
        sub->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(AppColors::textGrey)));
        col->addWidget(sub);
    }
    if (contents) {
        contents->setParent(card);
        col->addWidget(contents);
    }
    return card;
}

QWidget* SettingsScreen::buildPage()
{
    // A phone window stands what the desktop puts side by side one under the other: the header's
    // buttons on a line of their own under the title, the three columns of cards as one.
    const bool phone = LayoutMode::instance().isPhone();
    auto* page = new QWidget(this);
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(phone ? 16 : 24, phone ? 12 : 20, phone ? 16 : 24, 12);
    col->setSpacing(6);

    // Header: title, then language, theme and logout at the right end.
    auto* header = new QHBoxLayout;
    // On a desktop both names mean one row. On a phone the layout and logout buttons go to the
    // second row, while title, language and theme keep the first.
    auto* secondLine = phone ? new QHBoxLayout : header;
    auto* title = new QLabel(loc("menuSettings"), page);
    title->setObjectName(QStringLiteral("settingsTitle"));
    title->setFont(AppTheme::baseFont(24, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
    header->addWidget(title);
    header->addStretch(1);
    m_languageButton = headerButton(QStringLiteral("settingsLanguageButton"), loc("language"), page);
    m_languageButton->setIcon(FrameIcons::icon(FrameIcons::Icon::list, 18, AppColors::textDark));
    auto* languageMenu = new QMenu(m_languageButton);
    m_languageButton->setMenu(languageMenu);
    // The menu is filled anew at each opening, so the tick follows the record of that moment;
    // without a record English is ticked. clear() also deletes the old actions, as they belong to
    // the menu.
    connect(languageMenu, &QMenu::aboutToShow, this, [this, languageMenu] {
        languageMenu->clear();
        const SettingsModel* record = shownRecord(m_settings->state());
        const QString current = record ? record->language : QStringLiteral("en");
        for (const Language& l : kLanguages) {
            const QString code = QString::fromLatin1(l.code);
            QAction* a = languageMenu->addAction(QStringLiteral("%1   %2 (%3)").arg(QString::fromLatin1(l.shortLabel), QString::fromUtf8(l.ownName),
                                                                                   QString::fromLatin1(l.englishName)));
            a->setData(code);
            // The font is chosen from the name itself, since the names are written in different
            // scripts.
            a->setFont(script_fonts::textFont(QString::fromUtf8(l.ownName)));
            a->setCheckable(true);
            a->setChecked(code == current);
            connect(a, &QAction::triggered, this, [this, code] { chooseLanguage(code); });
        }
    });
    header->addWidget(m_languageButton);
    m_themeButton = headerButton(QStringLiteral("settingsThemeButton"), loc("settingsCustomizeAppearance"), page);
    auto* themeMenu = new QMenu(m_themeButton);
    m_themeButton->setMenu(themeMenu);
    connect(themeMenu, &QMenu::aboutToShow, this, [this, themeMenu] {
        themeMenu->clear();
        const ThemeModel current = currentPreset(m_theme.get());
        for (const ThemeModel& preset : ThemeModel::presets()) {
            QAction* a = themeMenu->addAction(QIcon(swatch(preset.primary, false)), preset.name);
            a->setCheckable(true);
            a->setChecked(preset.id == current.id);
            connect(a, &QAction::triggered, this, [this, preset] {
                if (m_theme) {
                    // Set before updateTheme(), since a change signal sent within that call must
                    // already find the id the constructor's handler compares with.
                    m_pendingThemeId = preset.id;
                    m_theme->updateTheme(preset);
                }
                CommonSnackbar::showSuccess(preset.name + QLatin1Char(' ') + loc("themeAppliedSuccessfully"));
            });
        }
    });
    header->addWidget(m_themeButton);
    // The layout the user asks for: automatic (by the window's width), desktop or phone.
    auto* layoutButton = headerButton(QStringLiteral("settingsLayoutButton"), loc("phoneLayoutTitle"), page);
    layoutButton->setText(loc("phoneLayoutTitle"));
    auto* layoutMenu = new QMenu(layoutButton);
    layoutButton->setMenu(layoutMenu);
    connect(layoutMenu, &QMenu::aboutToShow, this, [this, layoutMenu] {
        layoutMenu->clear();
        const QString current = LayoutMode::instance().setting();
        for (const auto& [word, key] : {std::pair{QString(), "phoneLayoutAuto"}, std::pair{QStringLiteral("desktop"), "phoneLayoutDesktop"},
                                        std::pair{QStringLiteral("phone"), "phoneLayoutPhone"}}) {
            QAction* a = layoutMenu->addAction(loc(key));
            a->setObjectName(QStringLiteral("settingsLayout_") + (word.isEmpty() ? QStringLiteral("auto") : word));
            a->setCheckable(true);
            a->setChecked(current == word);
            // The action fires after the loop has ended, so it keeps its own copy of the word.
            const QString chosen = word;
            connect(a, &QAction::triggered, this, [chosen] { LayoutMode::instance().setSetting(chosen); });
        }
    });
    secondLine->addWidget(layoutButton);
    if (phone)
        secondLine->addStretch(1);
    auto* logoutButton = new QToolButton(page);
    logoutButton->setObjectName(QStringLiteral("settingsLogoutButton"));
    logoutButton->setText(loc("settingsLogout"));
    logoutButton->setToolTip(loc("settingsLogout"));
    logoutButton->setCursor(Qt::PointingHandCursor);
    logoutButton->setIcon(FrameIcons::icon(FrameIcons::Icon::arrowRight, 18, AppColors::errorRed));
    logoutButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    logoutButton->setMinimumHeight(38);
    logoutButton->setStyleSheet(QStringLiteral("QToolButton{background:#FDECEC;border:none;border-radius:19px;padding:4px 14px;color:%1;font-weight:600;}")
                                    .arg(cssColor(AppColors::errorRed)));
    connect(logoutButton, &QToolButton::clicked, this, [this] { logout(); });
    secondLine->addWidget(logoutButton);
    col->addLayout(header);
    if (phone)
        col->addLayout(secondLine);
    auto* line = new QLabel(loc("settingsManagePreferences"), page);
    line->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    col->addWidget(line);
    col->addSpacing(10);

    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("settingsColumns"));
    inner->setStyleSheet(QStringLiteral("#settingsColumns{background:transparent;}"));
    // Both kinds are a QBoxLayout, so the code below adds its columns with a stretch without
    // asking which one it has.
    QBoxLayout* columns = phone ? static_cast<QBoxLayout*>(new QVBoxLayout(inner)) : new QHBoxLayout(inner);
    columns->setContentsMargins(2, 2, 2, 2);
    columns->setSpacing(16);
    auto* left = new QVBoxLayout;
    auto* middle = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (QVBoxLayout* c : {left, middle, right})
        c->setSpacing(14);

    // Left: security and the printer settings.
    auto* switchRow = new QWidget;
    auto* sr = new QHBoxLayout(switchRow);
    sr->setContentsMargins(0, 6, 0, 0);
    auto* texts = new QVBoxLayout;
    auto* st = new QLabel(loc("settingsPasscodeProtection"), switchRow);
    st->setFont(AppTheme::baseFont(13, QFont::DemiBold));
    st->setWordWrap(true);
    st->setStyleSheet(QStringLiteral("border:none;"));
    texts->addWidget(st);
    auto* sd = new QLabel(loc("settingsPasscodeProtectionHint"), switchRow);
    sd->setWordWrap(true);
    sd->setFont(AppTheme::baseFont(11));
    sd->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(AppColors::textGrey)));
    texts->addWidget(sd);
    sr->addLayout(texts, 1);
    m_passcodeSwitch = new SwitchBox(switchRow);
    m_passcodeSwitch->setObjectName(QStringLiteral("settingsPasscodeSwitch"));
    m_passcodeSwitch->setCursor(Qt::PointingHandCursor);
    m_passcodeSwitch->setFixedSize(44, 24);
    // The switch follows the stored record; a click asks for the change.
    connect(m_passcodeSwitch, &QCheckBox::clicked, this, [this](bool on) {
        const SettingsModel* record = shownRecord(m_settings->state());
        // Qt has already flipped the box when clicked arrives, so it is set back first. Stored off
        // and clicked: `on` is true, the switch returns to off and togglePasscode(true) is called;
        // render() moves the knob once the record says so. setChecked() does not send clicked, so
        // this cannot loop.
        m_passcodeSwitch->setChecked(record && record->isPasscodeEnabled);
        togglePasscode(on);
    });
    sr->addWidget(m_passcodeSwitch, 0, Qt::AlignVCenter);
    left->addWidget(makeCard(QStringLiteral("settingsCardSecurity"), FrameIcons::pixmap(FrameIcons::Icon::settings, 22, AppColors::primaryBlue),
                             loc("settingsSecurity"), QString(), {}, nullptr, switchRow));
    left->addWidget(new PermissionGuard(AppModule{QStringLiteral("template_settings"), QStringLiteral("Template Settings")}, {},
                                        makeCard(QStringLiteral("settingsCardPrinter"), FrameIcons::pixmap(FrameIcons::Icon::description, 22, AppColors::primaryBlue),
                                                 loc("printingSettingsTitle"), loc("settingsManagePrinterLayout"),
                                                 [this] { openRoute(QStringLiteral("/printer_settings"), true); })));
    left->addStretch(1);

    // Middle: shortcuts, conflicts, activity, staff and the Tally export.
    middle->addWidget(makeCard(QStringLiteral("settingsCardShortcuts"), FrameIcons::pixmap(FrameIcons::Icon::list, 22, AppColors::primaryBlue),
                               loc("settingsKeyboardShortcuts"), loc("settingsKeyboardShortcutsHint"),
                               [this] { showRightSideModal([] { return new KeyboardShortcutsPanel; }, this, 0.3); }));
    // Made without a parent, as makeCard() adopts the badge. The member is kept so that the
    // backlog callback at the end can reach it.
    m_conflicts = new StreamCountBadge(loc("settingsBadgePending"), AppColors::errorRed);
    m_conflicts->setObjectName(QStringLiteral("settingsConflictBadge"));
    middle->addWidget(makeCard(QStringLiteral("settingsCardConflicts"), AppIcons::pixmap(AppIcons::Icon::errorOutline, 22, AppColors::primaryBlue),
                               loc("settingsConflictCenter"), loc("settingsConflictCenterHint"),
                               [this] { openRoute(QStringLiteral("/conflict-center"), false); }, m_conflicts));
    m_unsynced = new StreamCountBadge(loc("settingsBadgeUnsynced"), AppColors::accentOrange);
    m_unsynced->setObjectName(QStringLiteral("settingsUnsyncedBadge"));
    middle->addWidget(makeCard(QStringLiteral("settingsCardActivity"), FrameIcons::pixmap(FrameIcons::Icon::hourglass, 22, AppColors::primaryBlue),
                               loc("settingsActivityLogs"), loc("settingsActivityLogsHint"),
                               [this] { openRoute(QStringLiteral("/activity-logs-screen"), false); }, m_unsynced));
    middle->addWidget(new PermissionGuard(std::nullopt,
                                          {AppModule{QStringLiteral("view_role"), QStringLiteral("View Role")},
                                           AppModule{QStringLiteral("view_user"), QStringLiteral("View User")}},
                                          makeCard(QStringLiteral("settingsCardStaff"), FrameIcons::pixmap(FrameIcons::Icon::person, 22, AppColors::primaryBlue),
                                                   loc("settingsStaffPermissions"), loc("settingsManageStaff"),
                                                   [this] {
                                                       // The key must be the one given to the card's tag
                                                       // below, or the tag and the visit would not belong
                                                       // together.
                                                       NewFeatureHelper::markVisited(QStringLiteral("new_feature_staff_permissions"));
                                                       openRoute(QStringLiteral("/staff_role"), true);
                                                   },
                                                   nullptr, nullptr, QStringLiteral("new_feature_staff_permissions"))));
    middle->addWidget(new PermissionGuard(AppModule{QStringLiteral("reports"), QStringLiteral("Reports")}, {},
                                          makeCard(QStringLiteral("settingsCardTally"), FrameIcons::pixmap(FrameIcons::Icon::download, 22, AppColors::primaryBlue),
                                                   loc("settingsTallyExport"), loc("settingsTallyExportHint"),
                                                   [this] { showRightSideModal([] { return new ExportDataPanel; }, this, 0.35); })));
    middle->addStretch(1);

    // Right: the firms of the company, managed in place (search, add, edit, delete) down the
    // whole column.
    m_firmPanel = new FirmScreenDesktop(nullptr, true);
    m_firmPanel->setMinimumHeight(360);
    auto* firmCard = makeCard(QStringLiteral("settingsCardFirms"), FrameIcons::pixmap(FrameIcons::Icon::business, 22, AppColors::primaryBlue),
                              loc("settingsMultiFirm"), QString(), {}, nullptr, m_firmPanel);
    // makeCard() adds its contents without a stretch. With one, the firm panel takes the spare
    // height of its card, just as the guard below takes that of the column, which has no stretch
    // at its end.
    if (auto* cardColumn = qobject_cast<QVBoxLayout*>(firmCard->layout()))
        cardColumn->setStretchFactor(m_firmPanel, 1);
    right->addWidget(new PermissionGuard(AppModule{QStringLiteral("company_settings"), QStringLiteral("Company Settings")}, {}, firmCard), 1);
    columns->addLayout(left, 1);
    columns->addLayout(middle, 1);
    columns->addLayout(right, 1);
    scroll->setWidget(inner);
    col->addWidget(scroll, 1);

    // Bottom: the version and, for the owner, the "More" menu.
    auto* bottom = new QHBoxLayout;
    m_version = new QLabel(page);
    m_version->setObjectName(QStringLiteral("settingsVersion"));
    // The version set on the application wins over the macro, which must be a plain string literal
    // because QStringLiteral accepts nothing else.
    const QString version = QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral(ORVANE_VERSION) : QCoreApplication::applicationVersion();
    m_version->setText((isDevApp() ? QStringLiteral("Dev ") : QString()) + loc("version") + QStringLiteral(": ") + version);
    m_version->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    bottom->addWidget(m_version);
    bottom->addStretch(1);
    m_moreButton = headerButton(QStringLiteral("settingsMoreButton"), QStringLiteral("More"), page);
    m_moreButton->setText(QStringLiteral("⋮"));
    m_moreButton->setFixedSize(38, 38);
    auto* more = new QMenu(m_moreButton);
    QAction* del = more->addAction(QStringLiteral("Delete Account"));
    del->setData(QStringLiteral("delete_account"));
    connect(del, &QAction::triggered, this, [this] { deleteAccount(); });
    m_moreButton->setMenu(more);
    // Hidden from the start; neither buildPage() nor render() shows it.
    m_moreButton->hide();
    bottom->addWidget(m_moreButton);
    col->addLayout(bottom);

    // A count may arrive when the screen is already gone, so the callbacks hold a guarded pointer
    // instead of `this`.
    QPointer<SettingsScreen> self(this);
    // A registered watch replaces the member before start(), since replacing it afterwards would
    // discard the one that was started. Both badges must exist by now, as the callbacks use them
    // unchecked.
    if (getIt().isRegistered<SyncBacklogWatch>())
        m_backlog = std::move(*getIt().create<SyncBacklogWatch>());
    m_backlog.start(
        [self](int n) {
            if (self)
                self->m_conflicts->setCount(n);
        },
        [self](int n) {
            if (self)
                self->m_unsynced->setCount(n);
        });
    return page;
}

// Runs at each change of either holder, so it must bear being repeated in the same state. A record
// that is being updated still counts as a record: the page stays in view during a save instead of
// giving way to the status view.
void SettingsScreen::render()
{
    const SettingsState& s = m_settings->state();
    if (const SettingsModel* record = shownRecord(s)) {
        m_stack->setCurrentWidget(m_page);
        m_languageButton->setText(shortLabel(record->language) + QStringLiteral(" ▾"));
        // Locked while an update is under way, so that a second language cannot be picked before
        // the first is settled.
        m_languageButton->setEnabled(!std::holds_alternative<SettingsUpdating>(s));
        m_passcodeSwitch->setChecked(record->isPasscodeEnabled);
        const ThemeModel preset = currentPreset(m_theme.get());
        m_themeButton->setIcon(QIcon(swatch(preset.primary, true)));
        m_themeButton->setText(QStringLiteral("▾"));
        // The button shows only a colour; the property makes the id of the preset readable from
        // outside.
        m_themeButton->setProperty("presetId", preset.id);
        return;
    }
    // Loading, error or nothing yet.
    QLayout* l = m_status->layout();
    // takeAt() only hands the items out, so each is deleted here. The widgets wait for
    // deleteLater(), because a click on retry can lead straight back into render() while that
    // button is still handling the click.
    while (QLayoutItem* item = l->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    auto* col = static_cast<QVBoxLayout*>(l);
    // This stretch and the one at the end centre the content; in a state that is neither loading
    // nor error the view stays blank.
    col->addStretch(1);
    if (std::holds_alternative<SettingsLoading>(s)) {
        col->addWidget(new CircularProgressIndicator(m_status), 0, Qt::AlignCenter);
    } else if (const auto* e = std::get_if<SettingsError>(&s)) {
        auto* icon = new QLabel(m_status);
        icon->setPixmap(AppIcons::pixmap(AppIcons::Icon::error, 48, AppColors::errorRed));
        col->addWidget(icon, 0, Qt::AlignCenter);
        auto* t = new QLabel(loc("settingsErrorLoading"), m_status);
        t->setObjectName(QStringLiteral("settingsErrorTitle"));
        t->setFont(AppTheme::baseFont(16, QFont::Bold));
        col->addWidget(t, 0, Qt::AlignCenter);
        auto* m = new QLabel(e->message, m_status);
        m->setObjectName(QStringLiteral("settingsErrorMessage"));
        m->setWordWrap(true);
        m->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
        col->addWidget(m, 0, Qt::AlignCenter);
        auto* retry = new CustomButton(loc("retry"), [this] { m_settings->loadSettings(); }, m_status);
        retry->setObjectName(QStringLiteral("settingsRetryButton"));
        retry->setFixedWidth(160);
        col->addWidget(retry, 0, Qt::AlignCenter);
    }
    col->addStretch(1);
    m_stack->setCurrentWidget(m_status);
}
