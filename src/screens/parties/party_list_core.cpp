/*
 * Drives one party list for either layout, with the kind of party fixed at construction and a
 * party holder that belongs to that list. A layout listens to the holder, calls start(), and on a
 * change asks shown() what to display and loaded() for the rows. Searching, scrolling and
 * filtering are passed on to the holder, so its state is the one source for what is on screen.
 * Exports gather parties by the holder's filter instead of taking the rows loaded so far. The
 * static helpers decide which tabs a user gets and which one opens first.
 */
#include "screens/parties/party_list_core.h"

#include "cubit/party/party_cubit.h"
#include "generated/app_localizations.h"
#include "mixins/permission_mixin.h"
#include "models/stored_codes.h"
#include "pdf_designs/report/party_pdf_designs.h"
#include "screens/payments/shared/money_rights.h"
#include "composition/service_locator.h"
#include "services/reports/stock_party_pdf_entries.h"
#include "platform/logger/logger.h"
#include "widgets/common/common_snackbar.h"

#include <QPointer>
#include <QScrollBar>

namespace {

// Any one of these four rights opens the tab, since allowedTypes() asks for any of them: a user
// who holds just edit_supplier still gets the supplier tab.
std::vector<AppModule> tabModules(qint64 type)
{
    const QString t = type == PartyType::customer ? QStringLiteral("customer") : QStringLiteral("supplier");
    const QString name = type == PartyType::customer ? QStringLiteral("Customers") : QStringLiteral("Suppliers");
    return {{QStringLiteral("view_") + t, name}, {QStringLiteral("edit_") + t, name}, {QStringLiteral("create_") + t, name},
            {QStringLiteral("delete_") + t, name}};
}

// Shared by mayCreate() and mayAdd(), so that showing the add button and asking again when adding
// starts test the same right.
QString createRight(qint64 type)
{
    return type == PartyType::customer ? QStringLiteral("create_customer") : QStringLiteral("create_supplier");
}

} // namespace

// A holder per list keeps a search or filter on the customer tab from touching the supplier tab.
// It is held by shared pointer because exports and forms keep it too.
PartyListCore::PartyListCore(qint64 partyType)
    : m_type(partyType)
    , m_cubit(std::shared_ptr<PartyCubit>(getIt().create<PartyCubit>().release()))
    , m_filter(PartyFilterModal::cleared())
{
}

PartyListCore::~PartyListCore()
{
    // Closed here and not with the last shared pointer, which a running export or an open form may
    // still hold.
    m_cubit->close();
}

void PartyListCore::start()
{
    m_cubit->init(m_type);
}

QString PartyListCore::searchHint() const
{
    return m_type == PartyType::customer ? loc("msSearchCustomers") : loc("msSearchSuppliers");
}

QString PartyListCore::addHint() const
{
    return m_type == PartyType::customer ? loc("msAddCustomer") : loc("msAddSupplier");
}

QString PartyListCore::emptyTitle() const
{
    return m_type == PartyType::customer ? loc("msNoCustomers") : loc("msNoSuppliers");
}

QString PartyListCore::emptyHint() const
{
    return m_type == PartyType::customer ? loc("msAddCustomerHint") : loc("msAddSupplierHint");
}

bool PartyListCore::mayCreate() const
{
    PermissionMixin rights;
    return rights.hasPermissionFor({createRight(m_type), m_type == PartyType::customer ? QStringLiteral("Create Customer") : QStringLiteral("Create Supplier")});
}

QCoro::Task<bool> PartyListCore::mayAdd(QObject* context, qint64 type)
{
    return money_rights::allowedOn(context, createRight(type));
}

// Writes to the error string for the two failure results and leaves it untouched otherwise, so the
// pointer must not be null.
PartyListCore::Shown PartyListCore::shown(QString* error) const
{
    const auto& state = m_cubit->state();
    if (const auto* f = std::get_if<PartyFailure>(&state)) {
        *error = f->errorMessage;
        return Shown::failure;
    }
    if (const auto* u = std::get_if<PartyUpdateFailure>(&state)) {
        *error = u->errorMessage;
        return Shown::updateFailure;
    }
    if (std::holds_alternative<PartyLoading>(state))
        return Shown::loading;
    return std::holds_alternative<PartyLoaded>(state) ? Shown::list : Shown::other;
}

const PartyLoaded* PartyListCore::loaded() const
{
    return std::get_if<PartyLoaded>(&m_cubit->state());
}

// Matches by id but returns the list's own copy, so an edited party comes back with its new
// fields. While no list is loaded the current choice is kept; an empty list gives no selection.
// With A and B loaded and C selected before, the result is A.
std::optional<PartyModel> PartyListCore::keptSelection(const std::optional<PartyModel>& current) const
{
    const auto* list = loaded();
    if (!list)
        return current;
    std::optional<PartyModel> next;
    if (current) {
        for (const auto& p : list->partyList) {
            if (p.id == current->id)
                next = p;
        }
    }
    if (!next && !list->partyList.empty())
        next = list->partyList.front();
    return next;
}

void PartyListCore::search(const QString& text)
{
    m_cubit->searchParties(text);
}

void PartyListCore::scrolled(const QScrollBar* bar)
{
    // Near the end means less than 300 pixels left: with a maximum of 1000, a value of 701 asks
    // for the next page and 700 does not. A bar with nothing to scroll also counts as near the
    // end, and hasMore stops the requests after the last page.
    if (bar->maximum() - bar->value() < 300) {
        if (const auto* list = loaded(); list && list->hasMore)
            m_cubit->loadMore();
    }
}

bool PartyListCore::applyFilter(const PartyFilterResult& result)
{
    m_filter = result;
    // Choosing no group and all balances resets the list completely, so the typed search goes too.
    // With a group or a balance side chosen, the search stays and narrows the result further. The
    // return value lets the layout empty its search box to match.
    const bool clearsSearch = !result.groupId && result.balance == BalanceFilter::all;
    if (clearsSearch)
        m_cubit->searchParties(QString());
    m_cubit->applyFilters(result.groupId, result.balance, PartyFilterModal::sortColumn(result.sortField),
                          result.direction == SortDirection::ascending);
    return clearsSearch;
}

void PartyListCore::watchFigures(std::function<void(const Figures&)> onFigures)
{
    // The handle is kept as a member, and a second call replaces the first watch. A sum missing
    // from the map counts as 0, so the callback gets complete figures even for a company without
    // parties.
    m_figuresWatch = m_cubit->watchBalanceSummary(m_type, [onFigures](const std::map<QString, double>& sums) {
        const auto get = [&](const char* key) {
            auto it = sums.find(QString::fromLatin1(key));
            return it == sums.end() ? 0.0 : it->second;
        };
        onFigures(Figures{get("toReceive"), get("toPay")});
    });
}

QCoro::Task<void> PartyListCore::exportList(QObject* owner, QString kind) const
{
    auto exporting = exportParties(owner, m_cubit, m_filter.groupName, std::move(kind));
    co_await std::move(exporting);
}

// Static, with the holder and texts taken by value, so the running export does not depend on the
// list object that started it.
QCoro::Task<void> PartyListCore::exportParties(QObject* owner, std::shared_ptr<PartyCubit> cubit, QString groupName, QString kind)
{
    if (!std::holds_alternative<PartyLoaded>(cubit->state())) {
        CommonSnackbar::showError(loc("msNoDataForReport"));
        co_return;
    }
    report_pdf::PartyListPdfInput listPdf;
    try {
        PartyPageFilter filter = cubit->filter();
        const auto parties = cubit->partiesOf(filter);
        // One label at most is printed, by the order group, balance, search: with both a group and
        // a search set, the report names just the group.
        if (filter.groupId)
            listPdf.filterLabel = loc("msGroup") + QStringLiteral(": ") + (groupName.isEmpty() ? QStringLiteral("Custom") : groupName);
        else if (filter.balanceFilter)
            listPdf.filterLabel = *filter.balanceFilter == 1 ? loc("msReceivable") : loc("msPayable");
        else if (filter.search)
            listPdf.filterLabel = loc("msSearch") + QStringLiteral(": ") + *filter.search;
        listPdf.parties = parties;
        for (const auto& p : parties)
            listPdf.addresses.insert(p.id.value_or(QString()), PartyAddressModel::listLineOf(cubit->addressesOf(p.id.value_or(QString()))));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Party] export ") + QString::fromUtf8(e.what()));
        CommonSnackbar::showError(QStringLiteral("Failed to generate report: ") + QString::fromUtf8(e.what()));
        co_return;
    }
    // One document for every format: the party list designs of the report PDFs and spreadsheets.
    reports::ReportDocument document;
    document.source = std::move(listPdf);
    auto writing = reports::writeDocumentAs(owner, std::move(document), std::move(kind), QStringLiteral("[Party] PartyScreen exportList"));
    co_await std::move(writing);
}

std::vector<qint64> PartyListCore::allowedTypes()
{
    PermissionMixin rights;
    std::vector<qint64> types;
    // The order fixes the tab positions. startTab() relies on suppliers being at index 1 when both
    // kinds are allowed.
    for (qint64 type : {qint64(1), qint64(2)}) {
        if (rights.hasPermissionForAny(tabModules(type)))
            types.push_back(type);
    }
    return types;
}

int PartyListCore::startTab(std::optional<int> menuIndex, std::size_t tabCount)
{
    // With menu entry 14 and two tabs the result is 1. With a single tab it is 0, even if that tab
    // is the supplier one, and a missing menu index also gives 0.
    return menuIndex == 14 && tabCount == 2 ? 1 : 0;
}

int PartyListCore::menuIndexOf(qint64 type)
{
    return type == PartyType::supplier ? 14 : 9;
}

QString PartyListCore::tabLabel(qint64 type, qint64 count)
{
    // The count is filled into the bracket part alone, before joining, so the translated word is
    // never treated as a pattern.
    return (type == PartyType::customer ? loc("msCustomers") : loc("msSuppliers")) + QStringLiteral(" (%1)").arg(count);
}
