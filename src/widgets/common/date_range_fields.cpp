#include "widgets/common/date_fields.h"

#include "generated/app_localizations.h"
#include "platform/layout_mode.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "utils/shown_dates.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/date_picker_helper.h"
#include "widgets/common/dialog_card.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/modal_overlay.h"

#include <algorithm>
#include <QCalendarWidget>
#include <QDebug>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

// The date-range picker: its dialog (two months, the days between marked) and the field that opens it.

namespace {

QString rangeShortDate(const QDate& d)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(d, QStringLiteral("MMM d, yyyy"));
}

} // namespace

// ---- SfDateRangePickerDialog

SfDateRangePickerDialog::SfDateRangePickerDialog(std::optional<DayRange> initialRange, QDate minDate, QDate maxDate, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dateRangePickerDialog"));
    setMaximumSize(380, 520);
    setMinimumWidth(340);
    if (initialRange) {
        m_start = initialRange->start;
        m_end = initialRange->end;
    }
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 12);
    col->setSpacing(0);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("dateRangeSummary"));
    m_summary->setFont(AppTheme::baseFont(15, QFont::Bold));
    m_summary->setStyleSheet(QStringLiteral("background:%1;color:white;padding:14px 16px;border-top-left-radius:16px;border-top-right-radius:16px;")
                                 .arg(cssColor(AppColors::primaryBlue)));
    col->addWidget(m_summary);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("dateRangeCalendar"));
    DatePickerHelper::speakInterfaceLanguage(m_calendar);
    DatePickerHelper::drawMonthArrows(m_calendar, Qt::white);
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_calendar->setGridVisible(false);
    m_calendar->setDateRange(minDate, maxDate);
    m_calendar->setMinimumHeight(280);
    m_calendar->setStyleSheet(QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar{background:%1;min-height:40px;}"
                                             "QCalendarWidget QToolButton{color:white;font-weight:600;background:transparent;}"
                                             "QCalendarWidget QAbstractItemView{selection-background-color:%1;selection-color:white;}")
                                  .arg(cssColor(AppColors::primaryBlue)));
    if (m_start)
        m_calendar->setSelectedDate(*m_start);
    connect(m_calendar, &QCalendarWidget::clicked, this, &SfDateRangePickerDialog::pickDay);
    col->addWidget(m_calendar, 1);
    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background:%1;").arg(cssColor(AppColors::border)));
    col->addWidget(divider);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 12, 12, 0);
    buttons->setSpacing(12);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("dateRangeCancel"));
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setStyleSheet(QStringLiteral("QPushButton{background:white;color:%1;border:1px solid %2;border-radius:6px;padding:8px;}")
                              .arg(cssColor(AppColors::textGrey), cssColor(AppColors::border)));
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (ModalOverlay* o = ModalOverlay::of(this))
            o->closeWith();
    });
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    m_apply->setObjectName(QStringLiteral("dateRangeApply"));
    m_apply->setCursor(Qt::PointingHandCursor);
    m_apply->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:6px;padding:8px;}"
                                          "QPushButton:disabled{background:%2;}")
                               .arg(cssColor(AppColors::primaryBlue), cssColor(AppColors::textGrey)));
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (!canApply())
            return;
        if (ModalOverlay* o = ModalOverlay::of(this))
            o->closeWith(QVariantList{*m_start, *m_end});
    });
    buttons->addWidget(cancel, 1);
    buttons->addWidget(m_apply, 1);
    col->addLayout(buttons);
    render();
}

void SfDateRangePickerDialog::pickDay(const QDate& day)
{
    if (!m_start || m_end || day < *m_start) {
        m_start = day;
        m_end.reset();
    } else {
        m_end = day;
    }
    render();
}

bool SfDateRangePickerDialog::canApply() const
{
    return m_start && m_end;
}

std::optional<SfDateRangePickerDialog::DayRange> SfDateRangePickerDialog::selectedRange() const
{
    if (!canApply())
        return std::nullopt;
    return DayRange{*m_start, *m_end};
}

QString SfDateRangePickerDialog::summaryText() const
{
    if (!m_start)
        return QStringLiteral("Select a date range");
    if (!m_end)
        return rangeShortDate(*m_start) + QStringLiteral("  →  Select end date");
    return rangeShortDate(*m_start) + QStringLiteral("  →  ") + rangeShortDate(*m_end);
}

void SfDateRangePickerDialog::render()
{
    m_summary->setText(summaryText());
    m_apply->setEnabled(canApply());
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat today;
    today.setForeground(AppColors::primaryBlue);
    today.setFontWeight(QFont::DemiBold);
    m_calendar->setDateTextFormat(QDate::currentDate(), today);
    if (m_start && m_end) {
        QColor between = AppColors::primaryBlue;
        between.setAlphaF(0.12);
        QTextCharFormat mid;
        mid.setBackground(between);
        for (QDate d = m_start->addDays(1); d < *m_end; d = d.addDays(1))
            m_calendar->setDateTextFormat(d, mid);
    }
    QTextCharFormat endFmt;
    endFmt.setBackground(AppColors::primaryBlue);
    endFmt.setForeground(Qt::white);
    if (m_start)
        m_calendar->setDateTextFormat(*m_start, endFmt);
    if (m_end)
        m_calendar->setDateTextFormat(*m_end, endFmt);
}

QCoro::Task<std::optional<SfDateRangePickerDialog::DayRange>> SfDateRangePickerDialog::show(QWidget* context, std::optional<DayRange> initialRange,
                                                                                            QDate minDate, QDate maxDate)
{
    ModalOverlay::Options o;
    o.maxWidth = 380;
    auto* card = new DialogCard(16);
    card->setBody(new SfDateRangePickerDialog(initialRange, minDate, maxDate));
    auto* overlay = new ModalOverlay(context, card, o);
    overlay->open();
    const QVariant result = co_await overlay->result();
    const QVariantList list = result.toList();
    if (list.size() != 2)
        co_return std::nullopt;
    co_return DayRange{list[0].toDate(), list[1].toDate()};
}

// ---- SfDateRangePickerWidget

SfDateRangePickerWidget::SfDateRangePickerWidget(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate,
                                                 std::function<void(std::optional<QDateTime>, std::optional<QDateTime>)> onDateRangeChanged,
                                                 QString hintText, QWidget* parent)
    : QWidget(parent)
    , m_start(std::move(startDate))
    , m_end(std::move(endDate))
    , m_onChanged(std::move(onDateRangeChanged))
    , m_hint(std::move(hintText))
{
    setObjectName(QStringLiteral("dateRangePickerField"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(40);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("#dateRangePickerField{background:white;border:1px solid %1;border-radius:8px;}").arg(cssColor(AppColors::border)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 6, 0);
    row->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::dateRange, 18, AppColors::primaryBlue));
    icon->setStyleSheet(QStringLiteral("border:none;"));
    row->addWidget(icon);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("dateRangeText"));
    m_text->setFont(AppTheme::baseFont(14));
    row->addWidget(m_text, 1);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("dateRangeClear"));
    m_clear->setAutoRaise(true);
    m_clear->setIcon(FrameIcons::icon(FrameIcons::Icon::dash, 1, Qt::transparent));
    m_clear->setText(QStringLiteral("×"));
    m_clear->setStyleSheet(QStringLiteral("QToolButton{border:none;color:%1;font-size:16px;}").arg(cssColor(AppColors::textGrey)));
    connect(m_clear, &QToolButton::clicked, this, [this] {
        if (m_onChanged)
            m_onChanged(std::nullopt, std::nullopt);
    });
    row->addWidget(m_clear);
    render();
}

QString SfDateRangePickerWidget::rangeText(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end, const QString& hint)
{
    if (start && end)
        return rangeShortDate(start->toLocalTime().date()) + QStringLiteral(" - ") + rangeShortDate(end->toLocalTime().date());
    if (start)
        return QStringLiteral("From ") + rangeShortDate(start->toLocalTime().date());
    if (end)
        return QStringLiteral("Until ") + rangeShortDate(end->toLocalTime().date());
    return hint;
}

std::pair<QDateTime, QDateTime> SfDateRangePickerWidget::reportedRange(const SfDateRangePickerDialog::DayRange& range)
{
    return {DateFilterPeriods::startOfDay(range.start), DateFilterPeriods::endOfDay(range.end)};
}

void SfDateRangePickerWidget::setRange(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate)
{
    m_start = std::move(startDate);
    m_end = std::move(endDate);
    render();
}

QString SfDateRangePickerWidget::text() const
{
    return m_text->text();
}

void SfDateRangePickerWidget::render()
{
    const bool any = m_start || m_end;
    m_text->setText(rangeText(m_start, m_end, m_hint));
    m_text->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(any ? AppColors::textDark : AppColors::textGrey)));
    m_clear->setVisible(any);
}

void SfDateRangePickerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        openDialog();
    QWidget::mouseReleaseEvent(event);
}

QCoro::Task<void> SfDateRangePickerWidget::openDialog()
{
    QPointer<SfDateRangePickerWidget> self(this);
    std::optional<SfDateRangePickerDialog::DayRange> initial;
    if (m_start && m_end)
        initial = SfDateRangePickerDialog::DayRange{m_start->toLocalTime().date(), m_end->toLocalTime().date()};
    const QDate maxDate = QDateTime::currentDateTime().addDays(365).date();
    const QDate minDate(2020, 1, 1);
    auto picking = SfDateRangePickerDialog::show(this, initial, minDate, maxDate);
    const auto chosen = co_await std::move(picking);
    if (!self || !chosen)
        co_return;
    const auto [start, end] = reportedRange(*chosen);
    if (m_onChanged)
        m_onChanged(start, end);
}
