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
