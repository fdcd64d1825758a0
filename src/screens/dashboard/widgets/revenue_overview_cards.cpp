#include "screens/dashboard/widgets/revenue_overview_cards.h"

#include "generated/app_localizations.h"
#include "screens/dashboard/widgets/dashboard_card.h"
#include "utils/app_colors.h"
#include "platform/file_writing.h"
#include "theme/app_theme.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QColor kGreen = QColor::fromRgb(0x43A047);
const QColor kRed = QColor::fromRgb(0xD32F2F);

QLabel* makeBadge(bool incoming, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(incoming ? QStringLiteral("incomingBadge") : QStringLiteral("outgoingBadge"));
    const QColor c = incoming ? kGreen : kRed;
    l->setFont(AppTheme::baseFont(11, QFont::DemiBold));
    l->setStyleSheet(QStringLiteral("color:%1;background:rgba(%2,%3,%4,0.12);border:none;border-radius:9px;padding:2px 8px;")
                         .arg(cssColor(c))
                         .arg(c.red())
                         .arg(c.green())
                         .arg(c.blue()));
    return l;
}

// The pick list's arrow, drawn once into the temporary folder (style sheets take images by file).
QString dropArrowFile()
{
    static const QString path = [] {
        const QString file = QDir::temp().filePath(QStringLiteral("orvane-dash-arrow-%1.png").arg(QCoreApplication::applicationPid()));
        QByteArray png;
        QBuffer encoded(&png);
        encoded.open(QIODevice::WriteOnly);
        FrameIcons::pixmap(FrameIcons::Icon::arrowDown, 12, AppColors::textGrey, 1.0).save(&encoded, "PNG");
        try {
            file_writing::writeWhole(file, png);
        } catch (const file_writing::CannotWrite&) {
            // The list then shows no arrow; it works as well without.
        }
        return file;
    }();
    return path;
}

} // namespace

QString RevenueOverviewCards::monthYearText(const QDate& date)
{
    return ShownDates::format(date, QStringLiteral("MMMM yyyy"));
}

QString RevenueOverviewCards::periodText(RevenueFilterPeriod period)
{
    switch (period) {
    case RevenueFilterPeriod::day: return loc("dashPeriodDay");
    case RevenueFilterPeriod::month: return loc("dashPeriodMonth");
    case RevenueFilterPeriod::year: return loc("dashPeriodYear");
    }
    return {};
}

RevenueOverviewCards::RevenueOverviewCards(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("revenueOverviewCards"));
    auto* col = bareLayout<QVBoxLayout>(this, 10);
    m_title = dashboardHeading(this);
    col->addWidget(m_title);

    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    m_cards = RevenueFigureCards::make(this, QStringLiteral("averageMonthlySalesCard"));
    m_periodBox = new QComboBox(m_cards.invoices);
    m_periodBox->setObjectName(QStringLiteral("revenuePeriodBox"));
    m_periodBox->setFont(AppTheme::baseFont(12, QFont::Medium));
    m_periodBox->setMinimumWidth(84);
    m_periodBox->setStyleSheet(QStringLiteral("QComboBox{background:white;color:%1;border:1px solid %2;border-radius:6px;padding:3px 8px;}"
                                              "QComboBox::drop-down{border:none;width:18px;}"
                                              "QComboBox::down-arrow{image:url(%3);width:10px;height:10px;}")
                                   .arg(cssColor(AppColors::textDark), cssColor(AppColors::border), dropArrowFile()));
    for (RevenueFilterPeriod p : {RevenueFilterPeriod::day, RevenueFilterPeriod::month, RevenueFilterPeriod::year})
        m_periodBox->addItem(periodText(p), int(p));
    m_periodBox->setCurrentIndex(int(m_period));
    m_cards.invoices->setCorner(m_periodBox);
    connect(m_periodBox, &QComboBox::activated, this, [this](int index) {
        const QVariant v = m_periodBox->itemData(index);
        if (v.isValid())
            emit periodChanged(static_cast<RevenueFilterPeriod>(v.toInt()));
    });
    m_inBadge = makeBadge(true, m_cards.receivable);
    m_cards.receivable->setCorner(m_inBadge);
    m_outBadge = makeBadge(false, m_cards.payable);
    m_cards.payable->setCorner(m_outBadge);

    grid->addWidget(m_cards.today, 0, 0, 1, 3);
    grid->addWidget(m_cards.month, 0, 3, 1, 3);
    grid->addWidget(m_cards.average, 0, 6, 1, 3);
    grid->addWidget(m_cards.invoices, 0, 9, 1, 3);
    grid->addWidget(m_cards.receivable, 1, 0, 1, 6);
    grid->addWidget(m_cards.payable, 1, 6, 1, 6);
    for (int c = 0; c < 12; ++c)
        grid->setColumnStretch(c, 1);
    col->addLayout(grid);

    m_analytics = RevenueAnalytics::empty();
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &RevenueOverviewCards::retranslateUi);
    retranslateUi();
}

void RevenueOverviewCards::setData(const RevenueAnalytics& analytics, RevenueFilterPeriod selectedPeriod)
{
    m_analytics = analytics;
    m_period = selectedPeriod;
    const QSignalBlocker block(m_periodBox);
    m_periodBox->setCurrentIndex(m_periodBox->findData(int(selectedPeriod)));
    retranslateUi();
}

void RevenueOverviewCards::retranslateUi()
{
    const QDate today = QDate::currentDate();
    m_title->setText(loc("dashRevenueOverviewTitle"));
    m_cards.show(
        m_analytics, ShownDates::format(today), monthYearText(today), periodText(m_period));
    m_inBadge->setText(QStringLiteral("↗ ") + loc("dashIncoming"));
    m_outBadge->setText(QStringLiteral("↘ ") + loc("dashOutgoing"));
}
