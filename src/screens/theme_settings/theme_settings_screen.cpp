/*
 * Draws a card per colour preset and hands the tapped one to the theme cubit. The screen stacks
 * three pages (progress, list, failure message), and render() picks one from the cubit's state
 * whenever the cubit signals a change. The cards are thrown away and rebuilt from the saved
 * theme's id, so none has to be kept in step. A tap runs from the card's tapped signal to
 * applyPreset(), which leaves the screen before it updates the cubit.
 */
#include "screens/theme_settings/theme_settings_screen.h"

#include "composition/shared_theme_cubit.h"
#include "cubit/theme/theme_cubit.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/back_button_row.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/tap_frame.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

ThemePresetCard::ThemePresetCard(const ThemeModel& theme, bool selected, QWidget* parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_selected(selected)
{
    setObjectName(QStringLiteral("themeCard_") + theme.id);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(sizeHint().height());
}

QSize ThemePresetCard::sizeHint() const
{
    return {480, 82};
}

void ThemePresetCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (isTapRelease(this, event))
        emit tapped(m_theme);
}

void ThemePresetCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = m_theme.primary;
    const qreal bw = m_selected ? 2 : 1;
    QPainterPath card;
    // Inset by half the pen width, because the stroke is centred on the path. With width 2, a 480
    // by 82 card gets a path from 1 to 479 across, and the stroke just reaches the edge without
    // being clipped.
    card.addRoundedRect(QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), 12, 12);
    QColor fill = Qt::white;
    if (m_selected) {
        fill = primary;
        fill.setAlphaF(0.1);
        // The tint has only 10% opacity, so white goes under it; otherwise the screen's background
        // would show through.
        p.fillPath(card, Qt::white);
    }
    p.fillPath(card, fill);
    p.setPen(QPen(m_selected ? primary : AppColors::border, bw));
    p.drawPath(card);

    const QRectF swatch(16, (height() - 50) / 2.0, 50, 50);
    QPainterPath sw;
    sw.addRoundedRect(swatch, 8, 8);
    p.fillPath(sw, primary);
    if (m_selected)
        p.drawPixmap(QPointF(swatch.center().x() - 14, swatch.center().y() - 14), AppIcons::pixmap(AppIcons::Icon::check, 28, Qt::white));

    const qreal textX = swatch.right() + 16;
    p.setPen(m_selected ? primary : AppColors::textDark);
    p.setFont(AppTheme::baseFont(16, QFont::DemiBold));
    if (m_selected) {
        // Name and caption fit beside the swatch: at height 82 they take y 16 to 42 and 42 to 62,
        // and the swatch ends at 66.
        p.drawText(QRectF(textX, swatch.top(), 300, 26), Qt::AlignLeft | Qt::AlignVCenter, m_theme.name);
        p.setFont(AppTheme::baseFont(12, QFont::Medium));
        p.drawText(QRectF(textX, swatch.top() + 26, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, loc("currentTheme"));
        p.drawPixmap(QPointF(width() - 16 - 24, (height() - 24) / 2.0), AppIcons::pixmap(AppIcons::Icon::checkCircle, 24, primary));
    } else {
        p.drawText(QRectF(textX, 0, 300, height()), Qt::AlignLeft | Qt::AlignVCenter, m_theme.name);
    }
}

ThemeSettingsScreen::ThemeSettingsScreen(QWidget* parent)
    : QWidget(parent)
    , m_cubit(sharedThemeCubit())
{
    setObjectName(QStringLiteral("themeSettingsScreen"));
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 0);
    outer->setSpacing(0);
    outer->addWidget(new BackButtonRow({}, nullptr, std::nullopt, this));

    auto* bodyHost = new QWidget(this);
    m_body = new QStackedLayout(bodyHost);
    outer->addWidget(bodyHost, 1);

    m_loading = progressPage(bodyHost);
    m_body->addWidget(m_loading);

    auto* scroll = new QScrollArea(bodyHost);
    scroll->setObjectName(QStringLiteral("themeList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(16, 16, 16, 16);
    m_listLayout->setSpacing(12);
    scroll->setWidget(m_list);
    // Has to stay the second page added, since render() selects it by index 1.
    m_body->addWidget(scroll);

    m_failed = new QLabel(loc("failedToLoadTheme"), bodyHost);
    m_failed->setObjectName(QStringLiteral("themeLoadFailed"));
    static_cast<QLabel*>(m_failed)->setAlignment(Qt::AlignCenter);
    m_body->addWidget(m_failed);

    // The cards look up their caption while painting, so a repaint translates them; the label
    // stores its text and must be given it again.
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, [this] {
        static_cast<QLabel*>(m_failed)->setText(loc("failedToLoadTheme"));
        m_list->update();
    });
    connect(m_cubit.get(), &CubitBase::changed, this, &ThemeSettingsScreen::render);
    m_cubit->loadTheme();
    // Shows the current state even if loadTheme() has signalled no change yet.
    render();
}

void ThemeSettingsScreen::render()
{
    const ThemeState& s = m_cubit->state();
    if (std::holds_alternative<ThemeLoading>(s)) {
        m_body->setCurrentWidget(m_loading);
    } else if (std::holds_alternative<ThemeLoaded>(s) || std::holds_alternative<ThemeUpdating>(s)) {
        rebuildList();
        m_body->setCurrentIndex(1);
    } else {
        if (const auto* e = std::get_if<ThemeError>(&s))
            CommonSnackbar::showError(e->message);
        m_body->setCurrentWidget(m_failed);
    }
}

void ThemeSettingsScreen::rebuildList()
{
    // takeAt() gives up the layout item but not its widget, so each is disposed of separately; the
    // trailing stretch has no widget. Cards go through deleteLater() because a rebuild can start
    // inside a card's own tapped signal, by way of applyPreset() and the cubit.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const ThemeModel saved = m_cubit->savedTheme();
    for (const ThemeModel& preset : ThemeModel::presets()) {
        auto* card = new ThemePresetCard(preset, preset.id == saved.id, m_list);
        connect(card, &ThemePresetCard::tapped, this, &ThemeSettingsScreen::applyPreset);
        m_listLayout->addWidget(card);
    }
    m_listLayout->addStretch(1);
}

void ThemeSettingsScreen::applyPreset(const ThemeModel& theme)
{
    // A local owner, because the screen and its m_cubit may be gone after the pop.
    std::shared_ptr<ThemeCubit> cubit = m_cubit;
    // The screen closes first; the save and its states reach the application object.
    CommonSnackbar::showSuccess(theme.name + QLatin1Char(' ') + loc("themeAppliedSuccessfully"));
    // Without a navigator the screen stays open, and the theme is still applied.
    if (Navigator* nav = Navigator::of(this))
        nav->pop();
    cubit->updateTheme(theme);
}
