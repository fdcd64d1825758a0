/*
 * Builds the white cards, the icon tiles and the headings that the dashboard blocks are made of. A
 * figure card lays out its icon row and three empty labels once in its constructor, and the
 * setters later change just the text. RevenueFigureCards works in two steps: make creates the six
 * cards under a parent, then show writes a RevenueAnalytics into them and can be repeated whenever
 * the figures or the language change.
 */
#include "screens/dashboard/widgets/dashboard_card.h"

#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "utils/utills.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

DashboardCard::DashboardCard(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("dashboardCard"));
    setAttribute(Qt::WA_StyledBackground, true);
    // The rule is bound to the object name, so the border and radius apply to the card itself and
    // not to the labels and frames inside it.
    setStyleSheet(QStringLiteral("#dashboardCard{background:white;border:1px solid %1;border-radius:10px;}").arg(cssColor(AppColors::border)));
}

// The tile is 16 px larger than the icon, which leaves 8 px on each side: an icon of 20 gives a
// square of 36. The background is the accent at 12 percent opacity, while the icon keeps the full
// accent.
QLabel* dashboardIconTile(FrameIcons::Icon icon, const QColor& accent, int size, QWidget* parent)
{
    auto* tile = new QLabel(parent);
    QColor tint = accent;
    tint.setAlphaF(0.12);
    tile->setFixedSize(size + 16, size + 16);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(FrameIcons::pixmap(icon, size, accent));
    tile->setStyleSheet(QStringLiteral("background:rgba(%1,%2,%3,%4);border:none;border-radius:8px;")
                            .arg(tint.red())
                            .arg(tint.green())
                            .arg(tint.blue())
                            .arg(tint.alphaF()));
    return tile;
}

QLabel* dashboardHeading(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setFont(AppTheme::baseFont(17, QFont::DemiBold));
    l->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
    return l;
}

// The column runs icon row, value, label, caption. The labels stay empty until the setters are
// called.
DashboardFigureCard::DashboardFigureCard(FrameIcons::Icon icon, const QColor& accent, QWidget* parent)
    : DashboardCard(parent)
{
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(4);
    m_iconRow = new QHBoxLayout;
    m_iconRow->setContentsMargins(0, 0, 0, 0);
    m_iconRow->addWidget(dashboardIconTile(icon, accent, 20, this));
    // This stretch pushes whatever setCorner appends later to the right edge, so it has to stay
    // the last item added here.
    m_iconRow->addStretch(1);
    col->addLayout(m_iconRow);
    col->addSpacing(4);
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("figureValue"));
    m_value->setFont(AppTheme::baseFont(20, QFont::Bold));
    m_value->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(AppColors::textDark)));
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    col->addWidget(m_value);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("figureLabel"));
    m_label->setFont(AppTheme::baseFont(13, QFont::Medium));
    m_label->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(AppColors::textDark)));
    m_label->setWordWrap(true);
    col->addWidget(m_label);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("figureCaption"));
    m_caption->setFont(AppTheme::baseFont(12));
    m_caption->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(AppColors::textGrey)));
    m_caption->setWordWrap(true);
    col->addWidget(m_caption);
    // Takes up spare height, so the contents stay at the top when a neighbour in the same row
    // makes the card taller.
    col->addStretch(1);
}

void DashboardFigureCard::setValue(const QString& value)
{
    m_value->setText(value);
}

void DashboardFigureCard::setLabel(const QString& label)
{
    m_label->setText(label);
}

void DashboardFigureCard::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

// Appends behind the stretch of the icon row. The layout makes the card the widget's parent, and a
// second call places its widget to the right of the first.
void DashboardFigureCard::setCorner(QWidget* widget)
{
    m_iconRow->addWidget(widget);
}

// The cards belong to `parent`; the returned struct holds plain pointers, so copying it does not
// copy cards. Placing them in a layout is left to the caller.
RevenueFigureCards RevenueFigureCards::make(QWidget* parent, const QString& averageName)
{
    const QColor green = QColor::fromRgb(0x43A047);
    RevenueFigureCards c;
    c.today = new DashboardFigureCard(FrameIcons::Icon::calendar, AppColors::primaryBlue, parent);
    c.today->setObjectName(QStringLiteral("todayRevenueCard"));
    c.month = new DashboardFigureCard(FrameIcons::Icon::dateRange, green, parent);
    c.month->setObjectName(QStringLiteral("monthlyRevenueCard"));
    c.average = new DashboardFigureCard(FrameIcons::Icon::assessment, AppColors::accentOrange, parent);
    c.average->setObjectName(averageName);
    c.invoices = new DashboardFigureCard(FrameIcons::Icon::receipt, AppColors::accentOrange, parent);
    c.invoices->setObjectName(QStringLiteral("invoiceAverageCard"));
    c.receivable = new DashboardFigureCard(FrameIcons::Icon::arrowDown, green, parent);
    c.receivable->setObjectName(QStringLiteral("receivableCard"));
    c.payable = new DashboardFigureCard(FrameIcons::Icon::arrowUp, QColor::fromRgb(0xD32F2F), parent);
    c.payable->setObjectName(QStringLiteral("payableCard"));
    return c;
}

// Needs a struct filled by make, since the pointers start as null and are used unchecked here. It
// can be const because it changes the cards, not the pointers. The texts are looked up at the time
// of the call, so a language change needs another call.
void RevenueFigureCards::show(const RevenueAnalytics& a, const QString& todayCaption, const QString& monthCaption, const QString& periodWord) const
{
    today->setValue(Utils::formatAmount(a.todayRevenue));
    today->setLabel(loc("dashTodaysRevenue"));
    today->setCaption(todayCaption);
    month->setValue(Utils::formatAmount(a.monthlyRevenue));
    month->setLabel(loc("dashMonthlyRevenue"));
    month->setCaption(monthCaption);
    average->setValue(Utils::formatAmount(a.averageMonthlySales));
    average->setLabel(loc("dashAvgMonthlySales"));
    average->setCaption(loc("dashLastSixMonths"));
    // An average count can have a fraction, so it is written with one decimal and not as an
    // amount.
    invoices->setValue(Utils::toFixed(a.averageInvoicesPerPeriod, 1));
    invoices->setLabel(locFormat("dashAvgPeriodInvoices", {periodWord}));
    invoices->setCaption(locFormat("dashThisMonthCount", {QString::number(a.invoiceCount)}));
    receivable->setValue(Utils::formatAmount(a.totalReceivable));
    receivable->setLabel(loc("dashToReceivable"));
    receivable->setCaption(loc("dashOutstandingFromCustomers"));
    payable->setValue(Utils::formatAmount(a.totalPayable));
    payable->setLabel(loc("dashToPayable"));
    payable->setCaption(loc("dashOutstandingToSuppliers"));
}
