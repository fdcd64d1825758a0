#include "screens/dashboard/widgets/due_date_calendar.h"

#include "generated/app_localizations.h"
#include "screens/dashboard/widgets/dashboard_card.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "utils/utills.h"

#include "utils/shown_dates.h"
#include "widgets/common/tap_frame.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kRed = QColor::fromRgb(0xD32F2F);
const QColor kGreen = QColor::fromRgb(0x43A047);

// One day of the grid: a circle, filled when chosen, ringed green for today, with a dot when
// bills fall due.
class DayCell : public QWidget {
public:
    DayCell(int day, bool today, bool selected, std::optional<QColor> mark, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_day(day)
        , m_today(today)
        , m_selected(selected)
        , m_mark(mark)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("dayCell"));
        setProperty("day", day);
        setProperty("marked", mark.has_value());
        setMinimumSize(30, 30);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int d = std::min(width(), height()) - 4;
        const QRectF circle((width() - d) / 2.0, (height() - d) / 2.0, d, d);
        QColor text = AppColors::textDark;
        if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppColors::primaryBlue);
            p.drawEllipse(circle);
            text = Qt::white;
        } else if (m_today) {
            QColor tint = kGreen;
            tint.setAlphaF(0.12);
            p.setBrush(tint);
            p.setPen(QPen(kGreen, 1.5));
            p.drawEllipse(circle);
            text = kGreen;
        }
        QFont f = AppTheme::baseFont(12, (m_today || m_selected || m_mark) ? QFont::Bold : QFont::Normal);
        p.setFont(f);
        p.setPen(text);
        p.drawText(circle, Qt::AlignCenter, QString::number(m_day));
        if (m_mark) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_selected ? QColor(Qt::white) : *m_mark);
            p.drawEllipse(QPointF(circle.center().x(), circle.bottom() - 4), 2.5, 2.5);
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && m_onTap)
            m_onTap();
    }

private:
    int m_day;
    bool m_today;
    bool m_selected;
    std::optional<QColor> m_mark;
    std::function<void()> m_onTap;
};

// A bill of the chosen day; a click anywhere on it hands the bill on.
class BillRow : public InsideTapFrame {
public:
    BillRow(std::function<void()> onTap, QWidget* parent)
        : InsideTapFrame(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("dueBillRow"));
        setAttribute(Qt::WA_StyledBackground, true);
        setStyleSheet(QStringLiteral("#dueBillRow{border:none;border-bottom:1px solid %1;} #dueBillRow:hover{background:%2;}")
                          .arg(cssColor(AppColors::border), cssColor(AppColors::lightBlue)));
        setCursor(Qt::PointingHandCursor);
    }
};

QLabel* text(QWidget* parent, int size, int weight, const QColor& color)
{
    auto* l = new QLabel(parent);
    l->setFont(AppTheme::baseFont(size, weight));
    l->setStyleSheet(QStringLiteral("color:%1;border:none;background:transparent;").arg(cssColor(color)));
    return l;
}

void clear(QLayout* layout)
{
    while (QLayoutItem* it = layout->takeAt(0)) {
        // Out of the tree at once (lookups and layouts no longer see it), freed on the next turn
        // since the old row may be the sender of the click being handled.
        if (QWidget* w = it->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete it;
    }
}

} // namespace

int DueDateCalendar::gridRows(const QDate& firstOfMonth)
{
    const int leading = firstOfMonth.dayOfWeek() - 1;
    return (leading + firstOfMonth.daysInMonth() + 6) / 7;
}

DueDateCalendar::DueDateCalendar(bool compact, std::function<void(const DueBill&)> onBillTap, QWidget* parent)
    : QWidget(parent)
    , m_compact(compact)
    , m_onBillTap(std::move(onBillTap))
{
    setObjectName(QStringLiteral("dueDateCalendar"));
    const QDate today = QDate::currentDate();
    m_visibleMonth = QDate(today.year(), today.month(), 1);
    m_selectedDay = today;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new DashboardCard(this);
    outer->addWidget(card);
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(8);

    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(card);
    icon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::calendar, 20, AppColors::primaryBlue));
    icon->setStyleSheet(QStringLiteral("border:none;"));
    head->addWidget(icon);
    m_title = text(card, 15, QFont::DemiBold, AppColors::textDark);
    head->addWidget(m_title);
    m_countPill = text(card, 11, QFont::Bold, Qt::white);
    m_countPill->setObjectName(QStringLiteral("dueCountPill"));
    m_countPill->setStyleSheet(QStringLiteral("color:white;background:%1;border:none;border-radius:8px;padding:1px 7px;")
                                   .arg(cssColor(AppColors::primaryBlue)));
    head->addWidget(m_countPill);
    head->addStretch(1);
    auto navButton = [card, compact = m_compact](FrameIcons::Icon i, const char* name) {
        auto* b = new QToolButton(card);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(FrameIcons::icon(i, 18, AppColors::textDark));
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        // The compact calendar is the phone's: touch-sized month buttons.
        if (compact)
            b->setMinimumSize(48, 48);
        return b;
    };
    m_prev = navButton(FrameIcons::Icon::arrowLeft, "previousMonthButton");
    m_next = navButton(FrameIcons::Icon::arrowRight, "nextMonthButton");
    m_monthLabel = text(card, 13, QFont::DemiBold, AppColors::textDark);
    m_monthLabel->setObjectName(QStringLiteral("visibleMonthLabel"));
    m_monthLabel->setMinimumWidth(130);
    m_monthLabel->setAlignment(Qt::AlignCenter);
    connect(m_prev, &QToolButton::clicked, this, &DueDateCalendar::previousMonth);
    connect(m_next, &QToolButton::clicked, this, &DueDateCalendar::nextMonth);
    col->addLayout(head);
    if (m_compact) {
        // A phone is too narrow for the title and the month side by side: the month and its
        // arrows take a row of their own under the title.
        auto* months = new QHBoxLayout;
        months->addWidget(m_prev);
        months->addWidget(m_monthLabel, 1);
        months->addWidget(m_next);
        col->addLayout(months);
    } else {
        head->addWidget(m_prev);
        head->addWidget(m_monthLabel);
        head->addWidget(m_next);
    }

    auto* band = new QHBoxLayout;
    band->setSpacing(16);
    auto* calendar = new QVBoxLayout;
    auto* legend = new QHBoxLayout;
    const QColor legendColors[3] = {kRed, AppColors::primaryBlue, kGreen};
    for (int i = 0; i < 3; ++i) {
        m_legend[i] = text(card, 11, QFont::Normal, AppColors::textGrey);
        m_legend[i]->setProperty("swatch", cssColor(legendColors[i]));
        legend->addWidget(m_legend[i]);
    }
    legend->addStretch(1);
    calendar->addLayout(legend);
    auto* weekdays = new QHBoxLayout;
    for (int i = 0; i < 7; ++i) {
        m_weekdays[i] = text(card, 11, QFont::DemiBold, AppColors::textGrey);
        m_weekdays[i]->setAlignment(Qt::AlignCenter);
        weekdays->addWidget(m_weekdays[i], 1);
    }
    calendar->addLayout(weekdays);
    m_grid = new QGridLayout;
    m_grid->setSpacing(2);
    for (int c = 0; c < 7; ++c)
        m_grid->setColumnStretch(c, 1);
    calendar->addLayout(m_grid);
    calendar->addStretch(1);

    auto* panel = new QVBoxLayout;
    auto* panelHead = new QHBoxLayout;
    m_panelTitle = text(card, 13, QFont::DemiBold, AppColors::textDark);
    m_panelTitle->setObjectName(QStringLiteral("selectedDayTitle"));
    m_panelCount = text(card, 12, QFont::Normal, AppColors::textGrey);
    m_panelCount->setObjectName(QStringLiteral("selectedDayCount"));
    panelHead->addWidget(m_panelTitle, 1);
    panelHead->addWidget(m_panelCount);
    panel->addLayout(panelHead);
    auto* scroll = new QScrollArea(card);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;}"));
    auto* listHost = new QWidget(scroll);
    listHost->setObjectName(QStringLiteral("dueBillList"));
    listHost->setStyleSheet(QStringLiteral("#dueBillList{background:transparent;}"));
    m_panelList = new QVBoxLayout(listHost);
    m_panelList->setContentsMargins(0, 0, 0, 0);
    m_panelList->setSpacing(0);
    scroll->setWidget(listHost);
    panel->addWidget(scroll, 1);

    if (m_compact) {
        col->addLayout(calendar);
        auto* line = new QFrame(card);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::border)));
        col->addWidget(line);
        scroll->setMaximumHeight(220);
        col->addLayout(panel);
    } else {
        band->addLayout(calendar, 1);
        auto* line = new QFrame(card);
        line->setFrameShape(QFrame::VLine);
        line->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::border)));
        band->addWidget(line);
        band->addLayout(panel, 1);
        col->addLayout(band, 1);
        setMinimumHeight(330);
    }
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &DueDateCalendar::retranslateUi);
    retranslateUi();
}

void DueDateCalendar::setDueBills(std::vector<DueBill> dueBills)
{
    m_bills = std::move(dueBills);
    rebuild();
}

std::map<QDate, std::vector<DueBill>> DueDateCalendar::billsByDay() const
{
    std::map<QDate, std::vector<DueBill>> byDay;
    for (const DueBill& b : m_bills)
        byDay[b.dueDate.toLocalTime().date()].push_back(b);
    return byDay;
}

int DueDateCalendar::visibleMonthCount() const
{
    int n = 0;
    for (const DueBill& b : m_bills) {
        const QDate d = b.dueDate.toLocalTime().date();
        n += d.year() == m_visibleMonth.year() && d.month() == m_visibleMonth.month() ? 1 : 0;
    }
    return n;
}

void DueDateCalendar::previousMonth()
{
    m_visibleMonth = m_visibleMonth.addMonths(-1);
    const QDate today = QDate::currentDate();
    m_selectedDay = (today.year() == m_visibleMonth.year() && today.month() == m_visibleMonth.month()) ? std::optional<QDate>(today)
                                                                                                         : std::nullopt;
    rebuild();
}

void DueDateCalendar::nextMonth()
{
    m_visibleMonth = m_visibleMonth.addMonths(1);
    const QDate today = QDate::currentDate();
    m_selectedDay = (today.year() == m_visibleMonth.year() && today.month() == m_visibleMonth.month()) ? std::optional<QDate>(today)
                                                                                                         : std::nullopt;
    rebuild();
}

void DueDateCalendar::selectDay(const QDate& day)
{
    m_selectedDay = day;
    rebuild();
}

void DueDateCalendar::retranslateUi()
{
    m_title->setText(loc("dashDueDates"));
    m_prev->setToolTip(loc("dashPreviousMonth"));
    m_next->setToolTip(loc("dashNextMonth"));
    const char* legendKeys[3] = {"dashOverdue", "dashUpcoming", "dashToday"};
    for (int i = 0; i < 3; ++i)
        m_legend[i]->setText(QStringLiteral("<span style='color:%1'>&#9679;</span> %2")
                                 .arg(m_legend[i]->property("swatch").toString(), loc(legendKeys[i]).toHtmlEscaped()));
    const char* dayKeys[7] = {"dashMon", "dashTue", "dashWed", "dashThu", "dashFri", "dashSat", "dashSun"};
    for (int i = 0; i < 7; ++i)
        m_weekdays[i]->setText(loc(dayKeys[i]));
    rebuild();
}

void DueDateCalendar::rebuild()
{
    const int count = visibleMonthCount();
    m_countPill->setVisible(count >= 1);
    m_countPill->setText(QString::number(count));
    m_monthLabel->setText(ShownDates::format(m_visibleMonth, QStringLiteral("MMMM yyyy")));
    rebuildGrid();
    rebuildPanel();
}

void DueDateCalendar::rebuildGrid()
{
    clear(m_grid);
    const QDate today = QDate::currentDate();
    const auto byDay = billsByDay();
    const int leading = m_visibleMonth.dayOfWeek() - 1;
    const int days = m_visibleMonth.daysInMonth();
    const int rows = gridRows(m_visibleMonth);
    for (int i = 0; i < rows * 7; ++i) {
        const int d = i + 1 - leading;
        if (d < 1 || d > days) {
            auto* blank = new QWidget(this);
            blank->setMinimumSize(30, 30);
            m_grid->addWidget(blank, i / 7, i % 7);
            continue;
        }
        const QDate date(m_visibleMonth.year(), m_visibleMonth.month(), d);
        std::optional<QColor> mark;
        if (byDay.count(date))
            mark = date < today ? kRed : AppColors::primaryBlue;
        auto* cell = new DayCell(d, date == today, m_selectedDay && *m_selectedDay == date, mark, [this, date] { selectDay(date); }, this);
        m_grid->addWidget(cell, i / 7, i % 7);
    }
}

void DueDateCalendar::rebuildPanel()
{
    clear(m_panelList);
    QWidget* host = m_panelList->parentWidget();
    if (!m_selectedDay) {
        m_panelTitle->setText(loc("dashSelectDate"));
        m_panelCount->clear();
    } else {
        m_panelTitle->setText(loc("dashBillsDueOn") + QLatin1Char(' ') + ShownDates::format(*m_selectedDay, QStringLiteral("dd MMM yyyy")));
    }
    const auto byDay = billsByDay();
    const auto it = m_selectedDay ? byDay.find(*m_selectedDay) : byDay.end();
    if (it == byDay.end() || it->second.empty()) {
        m_panelCount->clear();
        auto* none = text(host, 12, QFont::Normal, AppColors::textGrey);
        none->setObjectName(QStringLiteral("noBillsText"));
        none->setText(loc("dashNoBillsDue"));
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(60);
        m_panelList->addWidget(none);
        m_panelList->addStretch(1);
        return;
    }
    const auto& bills = it->second;
    m_panelCount->setText(locFormat(bills.size() == 1 ? "dashBillCount" : "dashBillsCount", {QString::number(bills.size())}));
    const QDate today = QDate::currentDate();
    for (const DueBill& b : bills) {
        auto* row = new BillRow([this, b] {
            if (m_onBillTap)
                m_onBillTap(b);
        }, host);
        row->setProperty("billId", b.id);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(4, 6, 4, 6);
        const bool sale = b.side == DocumentSide::sale;
        auto* chip = text(row, 11, QFont::DemiBold, sale ? AppColors::primaryBlue : AppColors::accentOrange);
        const QColor c = sale ? AppColors::primaryBlue : AppColors::accentOrange;
        chip->setStyleSheet(QStringLiteral("color:%1;background:rgba(%2,%3,%4,0.12);border:none;border-radius:6px;padding:2px 6px;")
                                .arg(cssColor(c))
                                .arg(c.red())
                                .arg(c.green())
                                .arg(c.blue()));
        chip->setText(loc(sale ? "dashSaleChip" : "dashPurchaseChip"));
        h->addWidget(chip, 0, Qt::AlignTop);
        auto* middle = new QVBoxLayout;
        auto* party = text(row, 12, QFont::Medium, AppColors::textDark);
        party->setText(QFontMetrics(party->font()).elidedText(b.partyName, Qt::ElideRight, 160));
        party->setToolTip(b.partyName);
        auto* number = text(row, 11, QFont::Normal, AppColors::textGrey);
        number->setText(QFontMetrics(number->font()).elidedText(b.billNumber, Qt::ElideRight, 160));
        middle->addWidget(party);
        middle->addWidget(number);
        h->addLayout(middle, 1);
        auto* right = new QVBoxLayout;
        auto* amount = text(row, 12, QFont::DemiBold, AppColors::textDark);
        amount->setText(QStringLiteral("₹ ") + QString::number(b.balanceAmount, 'f', 2));
        amount->setAlignment(Qt::AlignRight);
        const bool overdue = b.dueDate.toLocalTime().date() < today;
        auto* status = text(row, 11, QFont::DemiBold, overdue ? kRed : kGreen);
        status->setText(loc(overdue ? "dashOverdue" : "dashDue"));
        status->setAlignment(Qt::AlignRight);
        right->addWidget(amount);
        right->addWidget(status);
        h->addLayout(right);
        m_panelList->addWidget(row);
    }
    m_panelList->addStretch(1);
}
