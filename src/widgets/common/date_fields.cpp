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


namespace {

QString shortDate(const QDate& d)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(d, QStringLiteral("MMM d, yyyy"));
}

QString fieldCss(bool enabled)
{
    return QStringLiteral("QLineEdit{background:white;border:1px solid %1;border-radius:4px;padding:0 8px;color:%2;}"
                          "QLineEdit:focus{border:2px solid %3;}")
        .arg(cssColor(AppColors::border), cssColor(enabled ? AppColors::textDark : AppColors::textGrey),
             cssColor(AppColors::primaryBlue));
}

QLabel* smallCaption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(AppTheme::baseFont(12, QFont::Medium));
    l->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    return l;
}

} // namespace

// ---- CommonDatePickerField

CommonDatePickerField::CommonDatePickerField(Options options, QWidget* parent)
    : QWidget(parent)
    , m_o(std::move(options))
{
    setObjectName(QStringLiteral("commonDatePickerField"));
    auto* col = bareLayout<QVBoxLayout>(this, 3);
    if (!m_o.label.isEmpty())
        col->addWidget(smallCaption(m_o.label, this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("datePickerText"));
    m_edit->setReadOnly(true);
    m_edit->setMinimumHeight(LayoutMode::instance().isPhone() ? 48 : 36);
    m_edit->setFont(AppTheme::baseFont(14));
    m_edit->setStyleSheet(fieldCss(m_o.enabled));
    m_edit->setCursor(m_o.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (m_o.showIcon)
        m_edit->addAction(FrameIcons::icon(FrameIcons::Icon::calendar, 18, AppColors::primaryBlue), QLineEdit::LeadingPosition);
    m_edit->installEventFilter(this);
    col->addWidget(m_edit);
    m_error = new QLabel(this);
    m_error->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::errorRed)));
    m_error->setFont(AppTheme::baseFont(12));
    m_error->hide();
    col->addWidget(m_error);
    m_edit->setText(shownText());
}

QString CommonDatePickerField::shownText() const
{
    if (m_o.pattern.isEmpty() || !m_o.selectedDate || !m_o.selectedDate->isValid())
        return dateText(m_o.selectedDate);
    return m_o.selectedDate->toLocalTime().date().toString(m_o.pattern);
}

QString CommonDatePickerField::dateText(const std::optional<QDateTime>& date)
{
    if (!date || !date->isValid())
        return {};
    const QDate d = date->toLocalTime().date();
    return QStringLiteral("%1-%2-%3").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0'));
}

std::optional<QDateTime> CommonDatePickerField::choiceResult(const std::optional<QDateTime>& selected, const QDate& chosen)
{
    if (!chosen.isValid())
        return std::nullopt;
    if (selected && selected->isValid() && selected->toLocalTime().date() == chosen)
        return std::nullopt;
    return QDateTime(chosen, QTime(0, 0));
}

void CommonDatePickerField::setSelectedDate(std::optional<QDateTime> date)
{
    m_o.selectedDate = std::move(date);
    m_edit->setText(shownText());
}

bool CommonDatePickerField::validate()
{
    std::optional<QString> error;
    if (m_o.validator)
        error = m_o.validator(m_o.selectedDate);
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    return !error;
}

QCoro::Task<void> CommonDatePickerField::openPicker()
{
    QPointer<CommonDatePickerField> self(this);
    const QDate initial = m_o.selectedDate ? m_o.selectedDate->toLocalTime().date() : QDate::currentDate();
    const QDate first = m_o.firstDate.value_or(QDate(2000, 1, 1));
    const QDate last = m_o.lastDate.value_or(QDate(2100, 1, 1));
    const std::optional<QDate> picked = co_await DatePickerHelper::instance().showCustomDatePicker(this, initial, first, last);
    if (!self || !picked)
        co_return;
    const auto result = choiceResult(m_o.selectedDate, *picked);
    if (!result)
        co_return;
    // The field shows the day picked at once, and compares the next pick with it: a caller that
    // only stores the date must not leave the old day on screen while the new one is saved.
    setSelectedDate(*result);
    if (m_o.onDateSelected)
        m_o.onDateSelected(*result);
}

bool CommonDatePickerField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::MouseButtonRelease && m_o.enabled) {
            openPicker();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
                focusNextPrevChild(!(k->modifiers() & Qt::ShiftModifier) && k->key() == Qt::Key_Tab);
                return true;
            }
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                focusNextPrevChild(true);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- DateFilterPeriods

const QStringList& DateFilterPeriods::names()
{
    static const QStringList list = {QStringLiteral("Today"), QStringLiteral("Yesterday"), QStringLiteral("This Week"),
                                     QStringLiteral("This Month"), QStringLiteral("This Quarter"), QStringLiteral("This Year"),
                                     QStringLiteral("Custom")};
    return list;
}

QDateTime DateFilterPeriods::startOfDay(const QDate& day)
{
    return QDateTime(day, QTime(0, 0, 0, 0));
}

QDateTime DateFilterPeriods::endOfDay(const QDate& day)
{
    return QDateTime(day, QTime(23, 59, 59, 999));
}

std::optional<DateFilterPeriods::Range> DateFilterPeriods::rangeFor(const QString& name, const QDate& today)
{
    QDate first;
    QDate last;
    if (name == QLatin1String("Today")) {
        first = last = today;
    } else if (name == QLatin1String("Yesterday")) {
        first = last = today.addDays(-1);
    } else if (name == QLatin1String("This Week")) {
        first = today.addDays(1 - today.dayOfWeek());
        last = first.addDays(6);
    } else if (name == QLatin1String("This Month")) {
        first = QDate(today.year(), today.month(), 1);
        last = first.addMonths(1).addDays(-1);
    } else if (name == QLatin1String("This Quarter")) {
        const int startMonth = ((today.month() - 1) / 3) * 3 + 1;
        first = QDate(today.year(), startMonth, 1);
        last = first.addMonths(3).addDays(-1);
    } else if (name == QLatin1String("This Year")) {
        first = QDate(today.year(), 1, 1);
        last = QDate(today.year(), 12, 31);
    } else {
        return std::nullopt;
    }
    return Range{startOfDay(first), endOfDay(last)};
}

// ---- DateFilterDropdown

DateFilterDropdown::DateFilterDropdown(QString selectedFilter, std::function<void(const QString&)> onFilterChanged,
                                       QStringList filterOptions, int width, int height, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dateFilterDropdown"));
    auto* col = bareLayout<QVBoxLayout>(this, 4);
    m_caption = smallCaption(loc("frameDateFilter"), this);
    col->addWidget(m_caption);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("dateFilterCombo"));
    m_combo->addItems(filterOptions);
    m_combo->setCurrentText(selectedFilter);
    // The list drops below the box, every period in sight (not laid over the box from its chosen
    // entry, which pushes "Today" out of a window whose filters sit near its top).
    m_combo->setMaxVisibleItems(std::max(10, int(filterOptions.size())));
    m_combo->setStyleSheet(QStringLiteral("QComboBox{background:white;border:1px solid %1;border-radius:4px;padding:0 8px;color:%2;"
                                          "combobox-popup:0;}")
                               .arg(cssColor(AppColors::border), cssColor(AppColors::textDark)));
    // The box is `width` wide, or as wide as its longest period needs.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_combo->setFixedSize(std::max(width, m_combo->sizeHint().width()), height);
    connect(m_combo, &QComboBox::activated, this, [this, onFilterChanged, selectedFilter](int index) {
        const QString name = m_combo->itemText(index);
        // The caller rebuilds with its own selection; until then the shown name stays the caller's.
        m_combo->setCurrentText(selectedFilter);
        if (onFilterChanged)
            onFilterChanged(name);
    });
    col->addWidget(m_combo);
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, [this] { m_caption->setText(loc("frameDateFilter")); });
}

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
        return shortDate(*m_start) + QStringLiteral("  →  Select end date");
    return shortDate(*m_start) + QStringLiteral("  →  ") + shortDate(*m_end);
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
        return shortDate(start->toLocalTime().date()) + QStringLiteral(" - ") + shortDate(end->toLocalTime().date());
    if (start)
        return QStringLiteral("From ") + shortDate(start->toLocalTime().date());
    if (end)
        return QStringLiteral("Until ") + shortDate(end->toLocalTime().date());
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

// ---- MonthYearPickerField

MonthYearPickerField::MonthYearPickerField(QString label, QDate selectedMonth, std::function<void(const QDate&)> onMonthChanged,
                                           QWidget* parent)
    : QWidget(parent)
    , m_month(selectedMonth)
    , m_onChanged(std::move(onMonthChanged))
{
    setObjectName(QStringLiteral("monthYearPickerField"));
    setCursor(Qt::PointingHandCursor);
    auto* col = bareLayout<QVBoxLayout>(this, 8);
    col->addWidget(smallCaption(label, this));
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("monthYearBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#monthYearBox{background:white;border:1px solid %1;border-radius:4px;}").arg(cssColor(AppColors::border)));
    box->setFixedHeight(38);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 0, 10, 0);
    m_value = new QLabel(box);
    m_value->setObjectName(QStringLiteral("monthYearText"));
    m_value->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(AppColors::textDark)));
    row->addWidget(m_value, 1);
    auto* icon = new QLabel(box);
    icon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::calendar, 18, AppColors::textGrey));
    icon->setStyleSheet(QStringLiteral("border:none;"));
    row->addWidget(icon);
    col->addWidget(box);
    setSelectedMonth(selectedMonth);
}

void MonthYearPickerField::setSelectedMonth(const QDate& month)
{
    m_month = month;
    m_value->setText(ShownDates::format(month, QStringLiteral("MMMM yyyy")));
}

QString MonthYearPickerField::text() const
{
    return m_value->text();
}

void MonthYearPickerField::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        open();
    QWidget::mouseReleaseEvent(event);
}

QCoro::Task<QDate> MonthYearPickerField::pickMonth(QWidget* context, QDate shown)
{
    (void)shown;
    const QDate now = QDate::currentDate();
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(18, 16, 18, 16);
    auto* year = new QSpinBox(body);
    year->setObjectName(QStringLiteral("monthYearYear"));
    year->setRange(2000, 2100);
    year->setValue(now.year());
    col->addWidget(year);
    auto* grid = new QGridLayout;
    auto picked = std::make_shared<QDate>(QDate(now.year(), now.month(), 1));
    for (int m = 1; m <= 12; ++m) {
        auto* b = new QPushButton(ShownDates::localeFor(LocalizationX::instance().languageCode()).monthName(m, QLocale::ShortFormat), body);
        b->setObjectName(QStringLiteral("monthYearMonth"));
        b->setCheckable(true);
        b->setChecked(m == now.month());
        b->setStyleSheet(QStringLiteral("QPushButton{padding:8px;border:1px solid %1;border-radius:4px;background:white;}"
                                        "QPushButton:checked{background:%2;color:white;}")
                             .arg(cssColor(AppColors::border), cssColor(AppColors::primaryBlue)));
        b->setAutoExclusive(true);
        QObject::connect(b, &QPushButton::clicked, body, [picked, year, m] { *picked = QDate(year->value(), m, 1); });
        grid->addWidget(b, (m - 1) / 4, (m - 1) % 4);
    }
    QObject::connect(year, &QSpinBox::valueChanged, body, [picked](int y) { *picked = QDate(y, picked->month(), 1); });
    col->addLayout(grid);
    auto* done = new QPushButton(QStringLiteral("OK"), body);
    done->setObjectName(QStringLiteral("monthYearOk"));
    col->addWidget(done, 0, Qt::AlignRight);
    ModalOverlay::Options o;
    o.maxWidth = 360;
    auto* card = new DialogCard(12);
    card->setBody(body);
    auto* overlay = new ModalOverlay(context, card, o);
    QObject::connect(done, &QPushButton::clicked, overlay, [overlay] { overlay->closeWith(true); });
    overlay->open();
    co_await overlay->result();
    co_return *picked;
}

QCoro::Task<void> MonthYearPickerField::open()
{
    QPointer<MonthYearPickerField> self(this);
    const QDate picked = co_await pickMonth(this, m_month);
    if (!self)
        co_return;
    if (QDateTime(picked, QTime(0, 0)) != QDateTime(m_month, QTime(0, 0))) {
        qDebug().noquote() << "Selected date: " + picked.toString(Qt::ISODate);
        if (m_onChanged)
            m_onChanged(picked);
    }
}

// ---- ExpiryQuickSelectField

const std::vector<ExpiryQuickSelectField::Preset>& ExpiryQuickSelectField::presets()
{
    static const std::vector<Preset> list = {{"1 day", 1},      {"4 days", 4},     {"7 days", 7},     {"30 days", 30},
                                             {"60 days", 60},   {"90 days", 90},   {"6 months", 180}, {"1 year", 365},
                                             {"2 years", 730},  {"3 years", 1095}, {"4 years", 1460}, {"5 years", 1825}};
    return list;
}

std::optional<int> ExpiryQuickSelectField::matchedPreset(const std::optional<QDateTime>& manufacturing,
                                                         const std::optional<QDateTime>& expiry, const QDateTime& now)
{
    if (!expiry)
        return std::nullopt;
    const QDate base = (manufacturing ? *manufacturing : now).toLocalTime().date();
    const qint64 days = base.daysTo(expiry->toLocalTime().date());
    const auto& list = presets();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].days == days)
            return int(i);
    }
    return std::nullopt;
}

ExpiryQuickSelectField::ExpiryQuickSelectField(std::optional<QDateTime> manufacturingDate, std::optional<QDateTime> expiryDate,
                                               std::function<void(const QDateTime&)> onExpiryChanged, QString label, QWidget* parent)
    : QWidget(parent)
    , m_mfg(std::move(manufacturingDate))
    , m_exp(std::move(expiryDate))
    , m_onChanged(std::move(onExpiryChanged))
{
    setObjectName(QStringLiteral("expiryQuickSelect"));
    auto* col = bareLayout<QVBoxLayout>(this, 3);
    col->addWidget(smallCaption(label, this));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("expiryQuickSelectCombo"));
    m_combo->setMinimumHeight(36);
    m_combo->addItem(loc("frameSelectDate"));
    for (const Preset& p : presets())
        m_combo->addItem(QString::fromLatin1(p.label), p.days);
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (m_rendering || index <= 0)
            return;
        const int days = presets()[size_t(index - 1)].days;
        const QDateTime base = m_mfg ? *m_mfg : QDateTime::currentDateTime();
        if (m_onChanged)
            m_onChanged(base.addSecs(qint64(days) * 24 * 3600));
    });
    col->addWidget(m_combo);
    render();
}

void ExpiryQuickSelectField::setDates(std::optional<QDateTime> manufacturingDate, std::optional<QDateTime> expiryDate)
{
    m_mfg = std::move(manufacturingDate);
    m_exp = std::move(expiryDate);
    render();
}

void ExpiryQuickSelectField::render()
{
    m_rendering = true;
    const auto match = matchedPreset(m_mfg, m_exp);
    m_combo->setCurrentIndex(match ? *match + 1 : 0);
    m_rendering = false;
}
