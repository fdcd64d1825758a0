#include "screens/document_lists/mobile/phone_filter_sheets.h"

#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/date_picker_helper.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/share_bottom_sheet.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(AppTheme::baseFont(13, QFont::DemiBold));
    l->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
    return l;
}

QComboBox* combo(const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumHeight(44);
    c->setFont(AppTheme::baseFont(14));
    return c;
}

QPushButton* dayButton(const char* name, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(44);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:0 12px;border:1px solid %1;border-radius:8px;background:white;color:%2;}")
                         .arg(cssColor(AppColors::border), cssColor(AppColors::textDark)));
    return b;
}

QPushButton* filledButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(48);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(AppTheme::baseFont(15, QFont::DemiBold));
    b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:8px;}").arg(cssColor(AppColors::primaryBlue)));
    return b;
}

QString dayText(const std::optional<QDate>& day, const QString& none)
{
    if (!day || !day->isValid())
        return none;
    return Utils::formatDate(QDateTime(*day, QTime(0, 0)), QStringLiteral("MMM d, yyyy"), true);
}

QString firmName(const CompanyModel& f)
{
    if (!f.businessName.isEmpty())
        return f.businessName;
    return f.name.value_or(QString());
}

// The header of both sheets: the title and "Clear All", a divider under them.
QWidget* sheetHeader(const QString& title, const QString& clearText, QWidget* parent, std::function<void()> onClear)
{
    auto* box = new QWidget(parent);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    auto* handle = new QFrame(box);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background:#D0D5DD;border-radius:2px;"));
    col->addWidget(handle, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    auto* t = new QLabel(title, box);
    t->setObjectName(QStringLiteral("sheetTitle"));
    t->setFont(AppTheme::baseFont(18, QFont::Bold));
    row->addWidget(t, 1);
    auto* clear = new QPushButton(clearText, box);
    clear->setObjectName(QStringLiteral("clearAllButton"));
    clear->setFlat(true);
    clear->setCursor(Qt::PointingHandCursor);
    clear->setMinimumHeight(44);
    clear->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;font-weight:600;}").arg(cssColor(AppColors::primaryBlue)));
    QObject::connect(clear, &QPushButton::clicked, box, std::move(onClear));
    row->addWidget(clear);
    col->addLayout(row);
    auto* rule = new QFrame(box);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::border)));
    col->addWidget(rule);
    return box;
}

QCoro::Task<void> pickInto(QPointer<QWidget> sheet, std::optional<QDate> current, std::function<void(QDate)> store)
{
    const QDate initial = current && current->isValid() ? *current : QDate::currentDate();
    auto picking = DatePickerHelper::instance().showCustomDatePicker(sheet, initial, QDate(2020, 1, 1), QDate::currentDate().addDays(365));
    const std::optional<QDate> picked = co_await std::move(picking);
    if (sheet && picked)
        store(*picked);
}

} // namespace

// --- QuotationFilterSheet ----------------------------------------------------------------------

QuotationFilterSheet::QuotationFilterSheet(QuotationFilterResult initial, std::vector<CompanyModel> firms,
                                           std::vector<WarehouseModel> warehouses,
                                           std::function<void(const QuotationFilterResult&)> onApply, QWidget* parent)
    : QWidget(parent)
    , m_values(std::move(initial))
    , m_onApply(std::move(onApply))
{
    setObjectName(QStringLiteral("quotationFilterSheet"));
    auto* col = bareLayout<QVBoxLayout>(this, 10);
    col->addWidget(sheetHeader(loc("phlFilterQuotations"), loc("phlClearAll"), this, [this] { clearAll(); }));

    col->addWidget(fieldLabel(loc("status"), this));
    m_status = combo("statusFilter", this);
    m_status->addItem(loc("allStatus"), QVariant());
    const std::pair<const char*, int> statuses[] = {{"draft", 3}, {"sent", 4}, {"accepted", 5}, {"rejected", 6}, {"expired", 7}, {"converted", 8}};
    for (const auto& [key, code] : statuses)
        m_status->addItem(loc(key), code);
    connect(m_status, &QComboBox::activated, this, [this](int i) {
        const QVariant v = m_status->itemData(i);
        m_values.status = v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
    });
    col->addWidget(m_status);

    if (firms.size() > 1) {
        col->addWidget(fieldLabel(loc("firm"), this));
        m_firm = combo("firmFilter", this);
        m_firm->addItem(loc("allFirms"), QVariant());
        for (const CompanyModel& f : firms)
            m_firm->addItem(firmName(f), f.id.value_or(QString()));
        connect(m_firm, &QComboBox::activated, this, [this](int i) {
            const QVariant v = m_firm->itemData(i);
            m_values.firm = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        });
        col->addWidget(m_firm);
    }
    // The list's own warehouses, without its "All Warehouses" entry: the sheet has its own.
    std::vector<WarehouseModel> real;
    for (const WarehouseModel& w : warehouses)
        if (w.id != QStringLiteral("all"))
            real.push_back(w);
    if (real.size() > 1) {
        col->addWidget(fieldLabel(loc("warehouse"), this));
        m_warehouse = combo("warehouseFilter", this);
        m_warehouse->addItem(loc("allWarehouses"), QVariant());
        for (const WarehouseModel& w : real)
            m_warehouse->addItem(w.name, w.id);
        connect(m_warehouse, &QComboBox::activated, this, [this](int i) {
            const QVariant v = m_warehouse->itemData(i);
            m_values.warehouse = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        });
        col->addWidget(m_warehouse);
    }

    col->addWidget(fieldLabel(loc("phlDateRange"), this));
    auto* days = new QHBoxLayout;
    days->setSpacing(10);
    auto dayBlock = [this, days](const char* labelKey, QPushButton*& button, const char* name, bool from) {
        auto* b = new QWidget(this);
        auto* bc = bareLayout<QVBoxLayout>(b, 4);
        auto* l = new QLabel(loc(labelKey), b);
        l->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
        bc->addWidget(l);
        button = dayButton(name, b);
        connect(button, &QPushButton::clicked, this, [this, from] { pickDay(from); });
        bc->addWidget(button);
        days->addWidget(b, 1);
    };
    dayBlock("from", m_from, "fromDayButton", true);
    dayBlock("to", m_to, "toDayButton", false);
    col->addLayout(days);

    auto* applyButton = filledButton(loc("phlApplyFilters"), "applyFiltersButton", this);
    connect(applyButton, &QPushButton::clicked, this, &QuotationFilterSheet::apply);
    col->addSpacing(6);
    col->addWidget(applyButton);
    showValues();
}

QuotationFilterSheet* QuotationFilterSheet::open(QWidget* context, QuotationFilterResult initial, std::vector<CompanyModel> firms,
                                                 std::vector<WarehouseModel> warehouses,
                                                 std::function<void(const QuotationFilterResult&)> onApply)
{
    auto* sheet = new QuotationFilterSheet(std::move(initial), std::move(firms), std::move(warehouses), std::move(onApply));
    AppModalBottomSheet::open(context, new AppModalBottomSheet(sheet));
    return sheet;
}

void QuotationFilterSheet::showValues()
{
    const auto select = [](QComboBox* box, const QVariant& value) {
        if (!box)
            return;
        int index = 0;
        for (int i = 0; i < box->count(); ++i)
            if (box->itemData(i) == value)
                index = i;
        box->setCurrentIndex(value.isValid() ? index : 0);
    };
    select(m_status, m_values.status ? QVariant(int(*m_values.status)) : QVariant());
    select(m_firm, m_values.firm ? QVariant(*m_values.firm) : QVariant());
    select(m_warehouse, m_values.warehouse ? QVariant(*m_values.warehouse) : QVariant());
    m_from->setText(dayText(m_values.fromDay, loc("phlSelect")));
    m_to->setText(dayText(m_values.toDay, loc("phlSelect")));
}

void QuotationFilterSheet::setFromDay(std::optional<QDate> day)
{
    m_values.fromDay = day;
    showValues();
}

void QuotationFilterSheet::setToDay(std::optional<QDate> day)
{
    m_values.toDay = day;
    showValues();
}

void QuotationFilterSheet::pickDay(bool from)
{
    pickInto(this, from ? m_values.fromDay : m_values.toDay, [this, from](QDate d) { from ? setFromDay(d) : setToDay(d); });
}

void QuotationFilterSheet::clearAll()
{
    m_values = QuotationFilterResult{};
    showValues();
}

void QuotationFilterSheet::apply()
{
    const QuotationFilterResult values = m_values;
    if (m_onApply)
        m_onApply(values);
    if (ModalOverlay* overlay = ModalOverlay::of(this))
        overlay->closeWith(true);
}

// --- SaleFilterSheet ---------------------------------------------------------------------------

SaleFilterSheet::SaleFilterSheet(SaleFilterResult initial, std::vector<CompanyModel> firms,
                                 std::function<void(const SaleFilterResult&)> onApply, QWidget* parent)
    : QWidget(parent)
    , m_period(initial.timeFilter)
    , m_fromDay(initial.fromDay)
    , m_toDay(initial.toDay)
    , m_firmId(initial.firmId)
    , m_onApply(std::move(onApply))
{
    setObjectName(QStringLiteral("saleFilterSheet"));
    auto* col = bareLayout<QVBoxLayout>(this, 10);
    col->addWidget(sheetHeader(QStringLiteral("Filter Sales"), QStringLiteral("Clear All"), this, [this] { clearAll(); }));

    col->addWidget(fieldLabel(QStringLiteral("Time Period"), this));
    m_periodBox = combo("periodFilter", this);
    m_periodBox->setPlaceholderText(QStringLiteral("Select time period"));
    const std::pair<const char*, const char*> periods[] = {
        {"today", "Today"}, {"thisWeek", "This Week"}, {"thisMonth", "This Month"}, {"custom", "Custom Range"}};
    for (const auto& [id, name] : periods)
        m_periodBox->addItem(QString::fromLatin1(name), QString::fromLatin1(id));
    connect(m_periodBox, &QComboBox::activated, this, [this](int i) { choosePeriod(saleTimeFilterFromId(m_periodBox->itemData(i).toString())); });
    col->addWidget(m_periodBox);

    m_range = new QWidget(this);
    auto* rcol = new QVBoxLayout(m_range);
    rcol->setContentsMargins(0, 0, 0, 0);
    rcol->addWidget(fieldLabel(QStringLiteral("Date Range"), m_range));
    auto* days = new QHBoxLayout;
    m_from = dayButton("fromDayButton", m_range);
    m_to = dayButton("toDayButton", m_range);
    connect(m_from, &QPushButton::clicked, this, [this] { pickDay(true); });
    connect(m_to, &QPushButton::clicked, this, [this] { pickDay(false); });
    days->addWidget(m_from, 1);
    days->addWidget(m_to, 1);
    rcol->addLayout(days);
    col->addWidget(m_range);

    if (firms.size() > 1) {
        col->addWidget(fieldLabel(QStringLiteral("Firm"), this));
        m_firm = combo("firmFilter", this);
        m_firm->addItem(QStringLiteral("All Firms"), QString());
        for (const CompanyModel& f : firms)
            m_firm->addItem(firmName(f), f.id.value_or(QString()));
        connect(m_firm, &QComboBox::activated, this, [this](int i) {
            const QString id = m_firm->itemData(i).toString();
            m_firmId = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
        });
        col->addWidget(m_firm);
    }

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("filterProblem"));
    m_problem->setStyleSheet(QStringLiteral("QLabel{color:white;background:#D32F2F;border-radius:6px;padding:8px;}"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    col->addWidget(m_problem);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setMinimumHeight(48);
    cancel->setStyleSheet(QStringLiteral("QPushButton{border:1px solid %1;border-radius:8px;background:white;color:%1;}").arg(cssColor(AppColors::primaryBlue)));
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (ModalOverlay* overlay = ModalOverlay::of(this))
            overlay->closeWith();
    });
    auto* applyButton = filledButton(QStringLiteral("Apply Filters"), "applyFiltersButton", this);
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    buttons->addWidget(cancel, 1);
    buttons->addWidget(applyButton, 1);
    col->addLayout(buttons);
    showValues();
}

SaleFilterSheet* SaleFilterSheet::open(QWidget* context, SaleFilterResult initial, std::vector<CompanyModel> firms,
                                       std::function<void(const SaleFilterResult&)> onApply)
{
    auto* sheet = new SaleFilterSheet(std::move(initial), std::move(firms), std::move(onApply));
    AppModalBottomSheet::open(context, new AppModalBottomSheet(sheet));
    return sheet;
}

void SaleFilterSheet::showValues()
{
    const QString id = saleTimeFilterName(m_period).section(QLatin1Char('.'), 1);
    m_periodBox->setCurrentIndex(m_periodBox->findData(id));
    m_range->setVisible(m_period == SaleTimeFilter::custom);
    m_from->setText(dayText(m_fromDay, QStringLiteral("From Date")));
    m_to->setText(dayText(m_toDay, QStringLiteral("To Date")));
    if (m_firm) {
        int index = m_firmId ? m_firm->findData(*m_firmId) : 0;
        m_firm->setCurrentIndex(index); // -1: an id that matches no firm shows nothing
    }
}

void SaleFilterSheet::choosePeriod(SaleTimeFilter period)
{
    m_period = period;
    if (const auto days = SaleTimeFilterDays::of(period, today())) {
        m_fromDay = days->from;
        m_toDay = days->to;
    }
    m_problem->hide();
    showValues();
}

void SaleFilterSheet::setFromDay(std::optional<QDate> day)
{
    m_fromDay = day;
    showValues();
}

void SaleFilterSheet::setToDay(std::optional<QDate> day)
{
    m_toDay = day;
    showValues();
}

void SaleFilterSheet::pickDay(bool from)
{
    pickInto(this, from ? m_fromDay : m_toDay, [this, from](QDate d) { from ? setFromDay(d) : setToDay(d); });
}

void SaleFilterSheet::clearAll()
{
    m_firmId.reset();
    choosePeriod(SaleTimeFilter::thisMonth);
}

QString SaleFilterSheet::problemText() const
{
    return m_problem->isVisible() ? m_problem->text() : QString();
}

bool SaleFilterSheet::apply()
{
    if (const auto problem = saleFilterProblem(m_period, m_fromDay, m_toDay)) {
        m_problem->setText(*problem);
        m_problem->show();
        return false;
    }
    const SaleFilterResult result = applySaleFilter(m_period, m_fromDay, m_toDay, m_firmId, today());
    if (m_onApply)
        m_onApply(result);
    if (ModalOverlay* overlay = ModalOverlay::of(this))
        overlay->closeWith(true);
    return true;
}
