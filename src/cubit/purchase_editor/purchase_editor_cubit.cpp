#include "cubit/purchase_editor/purchase_editor_cubit.h"

#include "cubit/account/account_cubit.h"
#include "cubit/firm/firm_cubit.h"
#include "cubit/party/party_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "cubit/purchase/purchase_cubit.h"
#include "cubit/purchase_editor/purchase_editor_grid.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "db/repositories/template_settings_repository.h"
#include "db/repositories/transaction_repository.h"
#include "generated/app_localizations.h"
#include "service_locator.h"
#include "services/order_number_generator.h"
#include "services/session_manager.h"
#include "services/staff_permission_service.h"
#include "utils/logger/logger.h"

namespace {

template <typename T>
std::shared_ptr<T> repo()
{
    return getIt().get<T>();
}

bool settingFlag(const OrderedJson& s, const char* key)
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

QString settingText(const OrderedJson& s, const char* key)
{
    if (!s.is_object() || !s.contains(key) || !s[key].is_string())
        return QString();
    return QString::fromStdString(s[key].get<std::string>());
}

// The template settings of the kind: 1 purchase order, 2 purchase bill, 3 purchase return.
int templateTypeOf(qint64 type)
{
    return type == 2 || type == 3 ? int(type) : 1;
}

const QString kModule = QStringLiteral("purchase");

} // namespace

PurchaseEditorCubit::PurchaseEditorCubit(PurchaseEditorOpening opening, QObject* parent)
    : Cubit<PurchaseEditorState>(PurchaseEditorState{}, parent)
    , m_purchase(getIt().create<PurchaseCubit>())
    , m_warehouseCubit(getIt().create<WarehouseCubit>())
    , m_partyCubit(getIt().create<PartyCubit>())
    , m_accountCubit(getIt().create<AccountCubit>())
    , m_firmCubit(getIt().create<FirmCubit>())
{
    update([&](PurchaseEditorState& s) {
        s.opening = std::move(opening);
        if (s.opening.type < 1 || s.opening.type > 3)
            s.opening.type = 1;
        s.orderDate = QDateTime::currentDateTime();
    });
    connect(m_warehouseCubit.get(), &CubitBase::changed, this, &PurchaseEditorCubit::onWarehouses);
    connect(m_partyCubit.get(), &CubitBase::changed, this, &PurchaseEditorCubit::onParties);
    connect(m_accountCubit.get(), &CubitBase::changed, this, &PurchaseEditorCubit::onAccounts);
    connect(m_firmCubit.get(), &CubitBase::changed, this, &PurchaseEditorCubit::onFirms);
}

PurchaseEditorCubit::~PurchaseEditorCubit()
{
    *m_alive = false;
    releaseHeldNumber();
}

void PurchaseEditorCubit::close()
{
    releaseHeldNumber();
    m_purchase->close();
    m_warehouseCubit->close();
    m_partyCubit->close();
    m_accountCubit->close();
    m_firmCubit->close();
    CubitBase::close();
}

void PurchaseEditorCubit::showError(const QString& text)
{
    if (!isClosed())
        emit errorShown(text);
}

void PurchaseEditorCubit::showSuccess(const QString& text)
{
    if (!isClosed())
        emit successShown(text);
}

// --- opening --------------------------------------------------------------------------------

QCoro::Task<void> PurchaseEditorCubit::initialize()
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
    QCoro::Task<void> parties = m_partyCubit->init(2);
    co_await std::move(parties);
    if (!*alive)
        co_return;
    QCoro::Task<void> firms = m_firmCubit->searchFirms(QString());
    co_await std::move(firms);
    if (!*alive || isClosed())
        co_return;

    const PurchaseEditorOpening o = state().opening;
    if (o.convertFromPurchaseOrder && o.purchaseId) {
        update([](PurchaseEditorState& s) {
            s.isEditMode = true;
            s.isConvertMode = true;
        });
    } else if (!o.purchaseId) {
        generateOrderNumber();
        loadGlobalDefaults();
        takeBaseline();
    } else {
        update([](PurchaseEditorState& s) {
            s.isEditMode = true;
            s.isReturnFromBill = s.opening.convertFromPurchaseBill;
            s.isDuplicateMode = s.opening.isDuplicate;
        });
    }
    QCoro::Task<void> rights = loadBatchRights();
    co_await std::move(rights);
    if (!*alive || isClosed())
        co_return;
    checkAndLoadEditData();
}

QCoro::Task<void> PurchaseEditorCubit::loadBatchRights()
{
    if (!getIt().isRegistered<StaffPermissionService>())
        co_return;
    auto alive = m_alive;
    auto service = getIt().get<StaffPermissionService>();
    if (!service->isInitialized() && !service->isOwner()) {
        QCoro::Task<void> loading = service->initialize();
        co_await std::move(loading);
        if (!*alive)
            co_return;
    }
    const bool create = service->hasModulePermissionByKey(QStringLiteral("create_batch"));
    const bool edit = service->hasModulePermissionByKey(QStringLiteral("edit_batch"));
    update([&](PurchaseEditorState& s) {
        s.canCreateBatch = create;
        s.canEditBatch = edit;
    });
}

void PurchaseEditorCubit::onWarehouses()
{
    const auto* loaded = std::get_if<WarehouseLoaded>(&m_warehouseCubit->state());
    if (!loaded || isClosed())
        return;
    update([&](PurchaseEditorState& s) {
        s.warehouses = loaded->warehouses;
        // A stored document's own warehouse is chosen by its loader.
        if (!s.warehouses.empty() && !s.selectedWarehouse && !s.opening.purchaseId)
            s.selectedWarehouse = s.warehouses.front();
    });
    checkAndLoadEditData();
}

void PurchaseEditorCubit::onParties()
{
    const auto* loaded = std::get_if<PartyLoaded>(&m_partyCubit->state());
    if (!loaded || isClosed())
        return;
    update([&](PurchaseEditorState& s) {
        s.parties = loaded->partyList;
        if (s.selectedParty) {
            auto it = std::find_if(s.parties.begin(), s.parties.end(), [&](const PartyModel& p) { return p.id == s.selectedParty->id; });
            if (it != s.parties.end())
                s.selectedParty = *it;
            else
                s.parties.insert(s.parties.begin(), *s.selectedParty);
        }
    });
    checkAndLoadEditData();
}

void PurchaseEditorCubit::onAccounts()
{
    const auto* loaded = std::get_if<AccountLoaded>(&m_accountCubit->state());
    if (isClosed())
        return;
    update([&](PurchaseEditorState& s) { s.accounts = loaded ? loaded->accounts : std::vector<AccountModel>{}; });
}

void PurchaseEditorCubit::onFirms()
{
    const auto* loaded = std::get_if<FirmLoaded>(&m_firmCubit->state());
    if (!loaded || isClosed())
        return;
    update([&](PurchaseEditorState& s) {
        s.firms = loaded->firms;
        if (!s.firms.empty() && !s.selectedFirm && !s.keptCompanyId && !s.opening.purchaseId)
            s.selectedFirm = s.firms.front();
    });
    checkAndLoadEditData();
}

void PurchaseEditorCubit::checkAndLoadEditData()
{
    const PurchaseEditorState& s = state();
    if (!s.isEditMode || s.editDataLoaded || s.parties.empty() || s.warehouses.empty() || isClosed())
        return;
    update([](PurchaseEditorState& n) {
        n.editDataLoaded = true;
        n.loadingStored = true;
    });
    loadPurchaseOrderForEdit();
}

void PurchaseEditorCubit::loadGlobalDefaults()
{
    try {
        const auto company = SessionManager::getCompanyId();
        if (!company)
            return;
        const auto settings = repo<TemplateSettingsRepository>()->getTemplateSettings(*company, templateTypeOf(state().opening.type));
        if (!settings)
            return;
        update([&](PurchaseEditorState& s) {
            const QString terms = settingText(*settings, "terms_and_conditions");
            if (settingFlag(*settings, "show_terms_conditions") && !terms.isEmpty())
                s.terms = terms;
            const QString notes = settingText(*settings, "reference_notes");
            if (settingFlag(*settings, "show_reference_notes") && !notes.isEmpty())
                s.referenceNotes = notes;
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(QStringLiteral("Error loading global terms and conditions: ") + QString::fromUtf8(e.what()));
    }
}

// --- numbers --------------------------------------------------------------------------------

void PurchaseEditorCubit::releaseHeldNumber()
{
    if (m_reservedFinancialYearId && m_reservedOrderNo)
        OrderNumberGenerator::releaseReservation(kModule, state().opening.type, *m_reservedFinancialYearId, m_reservedPrefixId,
                                                 *m_reservedOrderNo);
    m_reservedFinancialYearId.reset();
    m_reservedPrefixId.reset();
    m_reservedOrderNo.reset();
}

QCoro::Task<void> PurchaseEditorCubit::generateOrderNumber()
{
    if (state().opening.type != 1)
        co_return;
    auto alive = m_alive;
    update([](PurchaseEditorState& s) {
        s.generatingNumber = true;
        s.orderNo = loc("saleEdGenerating");
    });
    try {
        auto generator = repo<OrderNumberGenerator>();
        auto pending = generator->generateOrderNumber(state().selectedPrefixId, state().opening.type, kModule);
        auto answer = co_await std::move(pending);
        if (!*alive || isClosed())
            co_return;
        const auto orderNo = answer[QStringLiteral("orderNo")];
        if (!orderNo) {
            update([](PurchaseEditorState& s) {
                s.generatingNumber = false;
                s.orderNo.clear();
            });
            co_return;
        }
        releaseHeldNumber();
        m_reservedFinancialYearId = answer[QStringLiteral("financialYearId")];
        m_reservedPrefixId = answer[QStringLiteral("prefixId")];
        m_reservedOrderNo = orderNo;
        update([&](PurchaseEditorState& s) {
            s.generatingNumber = false;
            s.orderNo = *orderNo;
            if (answer[QStringLiteral("prefixId")])
                s.selectedPrefixId = answer[QStringLiteral("prefixId")];
        });
    } catch (const std::exception& e) {
        if (!*alive || isClosed())
            co_return;
        loggerDavuveZaz().error(QStringLiteral("Error generating order number: ") + QString::fromUtf8(e.what()));
        update([](PurchaseEditorState& s) {
            s.generatingNumber = false;
            s.orderNo.clear();
        });
        emit snackBarShown(locFormat("saleEdNumberError", {QString::fromUtf8(e.what())}));
    }
}

void PurchaseEditorCubit::billsChanged()
{
    const PurchaseEditorState& s = state();
    if (s.opening.hosted && !s.opening.purchaseId && !s.opening.isDuplicate && !s.saving)
        generateOrderNumber();
}

// --- inputs ---------------------------------------------------------------------------------

void PurchaseEditorCubit::rowsChanged(QList<QVariantMap> rows)
{
    m_summaryCache.reset();
    update([&](PurchaseEditorState& s) { s.orderItems = std::move(rows); });
}

void PurchaseEditorCubit::paymentRowsChanged(QList<QVariantMap> rows)
{
    update([&](PurchaseEditorState& s) { s.paymentRows = std::move(rows); });
}

void PurchaseEditorCubit::chargesChanged(std::vector<AdditionalChargeModel> charges)
{
    m_summaryCache.reset();
    update([&](PurchaseEditorState& s) { s.additionalCharges = std::move(charges); });
}

void PurchaseEditorCubit::selectParty(std::optional<PartyModel> party)
{
    update([&](PurchaseEditorState& s) {
        s.selectedParty = std::move(party);
        if (s.selectedParty)
            s.partyError.reset();
    });
}

void PurchaseEditorCubit::partyAdded(PartyModel party)
{
    update([&](PurchaseEditorState& s) {
        std::vector<PartyModel> list{party};
        for (const auto& p : s.parties)
            if (p.id != party.id)
                list.push_back(p);
        s.parties = std::move(list);
        s.selectedParty = party;
        s.partyError.reset();
    });
    m_partyCubit->init(2);
}

void PurchaseEditorCubit::searchParties(const QString& text)
{
    m_partyCubit->searchParties(text.trimmed());
}

void PurchaseEditorCubit::selectWarehouse(const QString& warehouseId)
{
    update([&](PurchaseEditorState& s) {
        for (const auto& w : s.warehouses)
            if (w.id == warehouseId)
                s.selectedWarehouse = w;
    });
}

void PurchaseEditorCubit::selectFirm(const QString& firmId)
{
    update([&](PurchaseEditorState& s) {
        for (const auto& f : s.firms)
            if (f.id == firmId) {
                s.selectedFirm = f;
                s.keptCompanyId.reset();
            }
    });
}

void PurchaseEditorCubit::setOrderNo(const QString& text)
{
    if (text != state().orderNo)
        update([&](PurchaseEditorState& s) { s.orderNo = text; });
}
void PurchaseEditorCubit::setDescription(const QString& text)
{
    if (text != state().description)
        update([&](PurchaseEditorState& s) { s.description = text; });
}
void PurchaseEditorCubit::setReferenceNotes(const QString& text)
{
    if (text != state().referenceNotes)
        update([&](PurchaseEditorState& s) { s.referenceNotes = text; });
}
void PurchaseEditorCubit::setTerms(const QString& text)
{
    if (text != state().terms)
        update([&](PurchaseEditorState& s) { s.terms = text; });
}
void PurchaseEditorCubit::setReferenceNo(const QString& text)
{
    if (text != state().referenceNo)
        update([&](PurchaseEditorState& s) { s.referenceNo = text; });
}
void PurchaseEditorCubit::setOrderDate(const QDateTime& date)
{
    update([&](PurchaseEditorState& s) { s.orderDate = date; });
}
void PurchaseEditorCubit::setDueDate(const std::optional<QDateTime>& date)
{
    update([&](PurchaseEditorState& s) { s.dueDate = date; });
}
void PurchaseEditorCubit::setReferenceDate(const std::optional<QDateTime>& date)
{
    update([&](PurchaseEditorState& s) { s.referenceDate = date; });
}
void PurchaseEditorCubit::setPriceTaxType(qint64 priceTaxType)
{
    m_summaryCache.reset();
    update([&](PurchaseEditorState& s) { s.priceTaxType = priceTaxType == 1 ? 1 : 2; });
}
void PurchaseEditorCubit::setRoundOffEnabled(bool enabled)
{
    m_summaryCache.reset();
    update([&](PurchaseEditorState& s) { s.roundOffEnabled = enabled; });
}

QCoro::Task<void> PurchaseEditorCubit::selectPrefix(QString prefixId)
{
    update([&](PurchaseEditorState& s) { s.selectedPrefixId = prefixId; });
    QCoro::Task<void> number = generateOrderNumber();
    co_await std::move(number);
}

void PurchaseEditorCubit::setPrefixText(const QString& text)
{
    update([&](PurchaseEditorState& s) { s.selectedPrefix = text.isEmpty() ? QStringLiteral("NONE") : text; });
}

QCoro::Task<bool> PurchaseEditorCubit::addPrefix(QString prefixText)
{
    auto alive = m_alive;
    try {
        auto prefixes = std::shared_ptr<PrefixSettingsCubit>(getIt().create<PrefixSettingsCubit>());
        QCoro::Task<std::optional<QString>> added = prefixes->addPrefixSettings(prefixText, 1);
        const auto id = co_await std::move(added);
        if (!*alive || !id)
            co_return false;
        update([&](PurchaseEditorState& s) {
            s.selectedPrefixId = *id;
            s.selectedPrefix = prefixText;
        });
        QCoro::Task<void> number = generateOrderNumber();
        co_await std::move(number);
        co_return true;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Failed to add prefix: ") + QString::fromUtf8(e.what()));
        if (*alive)
            showError(loc("purchaseEditorPrefixFailed"));
        co_return false;
    }
}

void PurchaseEditorCubit::setLinkedPaymentData(OrderedJson links)
{
    update([&](PurchaseEditorState& s) { s.linkedPaymentData = links.is_array() ? std::move(links) : OrderedJson::array(); });
}

// --- totals ---------------------------------------------------------------------------------

const document_totals::LineSummary& PurchaseEditorCubit::lineSummary() const
{
    const QString key = document_totals::orderItemsKey(state().orderItems) + QLatin1Char('/') + QString::number(state().priceTaxType);
    if (!m_summaryCache || m_summaryKey != key) {
        m_summaryCache = document_totals::orderSummary(state().orderItems, state().priceTaxType);
        m_summaryKey = key;
    }
    return *m_summaryCache;
}

double PurchaseEditorCubit::subtotal() const { return lineSummary().subtotal; }
double PurchaseEditorCubit::totalDiscount() const { return lineSummary().totalDiscount; }
double PurchaseEditorCubit::totalTax() const { return lineSummary().totalTax; }
double PurchaseEditorCubit::extraChargesAmount() const { return document_totals::extraChargesAmount(state().additionalCharges); }
double PurchaseEditorCubit::extraChargesTax() const { return document_totals::extraChargesTax(state().additionalCharges); }

double PurchaseEditorCubit::roundOffAmount() const
{
    const double pre = subtotal() + totalTax() - totalDiscount() + extraChargesAmount() + extraChargesTax();
    return document_totals::roundOff(pre, state().roundOffEnabled);
}

double PurchaseEditorCubit::totalAmount() const
{
    return subtotal() + totalTax() + roundOffAmount() - totalDiscount() + extraChargesAmount() + extraChargesTax();
}

double PurchaseEditorCubit::advanceAmount() const { return document_totals::advanceAmount(state().paymentRows); }

double PurchaseEditorCubit::totalReceivedAmount() const
{
    return advanceAmount() + document_totals::linkedAmount(state().linkedPaymentData);
}

// --- unsaved input --------------------------------------------------------------------------

namespace {

QString normalized(const QVariant& v)
{
    const QString t = v.isNull() || !v.isValid() ? QString() : v.toString().trimmed();
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? QString::number(d, 'g', 15) : t;
}

QString dayText(const std::optional<QDateTime>& d)
{
    return d && d->isValid() ? d->date().toString(Qt::ISODate) : QString();
}

} // namespace

QString PurchaseEditorCubit::contentFingerprint() const
{
    const PurchaseEditorState& s = state();
    QStringList parts;
    for (const QVariantMap& r : s.orderItems) {
        const QString item = r.value(QStringLiteral("itemId")).toString();
        if (item.isEmpty())
            continue;
        QStringList f{item};
        for (const char* k : {"qty", "price", "discPct", "unitId", "taxGroupId", "description"})
            f << normalized(r.value(QLatin1String(k)));
        parts << f.join(QLatin1Char(','));
    }
    parts << QStringLiteral("#");
    for (const QVariantMap& r : s.paymentRows)
        parts << normalized(r.value(QStringLiteral("mode"))) + QLatin1Char(',') + normalized(r.value(QStringLiteral("amount")))
                     + QLatin1Char(',') + normalized(r.value(QStringLiteral("ref")));
    parts << QStringLiteral("#");
    for (const auto& c : s.additionalCharges)
        parts << c.name + QLatin1Char(',') + QString::number(c.amount, 'g', 15) + QLatin1Char(',') + QString::number(c.isTaxable)
                     + QLatin1Char(',') + QString::number(c.taxRate, 'g', 15);
    parts << QStringLiteral("#") << QString::fromStdString(s.linkedPaymentData.dump());
    parts << (s.selectedParty && s.selectedParty->id ? *s.selectedParty->id : QString())
          << (s.selectedWarehouse ? s.selectedWarehouse->id : QString())
          << (s.selectedFirm && s.selectedFirm->id ? *s.selectedFirm->id : QString()) << s.orderNo.trimmed()
          << s.selectedPrefixId.value_or(QString()) << s.description.trimmed() << s.referenceNotes.trimmed() << s.terms.trimmed()
          << s.referenceNo.trimmed() << dayText(s.orderDate) << dayText(s.dueDate) << dayText(s.referenceDate)
          << QString::number(s.priceTaxType);
    return parts.join(QLatin1Char('|'));
}

void PurchaseEditorCubit::takeBaseline()
{
    m_baseline = contentFingerprint();
}

bool PurchaseEditorCubit::hasUnsavedData() const
{
    const PurchaseEditorState& s = state();
    if (s.opening.purchaseId && !s.opening.isDuplicate && !s.detachedFromStored) {
        if (s.loadingStored || !m_baseline)
            return false;
        return contentFingerprint() != *m_baseline;
    }
    for (const QVariantMap& r : s.orderItems)
        if (!r.value(QStringLiteral("itemId")).toString().isEmpty())
            return true;
    for (const QVariantMap& r : s.paymentRows)
        if (!r.value(QStringLiteral("amount")).toString().isEmpty())
            return true;
    return s.selectedParty.has_value();
}

// --- titles ---------------------------------------------------------------------------------

QString PurchaseEditorCubit::screenTitle() const
{
    switch (state().opening.type) {
    case 2: return loc("menuPurchaseBill");
    case 3: return loc("menuPurchaseReturn");
    default: return loc("menuPurchaseOrder");
    }
}

QString PurchaseEditorCubit::orderTitle() const
{
    switch (state().opening.type) {
    case 2: return loc("saleEdBillNo");
    case 3: return loc("saleEdReturnNo");
    default: return loc("orderNo");
    }
}

QString PurchaseEditorCubit::orderNumberDisplay() const
{
    const PurchaseEditorState& s = state();
    const QString number = s.orderNo.trimmed();
    const bool noPrefix = s.selectedPrefix == QLatin1String("NONE") || s.selectedPrefix.isEmpty();
    if (!number.isEmpty())
        return noPrefix ? number : s.selectedPrefix + QStringLiteral(" - ") + number;
    return noPrefix ? orderTitle() : s.selectedPrefix + QStringLiteral(" - ") + loc("orderNo");
}

std::optional<QString> PurchaseEditorCubit::tabTitle() const
{
    const PurchaseEditorState& s = state();
    const QString name = s.selectedParty ? s.selectedParty->name.trimmed() : QString();
    if (s.opening.isDuplicate)
        return name.isEmpty() ? loc("purchaseEditorTabDuplicate") : loc("purchaseEditorTabDuplicateOf") + name;
    if (s.opening.purchaseId)
        return name.isEmpty() ? loc("purchaseEditorTabEdit") : loc("purchaseEditorTabParty") + name;
    if (name.isEmpty())
        return std::nullopt;
    return loc("purchaseEditorTabParty") + name;
}

QString PurchaseEditorCubit::numberText() const
{
    const PurchaseEditorState& s = state();
    const bool noPrefix = s.selectedPrefix == QLatin1String("NONE") || s.selectedPrefix.isEmpty();
    return (noPrefix ? QString() : s.selectedPrefix + QLatin1Char('-')) + s.orderNo.trimmed();
}

std::optional<QString> PurchaseEditorCubit::documentTransactionId() const
{
    const auto& id = state().opening.purchaseId;
    if (!id)
        return std::nullopt;
    try {
        const auto txn = repo<TransactionRepository>()->getByPurchaseId(*id);
        return txn ? txn->id : std::nullopt;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Purchase] Ledger transaction lookup failed: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}
