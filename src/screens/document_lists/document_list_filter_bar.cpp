#include "screens/document_lists/document_list_filter_bar.h"

#include "generated/app_localizations.h"
#include "screens/document_lists/document_list_menus.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/desktop_search_field.h"
#include "widgets/common/plain_pick_lists.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using K = DocumentKind;

namespace {

constexpr int kAllStatus = -1;

QString searchHint(K kind)
{
    switch (kind) {
    case K::saleOrder: return loc("docListSearchSaleOrders");
    case K::saleBill: return loc("docListSearchSaleBills");
    case K::saleReturn: return loc("docListSearchSaleReturns");
    case K::quotation: return loc("docListSearchQuotations");
    case K::purchaseOrder: return loc("docListSearchPurchaseOrders");
    case K::purchaseBill: return loc("docListSearchPurchaseBills");
    case K::purchaseReturn: return loc("docListSearchPurchaseReturns");
    }
    return {};
}

std::vector<AppDropdown::Entry> statusEntries(K kind)
{
    std::vector<AppDropdown::Entry> out{{kAllStatus, loc("allStatus")}};
    if (kind == K::quotation) {
        for (auto [code, key] : std::vector<std::pair<int, const char*>>{
                 {3, "draft"}, {4, "sent"}, {5, "accepted"}, {6, "rejected"}, {7, "expired"}, {8, "converted"}})
            out.push_back({code, loc(key)});
    } else {
        out.push_back({1, loc("docListStatusActive")});
        out.push_back({2, loc("docListStatusCompleted")});
    }
    return out;
}

QString firmLabel(const CompanyModel& c)
{
    if (!c.businessName.isEmpty())
        return c.businessName;
    return c.name.value_or(QString());
}

} // namespace

DocumentListFilterBar::DocumentListFilterBar(DocumentListController* controller, QWidget* parent)
    : QFrame(parent)
    , m_c(controller)
{
    setObjectName(QStringLiteral("documentListFilterBar"));
    setStyleSheet(QStringLiteral("#documentListFilterBar { background: white; border: 1px solid #E3E8F0; border-radius: 8px; }"));
    const DocumentListProfile& profile = controller->profile();
    const K kind = profile.kind;
    // Quotations have six controls: the pick lists go on a second row so that all fit 1366 wide.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(12, 10, 12, 10);
    rows->setSpacing(8);
    m_row = new QHBoxLayout;
    m_row->setSpacing(10);
    rows->addLayout(m_row);
    QHBoxLayout* second = m_row;
    if (kind == K::quotation) {
        second = new QHBoxLayout;
        second->setSpacing(10);
        rows->addLayout(second);
    }

    m_search = new DesktopSearchField(
        searchHint(kind),
        [this](const QString& text) {
            if (m_c && m_c->filters().searchText.value_or(QString()) != text)
                m_c->setSearchText(text);
        },
        [this] {
            m_search->setText(QString());
            if (m_c)
                m_c->setSearchText(QString());
        });
    m_search->setObjectName(QStringLiteral("documentListSearch"));
    m_row->addWidget(m_search, 2);

    if (profile.hasDates) {
        m_dates = new QWidget;
        auto* d = bareLayout<QHBoxLayout>(m_dates, 8);
        m_row->addWidget(m_dates, kind == K::quotation ? 1 : 2);
        rebuildDates();
    }

    auto pickOptions = [](const QString& label, const QString& hint, std::function<void(std::optional<DocListPick>)> changed) {
        CustomSearchableDropdownDesktop<DocListPick>::Options o;
        o.itemLabel = [](const DocListPick& p) { return p.label; };
        o.onChanged = std::move(changed);
        o.config.labelText = label;
        o.config.hintText = hint;
        return o;
    };
    if (profile.hasWarehouse) {
        m_warehouse = new CustomSearchableDropdownDesktop<DocListPick>(pickOptions(
            loc("warehouse"), kind == K::quotation ? loc("allWarehouses") : loc("selectWarehouse"), [this](std::optional<DocListPick> p) {
                if (m_c)
                    m_c->setWarehouse(p ? std::optional<QString>(p->id) : std::nullopt);
            }));
        m_warehouse->setObjectName(QStringLiteral("documentListWarehouse"));
        if (kind == K::quotation)
            m_warehouse->setFixedWidth(170);
        second->addWidget(m_warehouse, kind == K::quotation ? 0 : 1);
    }
    auto addStatus = [&] {
        AppDropdown::Options o;
        o.label = loc("status");
        o.items = statusEntries(kind);
        o.value = kAllStatus;
        o.onChanged = [this](const QVariant& v) {
            if (!m_c)
                return;
            const int code = v.isValid() ? v.toInt() : kAllStatus;
            const std::optional<qint64> status = code == kAllStatus ? std::nullopt : std::optional<qint64>(code);
            if (status != m_c->filters().status)
                m_c->setStatus(status);
        };
        m_status = new AppDropdown(std::move(o));
        m_status->setObjectName(QStringLiteral("documentListStatus"));
        m_status->setFixedWidth(140);
        second->addWidget(m_status);
    };
    if (profile.hasStatus && kind == K::quotation)
        addStatus();
    m_firm = new CustomSearchableDropdownDesktop<DocListPick>(pickOptions(
        loc("firm"), kind == K::quotation ? loc("allFirms") : loc("docListSelectFirm"),
        [this](std::optional<DocListPick> p) {
            if (m_c)
                m_c->setFirm(p && !p->id.isEmpty() ? std::optional<QString>(p->id) : std::nullopt);
        }));
    m_firm->setObjectName(QStringLiteral("documentListFirm"));
    if (profile.orderStyle)
        m_firm->setFixedWidth(190);
    second->addWidget(m_firm, profile.orderStyle ? 0 : 1);
    if (profile.hasStatus && kind != K::quotation)
        addStatus();

    m_reset = new QPushButton(docListIcon(DocIcon::refresh, 16, AppColors::primaryBlue), loc("resetFilters"));
    m_reset->setObjectName(QStringLiteral("documentListReset"));
    m_reset->setCursor(Qt::PointingHandCursor);
    auto restyleReset = [reset = m_reset] {
        reset->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 6px; padding: 7px 12px;"
                                            " background: white; } QPushButton:hover { background: %2; }")
                                 .arg(AppColors::primaryBlue.name(), AppColors::lightBlue.name()));
        reset->setIcon(docListIcon(DocIcon::refresh, 16, AppColors::primaryBlue));
    };
    restyleReset();
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, m_reset, restyleReset);
    connect(m_reset, &QPushButton::clicked, this, [this] {
        if (m_c)
            m_c->resetFilters();
    });
    if (kind == K::quotation)
        second->addStretch(1);
    second->addWidget(m_reset, 0, Qt::AlignBottom);
    sync();
}

void DocumentListFilterBar::rebuildDates()
{
    if (!m_dates || !m_c)
        return;
    const DocumentListFilters& f = m_c->filters();
    m_builtFrom = f.fromDay;
    m_builtTo = f.toDay;
    auto* d = static_cast<QHBoxLayout*>(m_dates->layout());
    for (QWidget* w : {static_cast<QWidget*>(m_from), static_cast<QWidget*>(m_to)})
        if (w) {
            d->removeWidget(w);
            w->deleteLater();
        }
    const bool quotations = m_c->kind() == K::quotation;
    CommonDatePickerField::Options from;
    from.selectedDate = DocumentListFilters::startOfDay(f.fromDay);
    from.label = quotations ? loc("from") : loc("docListFromDate");
    from.onDateSelected = [this](const QDateTime& day) {
        if (m_c)
            m_c->setFromDay(day.date());
    };
    CommonDatePickerField::Options to;
    to.selectedDate = DocumentListFilters::startOfDay(f.toDay);
    to.label = quotations ? loc("to") : loc("docListToDate");
    to.onDateSelected = [this](const QDateTime& day) {
        if (m_c)
            m_c->setToDay(day.date());
    };
    if (!quotations) {
        from.lastDate = f.toDay ? *f.toDay : QDateTime::currentDateTime().addSecs(31536000).date();
        to.firstDate = f.fromDay ? *f.fromDay : QDate(2000, 1, 1);
    }
    m_from = new CommonDatePickerField(std::move(from));
    m_from->setObjectName(QStringLiteral("documentListFromDate"));
    m_to = new CommonDatePickerField(std::move(to));
    m_to->setObjectName(QStringLiteral("documentListToDate"));
    d->addWidget(m_from, 1);
    d->addWidget(m_to, 1);
}

std::vector<DocListPick> DocumentListFilterBar::firmEntries() const
{
    std::vector<DocListPick> out{{QString(), loc("allFirms")}};
    if (m_c)
        for (const CompanyModel& c : m_c->firms())
            out.push_back({c.id.value_or(QString()), firmLabel(c)});
    return out;
}

std::vector<DocListPick> DocumentListFilterBar::warehouseEntries() const
{
    std::vector<DocListPick> out;
    if (!m_c)
        return out;
    const bool quotations = m_c->kind() == K::quotation;
    if (quotations && !m_c->warehouses().empty())
        out.push_back({QString(), loc("allWarehouses")});
    for (const WarehouseModel& w : m_c->warehouses()) {
        if (w.id == QStringLiteral("all")) {
            if (!quotations)
                out.push_back({w.id, loc("allWarehouses")});
            continue;
        }
        out.push_back({w.id, w.name});
    }
    return out;
}

void DocumentListFilterBar::sync()
{
    if (!m_c)
        return;
    const DocumentListFilters& f = m_c->filters();
    const QString search = f.searchText.value_or(QString());
    if (m_search->text() != search)
        m_search->setText(search);
    if (m_dates && (m_builtFrom != f.fromDay || m_builtTo != f.toDay))
        rebuildDates();
    if (m_warehouse) {
        const auto entries = warehouseEntries();
        if (entries != m_warehouse->items())
            m_warehouse->setItems(entries);
        std::optional<DocListPick> shown;
        const QString wanted = f.warehouse.value_or(m_c->kind() == K::quotation ? QString() : QStringLiteral("all"));
        for (const auto& e : entries)
            if (e.id == wanted)
                shown = e;
        if (!shown && !entries.empty() && f.warehouse && m_c->kind() == K::quotation && entries.size() > 1)
            shown = entries[1];
        m_warehouse->setSelectedItem(shown);
        // Quotations offer the pick list only when there is a choice between warehouses.
        if (m_c->kind() == K::quotation)
            m_warehouse->setVisible(entries.size() > 2);
    }
    const auto firms = firmEntries();
    if (firms != m_firm->items())
        m_firm->setItems(firms);
    std::optional<DocListPick> shownFirm;
    if (!f.firm) {
        shownFirm = firms.front();
    } else {
        for (const auto& e : firms)
            if (e.id == *f.firm)
                shownFirm = e;
    }
    m_firm->setSelectedItem(shownFirm);
    m_firm->setVisible(m_c->firms().size() > 1);
    if (m_status)
        m_status->setValue(f.status ? QVariant(int(*f.status)) : QVariant(kAllStatus));
}
