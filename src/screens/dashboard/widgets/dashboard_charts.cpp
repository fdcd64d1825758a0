/*
 * Draws two charts from three lists: monthly sales and purchases as paired columns, and revenue
 * per account as a pie. setData stores the lists and rebuilds both charts; a language change goes
 * through retranslateUi, which renews the titles and rebuilds the columns from the stored lists.
 * The two QChart objects live as long as their views, while series, axes and slices are thrown
 * away and made anew on each rebuild. Months stay in their English short form for matching and are
 * translated just before they are shown.
 */
#include "screens/dashboard/widgets/dashboard_charts.h"

#include "generated/app_localizations.h"
#include "screens/dashboard/widgets/dashboard_card.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QValueAxis>

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Both cards get this fixed height, so they line up side by side and keep the same size when
// stacked.
constexpr int kChartHeight = 300;

// Makes the label without text. The colour is kept in the "swatch" property, from which
// retranslateUi composes the text again in the current language.
QLabel* legendEntry(const QColor& c, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setFont(AppTheme::baseFont(12));
    l->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(AppColors::textDark)));
    l->setProperty("swatch", cssColor(c));
    return l;
}

// The result is rich text, a coloured square followed by the name. The name is escaped so that a
// character such as & or < in a translation shows as itself.
QString swatchText(const QString& colour, const QString& text)
{
    return QStringLiteral("<span style='color:%1'>&#9632;</span> %2").arg(colour, text.toHtmlEscaped());
}

// The view takes ownership of the chart. The built-in legend starts hidden because the column
// chart uses its own labels; rebuildPie turns it on for the pie.
QChartView* makeView(QWidget* parent)
{
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setAnimationOptions(QChart::SeriesAnimations);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
    return view;
}

// Whole amounts lose their decimals and others get two: 1500.0 gives "1500" and 12.5 gives
// "12.50". The small tolerance lets a sum with a tiny floating point error still count as whole.
QString plainNumber(double v)
{
    if (std::abs(v - std::round(v)) < 1e-9)
        return QString::number(qint64(std::llround(v)));
    return QString::number(v, 'f', 2);
}

} // namespace

// Colours repeat after eight slices: position 8 gets the colour of position 0. Position 7 is
// served by the default branch.
QColor DashboardCharts::sliceColor(int position)
{
    switch (position % 8) {
    case 0:
        return QColor::fromRgb(0x43A047);
    case 1:
        return AppColors::primaryBlue;
    case 2:
        return AppColors::accentOrange;
    case 3:
        return QColor::fromRgb(0xD32F2F);
    case 4:
        return QColor::fromRgb(0x9C27B0);
    case 5:
        return QColor::fromRgb(0x009688);
    case 6:
        return QColor::fromRgb(0x3F51B5);
    default:
        return QColor::fromRgb(0xFFC107);
    }
}

// Turns the stored English name into a month number and formats that. "Unknown" has its own
// translation, and any other name not in the list is returned unchanged.
QString DashboardCharts::shownMonth(const QString& englishMonth)
{
    static const QStringList names = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
                                      QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
                                      QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    const int i = int(names.indexOf(englishMonth));
    if (i < 0)
        return englishMonth == QLatin1String("Unknown") ? loc("dashUnknownMonth") : englishMonth;
    // Only the month of this date matters. "Apr" has index 3, which gives month 4 and so 1 April
    // 2000.
    return ShownDates::format(QDate(2000, i + 1, 1), QStringLiteral("MMM"));
}

// The result is the shared axis of both series and holds each month once. With sales for Jan and
// Mar and purchases for Jan, Feb and Mar, it starts as Jan, Mar; Feb is missing, the next purchase
// month Mar stands at 1, so Feb is inserted there and the result is Jan, Feb, Mar.
QStringList DashboardCharts::categories(const std::vector<MonthlySalesData>& sales, const std::vector<MonthlyPurchaseData>& purchases)
{
    QStringList out;
    for (const auto& s : sales)
        if (!out.contains(s.month))
            out << s.month;
    // A purchase month missing from the sales goes before the first later sales month it precedes
    // in the purchase list, so the axis stays in calendar order.
    for (std::size_t i = 0; i < purchases.size(); ++i) {
        const QString& m = purchases[i].month;
        if (out.contains(m))
            continue;
        // Stays at the end when no later purchase month is on the axis yet.
        int at = int(out.size());
        for (std::size_t j = i + 1; j < purchases.size(); ++j) {
            const int k = int(out.indexOf(purchases[j].month));
            if (k >= 0) {
                at = k;
                break;
            }
        }
        out.insert(at, m);
    }
    return out;
}

DashboardCharts::DashboardCharts(QWidget* parent, bool compact)
    : QWidget(parent)
    , m_compact(compact)
{
    setObjectName(QStringLiteral("dashboardCharts"));
    auto* col = bareLayout<QVBoxLayout>(this, 10);
    m_title = dashboardHeading(this);
    col->addWidget(m_title);
    // The two layouts have different types, so one is cast to the common base for the conditional
    // to compile. The stretch factors 2 and 1 given below divide the width in the wide form.
    QBoxLayout* row = compact ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
    row->setSpacing(12);

    auto* barCard = new DashboardCard(this);
    barCard->setFixedHeight(kChartHeight);
    auto* barCol = new QVBoxLayout(barCard);
    barCol->setContentsMargins(14, 12, 14, 8);
    auto* barHead = new QHBoxLayout;
    auto* barIcon = new QLabel(barCard);
    barIcon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::assessment, 20, AppColors::primaryBlue));
    barIcon->setStyleSheet(QStringLiteral("border:none;"));
    barHead->addWidget(barIcon);
    m_barTitle = new QLabel(barCard);
    m_barTitle->setFont(AppTheme::baseFont(14, QFont::DemiBold));
    m_barTitle->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(AppColors::textDark)));
    barHead->addWidget(m_barTitle);
    barHead->addStretch(1);
    m_salesLegend = legendEntry(AppColors::primaryBlue, barCard);
    m_purchaseLegend = legendEntry(AppColors::accentOrange, barCard);
    // In the wide form the legend joins the title row, behind its stretch and so at the right. The
    // compact form gives it a row of its own.
    QHBoxLayout* legendRow = compact ? new QHBoxLayout : barHead;
    legendRow->addWidget(m_salesLegend);
    legendRow->addSpacing(10);
    legendRow->addWidget(m_purchaseLegend);
    barCol->addLayout(barHead);
    // Only the compact legend row still needs adding. In the wide form legendRow is barHead, which
    // already sits in the column and must not be added twice.
    if (compact) {
        legendRow->addStretch(1);
        barCol->addLayout(legendRow);
    }
    m_barView = makeView(barCard);
    m_barView->setObjectName(QStringLiteral("salesPurchaseChart"));
    barCol->addWidget(m_barView, 1);
    row->addWidget(barCard, 2);

    auto* pieCard = new DashboardCard(this);
    pieCard->setFixedHeight(kChartHeight);
    auto* pieCol = new QVBoxLayout(pieCard);
    pieCol->setContentsMargins(14, 12, 14, 8);
    auto* pieHead = new QHBoxLayout;
    auto* pieIcon = new QLabel(pieCard);
    pieIcon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::money, 20, QColor::fromRgb(0x43A047)));
    pieIcon->setStyleSheet(QStringLiteral("border:none;"));
    pieHead->addWidget(pieIcon);
    m_pieTitle = new QLabel(pieCard);
    m_pieTitle->setFont(AppTheme::baseFont(14, QFont::DemiBold));
    m_pieTitle->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(AppColors::textDark)));
    pieHead->addWidget(m_pieTitle);
    pieHead->addStretch(1);
    pieCol->addLayout(pieHead);
    // Two pages, the "no data" text and the chart; rebuildPie picks the one to show.
    m_pieStack = new QStackedWidget(pieCard);
    m_pieStack->setStyleSheet(QStringLiteral("border:none;"));
    m_pieEmpty = new QLabel(m_pieStack);
    m_pieEmpty->setObjectName(QStringLiteral("pieEmptyText"));
    m_pieEmpty->setAlignment(Qt::AlignCenter);
    m_pieEmpty->setWordWrap(true);
    m_pieEmpty->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(AppColors::textGrey)));
    m_pieStack->addWidget(m_pieEmpty);
    m_pieView = makeView(m_pieStack);
    m_pieView->setObjectName(QStringLiteral("accountRevenueChart"));
    m_pieStack->addWidget(m_pieView);
    pieCol->addWidget(m_pieStack, 1);
    row->addWidget(pieCard, 1);
    col->addLayout(row);

    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &DashboardCharts::retranslateUi);
    // Runs after all labels and views exist, because it writes to them. It also draws the empty
    // column chart, so only the pie is left to build.
    retranslateUi();
    rebuildPie();
}

// The chart stays the same object across rebuilds, but its series and axes do not, so pointers to
// those must not be kept over a setData or a language change.
QChart* DashboardCharts::barChart() const
{
    return m_barView->chart();
}

QChart* DashboardCharts::pieChart() const
{
    return m_pieView->chart();
}

// Replaces all three lists at once. They are taken by value and moved in, so a caller can hand
// over its vectors without a copy.
void DashboardCharts::setData(std::vector<MonthlySalesData> sales, std::vector<MonthlyPurchaseData> purchases,
                              std::vector<AccountRevenueData> accountRevenue)
{
    m_sales = std::move(sales);
    m_purchases = std::move(purchases);
    m_accounts = std::move(accountRevenue);
    rebuildBars();
    rebuildPie();
}

void DashboardCharts::retranslateUi()
{
    m_title->setText(loc("dashChartsTitle"));
    m_barTitle->setText(loc("dashMonthlyChartTitle"));
    m_salesLegend->setText(swatchText(m_salesLegend->property("swatch").toString(), loc("dashSalesSeries")));
    m_purchaseLegend->setText(swatchText(m_purchaseLegend->property("swatch").toString(), loc("dashPurchasesSeries")));
    m_pieTitle->setText(loc("dashRevenueByAccount"));
    m_pieEmpty->setText(loc("dashNoRevenueData"));
    // Series names and month labels are translated, so the columns are rebuilt. The pie is not, as
    // its texts come from the account data alone.
    rebuildBars();
}

void DashboardCharts::rebuildBars()
{
    QChart* chart = m_barView->chart();
    // Deletes the old series together with their bar sets. The axes have to be handled separately
    // below.
    chart->removeAllSeries();
    // removeAxis hands the axis back to the caller, so without the delete each rebuild would leak
    // two axes.
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis), delete axis;
    const QStringList months = categories(m_sales, m_purchases);
    // Gives one value per axis month, with 0 where the list has none, and adds up repeated months.
    // For Jan, Feb, Mar and the points Jan 100, Mar 50, Mar 25 it gives 100, 0, 75. It is called
    // with both lists, which compiles only while the two month types are the same type.
    auto valuesFor = [&months](const std::vector<MonthlySalesData>& points) {
        QList<qreal> values(months.size(), 0.0);
        for (const auto& p : points) {
            const int i = int(months.indexOf(p.month));
            if (i >= 0)
                values[i] += p.amount;
        }
        return values;
    };
    auto* sales = new QBarSet(loc("dashSalesSeries"));
    sales->append(valuesFor(m_sales));
    sales->setColor(AppColors::primaryBlue);
    sales->setBorderColor(AppColors::primaryBlue);
    auto* purchases = new QBarSet(loc("dashPurchasesSeries"));
    purchases->append(valuesFor(m_purchases));
    purchases->setColor(AppColors::accentOrange);
    purchases->setBorderColor(AppColors::accentOrange);
    // Ownership passes upward: the series takes the two sets and the chart takes the series. Sales
    // are appended first and so form the left column of each pair.
    auto* series = new QBarSeries;
    series->append(sales);
    series->append(purchases);
    series->setBarWidth(0.6);
    chart->addSeries(series);
    // The months are kept by their English short names; the axis and the tip show them in the
    // interface language.
    QStringList shown;
    for (const QString& m : months)
        shown << shownMonth(m);
    auto* x = new QBarCategoryAxis;
    x->append(shown.isEmpty() ? QStringList{QString()} : shown);
    x->setLineVisible(false);
    x->setGridLineVisible(false);
    x->setLabelsFont(AppTheme::baseFont(11));
    chart->addAxis(x, Qt::AlignBottom);
    // An axis can be attached only once both the axis and the series are in the chart, so the add
    // calls come first.
    series->attachAxis(x);
    auto* y = new QValueAxis;
    double top = 0;
    for (const auto& list : {valuesFor(m_sales), valuesFor(m_purchases)})
        for (double v : list)
            top = std::max(top, v);
    // Leaves 10 percent of room above the tallest column: a maximum of 200 gives 220. Without any
    // positive value the axis runs to 100, so the range is never empty.
    y->setRange(0, top > 0 ? top * 1.1 : 100);
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setLineVisible(false);
    y->setLabelsFont(AppTheme::baseFont(11));
    // Widens the range just set to round tick values, so it has to follow setRange.
    y->applyNiceNumbers();
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // Captures copies, since the handler outlives this call. With a series labelled Sales and
    // 1500.0 in Apr the tip reads "Sales - Apr: 1500", or "Sales - Apr: ₹1500" in the compact
    // form.
    connect(series, &QBarSeries::hovered, this, [shown, compact = m_compact](bool status, int index, QBarSet* set) {
        if (!status || index < 0 || index >= shown.size()) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(), QStringLiteral("%1 - %2: %3%4")
                                               .arg(set->label(), shown.at(index), compact ? QStringLiteral("₹") : QString(),
                                                    plainNumber(set->at(index))));
    });
}

void DashboardCharts::rebuildPie()
{
    // The old slices are removed as well, so pieChart() does not go on offering the previous data
    // behind the message.
    if (m_accounts.empty()) {
        m_pieStack->setCurrentWidget(m_pieEmpty);
        m_pieView->chart()->removeAllSeries();
        return;
    }
    QChart* chart = m_pieView->chart();
    chart->removeAllSeries();
    auto* series = new QPieSeries;
    series->setPieSize(0.8);
    // The amount sets the angle of a slice, while the percentage printed on it is taken from the
    // data and not worked out here.
    for (std::size_t i = 0; i < m_accounts.size(); ++i) {
        const auto& a = m_accounts[i];
        // The slice carries its share; the legend below names the account with its amount.
        auto* slice = series->append(QString::number(a.percentage, 'f', 1) + QLatin1Char('%'), a.amount);
        slice->setColor(sliceColor(int(i)));
        // White lines separate neighbouring slices. A single slice fills the circle, where a white
        // border would show as a needless seam, so it is outlined in its own colour.
        slice->setBorderColor(m_accounts.size() > 1 ? QColor(Qt::white) : sliceColor(int(i)));
        slice->setLabelFont(AppTheme::baseFont(10, QFont::DemiBold));
        slice->setLabelColor(Qt::white);
        // Slices under 6 percent are too narrow for the text inside; their share can still be read
        // in the legend.
        slice->setLabelVisible(a.percentage >= 6.0);
        slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
        slice->setExplodeDistanceFactor(m_compact ? 0.08 : 0.10);
        // The first account starts pulled out, unless it is alone and there is nothing to set it
        // apart from.
        slice->setExploded(i == 0 && m_accounts.size() > 1);
        // The slice label holds the percentage, so the hover tip needs the name from here.
        slice->setProperty("accountName", a.accountType);
    }
    // Exactly the clicked slice ends up pulled out and the rest go back. The captured series is
    // also the sender, so the handler cannot run after the series is gone.
    connect(series, &QPieSeries::clicked, this, [series](QPieSlice* picked) {
        if (series->count() < 2)
            return;
        for (QPieSlice* s : series->slices())
            s->setExploded(s == picked);
    });
    connect(series, &QPieSeries::hovered, this, [](QPieSlice* slice, bool state) {
        if (!state) {
            QToolTip::hideText();
            return;
        }
        const QString name = slice->property("accountName").toString();
        QToolTip::showText(QCursor::pos(), QStringLiteral("%1: ₹%2").arg(name, plainNumber(slice->value())));
    });
    chart->addSeries(series);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(AppTheme::baseFont(11));
    // Markers exist only after the series has joined the chart. They follow the order of the
    // slices and so match m_accounts by index.
    const auto markers = chart->legend()->markers(series);
    for (int i = 0; i < markers.size() && i < int(m_accounts.size()); ++i) {
        const auto& a = m_accounts[std::size_t(i)];
        // For an account "Cash" with 1250.4 and 62.5 percent the entry reads "Cash  ₹1250
        // (62.5%)"; the amount is rounded to whole units here, unlike in the hover tip.
        markers[i]->setLabel(QStringLiteral("%1  ₹%2 (%3%)").arg(a.accountType, QString::number(qint64(std::llround(a.amount))),
                                                             QString::number(a.percentage, 'f', 1)));
    }
    m_pieStack->setCurrentWidget(m_pieView);
}
