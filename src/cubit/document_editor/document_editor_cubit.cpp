// The shared part of the document editors: opening and the masters behind the pickers, the
// number proposal and its held reservation, the template defaults, the totals, the unsaved-input
// fingerprint, the titles and the pieces of a load both sides use.

#include "cubit/document_editor/document_editor_cubit.h"
#include "models/stored_codes.h"

#include "cubit/account/account_cubit.h"
#include "cubit/firm/firm_cubit.h"
#include "cubit/party/party_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "cubit/purchase_editor/purchase_editor_grid.h"
#include "cubit/purchase_editor/purchase_editor_state.h"
#include "cubit/sale_editor/sale_editor_grid.h"
#include "cubit/sale_editor/sale_editor_state.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/party_address_repository.h"
#include "repositories/party_repository.h"
#include "repositories/state_repository.h"
#include "repositories/template_settings_repository.h"
#include "generated/app_localizations.h"
#include "repositories/cheque_repository.h"
#include "services/documents/document_ledger.h"
#include "services/line_items/place_of_supply.h"
#include "services/order_number_generator.h"
#include "session/session_manager.h"
#include "services/staff_permission_service.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <QPointer>
#include <QTimer>

bool DocumentEditorCubitBase::settingFlag(const OrderedJson& s, const char* key)
{
    if (!s.is_object() || !s.contains(key))
        return false;
    const auto& v = s[key];
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_string())
        return v.get<std::string>() == "true";
    if (v.is_number())
        return v.get<double>() != 0;
    return false;
}

QString DocumentEditorCubitBase::settingText(const OrderedJson& s, const char* key, const QString& fallback)
{
    if (!s.is_object() || !s.contains(key))
        return fallback;
    const auto& v = s[key];
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_number())
        return QString::fromStdString(v.dump());
    return fallback;
}

template <typename State, typename Grid>
QCoro::Task<std::shared_ptr<StaffPermissionService>> DocumentEditorCubit<State, Grid>::staffRights() const
{
    std::shared_ptr<StaffPermissionService> service = m_staff;
    if (!service)
        co_return service;
    if (!service->isInitialized() && !service->isOwner()) {
        QCoro::Task<void> loading = service->initialize();
        co_await std::move(loading);
    }
    co_return service;
}

template <typename State, typename Grid>
DocumentEditorCubit<State, Grid>::DocumentEditorCubit(State initial, DocumentEditorKind kind, DocumentEditorParts parts, QObject* parent)
    : Cubit<State, DocumentEditorCubitBase>(std::move(initial), parent)
    , m_kind(std::move(kind))
    , m_warehouseCubit(std::move(parts.warehouses))
    , m_partyCubit(std::move(parts.parties))
    , m_accountCubit(std::move(parts.accounts))
    , m_firmCubit(std::move(parts.firms))
    , m_items(std::move(parts.items))
    , m_prefixSettings(std::move(parts.prefixSettings))
    , m_numbers(std::move(parts.numbers))
    , m_templateSettings(std::move(parts.templateSettings))
    , m_financialYears(std::move(parts.financialYears))
    , m_states(std::move(parts.states))
    , m_partyAddresses(std::move(parts.partyAddresses))
    , m_companies(std::move(parts.companies))
    , m_staff(std::move(parts.staff))
    , m_documents(std::move(parts.documents))
{
    update([](State& s) { s.orderDate = QDateTime::currentDateTime(); });
    QObject::connect(m_warehouseCubit.get(), &CubitBase::changed, this, &DocumentEditorCubit::onWarehouses);
    QObject::connect(m_partyCubit.get(), &CubitBase::changed, this, &DocumentEditorCubit::onParties);
    QObject::connect(m_accountCubit.get(), &CubitBase::changed, this, &DocumentEditorCubit::onAccounts);
    QObject::connect(m_firmCubit.get(), &CubitBase::changed, this, &DocumentEditorCubit::onFirms);
}

template <typename State, typename Grid>
DocumentEditorCubit<State, Grid>::~DocumentEditorCubit()
{
    *m_alive = false;
    releaseHeldNumber();
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::close()
{
    releaseHeldNumber();
    closeSide();
    m_warehouseCubit->close();
    m_partyCubit->close();
    m_accountCubit->close();
    m_firmCubit->close();
    CubitBase::close();
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::showError(const QString& text)
{
    if (!isClosed())
        emit this->errorShown(text);
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::showSuccess(const QString& text)
{
    if (!isClosed())
        emit this->successShown(text);
}

// --- opening --------------------------------------------------------------------------------

template <typename State, typename Grid>
QCoro::Task<void> DocumentEditorCubit<State, Grid>::initialize()
{
    auto alive = m_alive;
    QCoro::Task<void> warehouses = m_warehouseCubit->getWarehouses();
    co_await std::move(warehouses);
    if (!*alive)
        co_return;
    QCoro::Task<void> accounts = m_accountCubit->loadAccounts();
    co_await std::move(accounts);
    if (!*alive)
        co_return;
    QCoro::Task<void> parties = m_partyCubit->init(int(code(m_kind.partyType)));
    co_await std::move(parties);
    if (!*alive)
        co_return;
    QCoro::Task<void> firms = m_firmCubit->searchFirms(QString());
    co_await std::move(firms);
    if (!*alive || isClosed())
        co_return;
    QCoro::Task<void> settings = loadSideSettings();
    co_await std::move(settings);
    if (!*alive || isClosed())
        co_return;

    bool stored = false;
    update([&](State& s) { stored = applyOpeningMode(s); });
    if (!stored) {
        generateOrderNumber();
        loadGlobalDefaults();
        takeBaseline();
    }
    checkAndLoadEditData();
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::onWarehouses()
{
    const auto* loaded = std::get_if<WarehouseLoaded>(&m_warehouseCubit->state());
    if (!loaded || isClosed())
        return;
    update([&](State& s) {
        s.warehouses = loaded->warehouses;
        // A stored document's own warehouse is chosen by its loader.
        if (!s.warehouses.empty() && !s.selectedWarehouse && !s.isEditMode && !s.opening.opensStored())
            s.selectedWarehouse = s.warehouses.front();
    });
    checkAndLoadEditData();
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::onParties()
{
    const auto* loaded = std::get_if<PartyLoaded>(&m_partyCubit->state());
    if (!loaded || isClosed())
        return;
    // The chosen party stays offered when the page of parties does not hold it, unless the list is
    // a search's answer: then it shows only what the search found, so that Down and Enter take the
    // party typed and not the one chosen before.
    const bool searched = m_partyCubit->filter().search.has_value();
    update([&](State& s) {
        s.parties = loaded->partyList;
        if (s.selectedParty) {
            auto it = std::find_if(s.parties.begin(), s.parties.end(), [&](const PartyModel& p) { return p.id == s.selectedParty->id; });
            if (it != s.parties.end())
                s.selectedParty = *it;
            else if (!searched)
                s.parties.insert(s.parties.begin(), *s.selectedParty);
        }
    });
    checkAndLoadEditData();
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::onAccounts()
{
    const auto* loaded = std::get_if<AccountLoaded>(&m_accountCubit->state());
    if (isClosed())
        return;
    update([&](State& s) {
        s.accountsLoaded = loaded != nullptr;
        s.accounts = loaded ? loaded->accounts : std::vector<AccountModel>{};
    });
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::onFirms()
{
    const auto* loaded = std::get_if<FirmLoaded>(&m_firmCubit->state());
    if (!loaded || isClosed())
        return;
    update([&](State& s) {
        s.firms = loaded->firms;
        if (!s.firms.empty() && !s.selectedFirm && !s.keptCompanyId && !s.opening.opensStored())
            s.selectedFirm = s.firms.front();
    });
    checkAndLoadEditData();
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::checkAndLoadEditData()
{
    const State& s = state();
    if (!s.isEditMode || s.editDataLoaded || s.parties.empty() || s.warehouses.empty() || isClosed())
        return;
    update([](State& n) {
        n.editDataLoaded = true;
        n.loadingStored = true;
    });
    loadStored();
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::loadGlobalDefaults()
{
    try {
        const auto company = SessionManager::getCompanyId();
        if (!company)
            return;
        const auto settings = m_templateSettings->getTemplateSettings(*company, documentKind().templateType());
        if (!settings)
            return;
        update([&](State& s) {
            const QString terms = DocumentEditorCubitBase::settingText(*settings, "terms_and_conditions");
            if (DocumentEditorCubitBase::settingFlag(*settings, "show_terms_conditions") && !terms.isEmpty())
                s.terms = terms;
            const QString notes = DocumentEditorCubitBase::settingText(*settings, "reference_notes");
            if (DocumentEditorCubitBase::settingFlag(*settings, "show_reference_notes") && !notes.isEmpty())
                s.referenceNotes = notes;
            applyTemplateDefaults(s, *settings);
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(QStringLiteral("Error loading global terms and conditions: ") + QString::fromUtf8(e.what()));
    }
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::openingFailed(const QString& message)
{
    update([](State& s) { s.loadingStored = false; });
    showError(message);
}

template <typename State, typename Grid>
std::optional<PartyModel> DocumentEditorCubit<State, Grid>::findParty(const QString& id)
{
    for (const auto& p : state().parties)
        if (p.id == id)
            return p;
    if (auto p = m_documents.parties->getById(id)) {
        update([&](State& s) {
            if (std::none_of(s.parties.begin(), s.parties.end(), [&](const PartyModel& q) { return q.id == p->id; }))
                s.parties.push_back(*p);
        });
        return p;
    }
    // The stored party is gone: the user chooses another one instead of the editor guessing.
    loggerDavuveZaz().error(QStringLiteral("Failed to load selected party: ") + id + QStringLiteral(" not found"));
    return std::nullopt;
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::placeFromStored(State& s, const QString& warehouseId, const QString& companyId, qint64 priceTaxType,
                                                       std::optional<double> storedTotal)
{
    // Saving a stored document unchanged keeps its total: the switch is as it was when it was made.
    if (storedTotal)
        s.roundOffEnabled = document_totals::roundOffWasOn(*storedTotal);
    s.selectedWarehouse.reset();
    for (const auto& w : s.warehouses)
        if (w.id == warehouseId)
            s.selectedWarehouse = w;
    s.selectedFirm.reset();
    s.keptCompanyId.reset();
    for (const auto& f : s.firms)
        if (f.id == companyId)
            s.selectedFirm = f;
    if (!s.selectedFirm)
        s.keptCompanyId = companyId; // firms not loaded yet, or the firm is gone: keep the stored company
    s.priceTaxType = code(priceTaxType == PriceTaxType::inclusive ? PriceTaxType::inclusive : PriceTaxType::exclusive);
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::handPersistedBatches(std::map<int, std::vector<BatchModel>> byRow)
{
    if (byRow.empty())
        return;
    QPointer<DocumentEditorCubitBase> self(this);
    QTimer::singleShot(0, this, [this, self, byRow = std::move(byRow)] {
        if (!self || isClosed() || !m_grid)
            return;
        for (const auto& [row, list] : byRow)
            m_grid->setPersistedBatchesForRow(row, list);
    });
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::takePaymentRows(const std::optional<std::vector<TransactionPaymentModel>>& lines, bool convert,
                                                       bool keepCheques)
{
    QList<PaymentRow> rows;
    if (lines)
        for (const auto& p : *lines) {
            // A bounced cheque paid nothing: it stays on the document it came with (marked, so that
            // it counts for nothing there) and is not carried into a converted one.
            const bool bounced = DocumentLedger::isBouncedCheque(*m_documents.cheques, p);
            if (bounced && convert)
                continue;
            PaymentRow r;
            r.id = convert ? QString() : p.id.value_or(QString());
            r.accountId = p.paymentType == PaymentLineType::cheque ? QString() : p.accountId.value_or(QString());
            r.setStoredAmount(p.amount);
            r.ref = p.refNo.value_or(QString());
            if (p.chequeId && keepCheques)
                r.chequeId = *p.chequeId;
            r.chequeBounced = bounced;
            rows << r;
        }
    update([&](State& s) { s.paymentRows = rows; });
    inputsChanged();
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::takeLinkedPayments(const std::optional<OrderedJson>& links)
{
    if (links && links->is_array() && !links->empty())
        update([&](State& s) { s.linkedPaymentData = *links; });
}

// --- numbers --------------------------------------------------------------------------------

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::releaseHeldNumber()
{
    if (m_reservedFinancialYearId && m_reservedOrderNo)
        OrderNumberGenerator::releaseReservation(m_kind.module, code(state().opening.type), *m_reservedFinancialYearId, m_reservedPrefixId,
                                                 *m_reservedOrderNo);
    m_reservedFinancialYearId.reset();
    m_reservedPrefixId.reset();
    m_reservedOrderNo.reset();
}

template <typename State, typename Grid>
QCoro::Task<void> DocumentEditorCubit<State, Grid>::generateOrderNumber()
{
    if (!proposesNumbers())
        co_return;
    auto alive = m_alive;
    update([](State& s) {
        s.generatingNumber = true;
        s.orderNo = loc("saleEdGenerating");
    });
    try {
        // Arguments are built before the await (temporaries inside a co_await expression are
        // destroyed twice by this compiler).
        auto generator = m_numbers;
        auto pending = generator->generateOrderNumber(state().selectedPrefixId, code(state().opening.type), m_kind.module);
        auto answer = co_await std::move(pending);
        if (!*alive || isClosed())
            co_return;
        const auto orderNo = answer[QStringLiteral("orderNo")];
        if (!orderNo) {
            update([](State& s) {
                s.generatingNumber = false;
                s.orderNo.clear();
            });
            co_return;
        }
        releaseHeldNumber();
        m_reservedFinancialYearId = answer[QStringLiteral("financialYearId")];
        m_reservedPrefixId = answer[QStringLiteral("prefixId")];
        m_reservedOrderNo = orderNo;
        update([&](State& s) {
            s.generatingNumber = false;
            s.orderNo = *orderNo;
            if (answer[QStringLiteral("prefixId")])
                s.selectedPrefixId = answer[QStringLiteral("prefixId")];
        });
    } catch (const std::exception& e) {
        if (!*alive || isClosed())
            co_return;
        loggerDavuveZaz().error(QStringLiteral("Error generating order number: ") + QString::fromUtf8(e.what()));
        update([](State& s) {
            s.generatingNumber = false;
            s.orderNo.clear();
        });
        emit this->snackBarShown(locFormat("saleEdNumberError", {QString::fromUtf8(e.what())}));
    }
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::billsChanged()
{
    const State& s = state();
    if (s.opening.hosted && !s.opening.storedId() && !s.opening.isDuplicate && !s.saving)
        generateOrderNumber();
}

// --- titles ---------------------------------------------------------------------------------

template <typename State, typename Grid>
QString DocumentEditorCubit<State, Grid>::orderNumberDisplay() const
{
    const State& s = state();
    const QString number = s.orderNo.trimmed();
    const bool noPrefix = s.selectedPrefix == QLatin1String("NONE") || s.selectedPrefix.isEmpty();
    if (!number.isEmpty())
        return noPrefix ? number : s.selectedPrefix + QStringLiteral(" - ") + number;
    return noPrefix ? orderTitle() : s.selectedPrefix + QStringLiteral(" - ") + loc("orderNo");
}

template <typename State, typename Grid>
std::optional<QString> DocumentEditorCubit<State, Grid>::tabTitle() const
{
    const State& s = state();
    const QString name = s.selectedParty ? s.selectedParty->name.trimmed() : QString();
    if (s.opening.isDuplicate)
        return name.isEmpty() ? tabText(TabText::duplicate) : tabText(TabText::duplicateOf) + name;
    if (s.opening.storedId())
        return name.isEmpty() ? tabText(TabText::edit) : tabText(TabText::party) + name;
    if (name.isEmpty())
        return std::nullopt;
    return tabText(TabText::party) + name;
}

template <typename State, typename Grid>
QString DocumentEditorCubit<State, Grid>::numberText() const
{
    const State& s = state();
    const bool noPrefix = s.selectedPrefix == QLatin1String("NONE") || s.selectedPrefix.isEmpty();
    return (noPrefix ? QString() : s.selectedPrefix + QLatin1Char('-')) + s.orderNo.trimmed();
}

template <typename State, typename Grid>
std::optional<QString> DocumentEditorCubit<State, Grid>::documentTransactionId() const
{
    const auto& id = state().opening.storedId();
    if (!id)
        return std::nullopt;
    try {
        return transactionIdOf(*id);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(m_kind.logTag + QStringLiteral(" Ledger transaction lookup failed: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

template class DocumentEditorCubit<SaleEditorState, SaleEditorGrid>;
template class DocumentEditorCubit<PurchaseEditorState, PurchaseEditorGrid>;
