#include "cubit/sale_editor/sale_editor_cubit.h"

#include "cubit/account/account_cubit.h"
#include "cubit/firm/firm_cubit.h"
#include "cubit/party/party_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "cubit/sale_editor/sale_editor_grid.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "db/repositories/company_repository.h"
#include "db/repositories/template_settings_repository.h"
#include "db/repositories/transaction_repository.h"
#include "generated/app_localizations.h"
#include "service_locator.h"
#include "services/order_number_generator.h"
#include "services/session_manager.h"
#include "utils/logger/logger.h"
#include "utils/utills.h"

#include <QTimer>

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

QString settingText(const OrderedJson& s, const char* key, const QString& fallback = QString())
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

int templateTypeOf(qint64 type)
{
    switch (type) {
    case 2: return 5;
    case 3: return 6;
    case 4: return 7;
    default: return 4;
    }
}

} // namespace

SaleEditorCubit::SaleEditorCubit(SaleEditorOpening opening, QObject* parent)
    : Cubit<SaleEditorState>(SaleEditorState{}, parent)
    , m_sale(getIt().create<SaleCubit>())
    , m_warehouseCubit(getIt().create<WarehouseCubit>())
    , m_partyCubit(getIt().create<PartyCubit>())
    , m_accountCubit(getIt().create<AccountCubit>())
    , m_firmCubit(getIt().create<FirmCubit>())
{
    update([&](SaleEditorState& s) {
        s.opening = std::move(opening);
        s.orderDate = QDateTime::currentDateTime();
    });
    connect(m_warehouseCubit.get(), &CubitBase::changed, this, &SaleEditorCubit::onWarehouses);
    connect(m_partyCubit.get(), &CubitBase::changed, this, &SaleEditorCubit::onParties);
    connect(m_accountCubit.get(), &CubitBase::changed, this, &SaleEditorCubit::onAccounts);
    connect(m_firmCubit.get(), &CubitBase::changed, this, &SaleEditorCubit::onFirms);
    loggerDavuveZaz().info(QStringLiteral("[Sale] Create sale order/bill: ")
                           + (state().opening.type == 2 ? QStringLiteral("Sale Bill") : QStringLiteral("Sale Order")));
}

SaleEditorCubit::~SaleEditorCubit()
{
    *m_alive = false;
    releaseHeldNumber();
}

void SaleEditorCubit::close()
{
    releaseHeldNumber();
    m_sale->close();
    m_warehouseCubit->close();
    m_partyCubit->close();
    m_accountCubit->close();
    m_firmCubit->close();
    CubitBase::close();
}

void SaleEditorCubit::showError(const QString& text)
{
    if (!isClosed())
        emit errorShown(text);
}

void SaleEditorCubit::showSuccess(const QString& text)
{
    if (!isClosed())
        emit successShown(text);
}

// --- opening --------------------------------------------------------------------------------

QCoro::Task<void> SaleEditorCubit::initialize()
{
    auto alive = m_alive;
    checkDairyIndustry();
    QCoro::Task<void> warehouses = m_warehouseCubit->getWarehouses();
    co_await std::move(warehouses);
    if (!*alive)
        co_return;
    QCoro::Task<void> accounts = m_accountCubit->loadAccounts();
    co_await std::move(accounts);
    if (!*alive)
        co_return;
    QCoro::Task<void> parties = m_partyCubit->init(1);
    co_await std::move(parties);
    if (!*alive)
        co_return;
    QCoro::Task<void> firms = m_firmCubit->searchFirms(QString());
    co_await std::move(firms);
    if (!*alive || isClosed())
        co_return;
    QCoro::Task<void> settings = loadSpecialCashDiscountSettings();
    co_await std::move(settings);
    if (!*alive || isClosed())
        co_return;

    const SaleEditorOpening o = state().opening;
    if (o.isConsolidationMode()) {
        update([](SaleEditorState& s) {
            s.isEditMode = true;
            s.isConvertMode = true;
            s.groupByDate = true;
        });
    } else if ((o.convertFromSaleOrder || o.convertFromQuotation) && o.saleId) {
        update([](SaleEditorState& s) {
            s.isEditMode = true;
            s.isConvertMode = true;
            if (s.opening.convertFromQuotation)
                s.sourceOrderId = s.opening.originalQuotationId;
        });
    } else if (o.saleId) {
        update([](SaleEditorState& s) {
            s.isEditMode = true;
            s.isReturnFromBill = s.opening.convertFromSaleBill;
            s.isDuplicateMode = s.opening.isDuplicate;
        });
    } else {
        generateOrderNumber();
        loadGlobalDefaults();
        if (o.type == 4)
            update([](SaleEditorState& s) { s.dueDate = QDateTime::currentDateTime().addSecs(2592000); });
        takeBaseline();
    }
    checkAndLoadEditData();
}

void SaleEditorCubit::onWarehouses()
{
    const auto* loaded = std::get_if<WarehouseLoaded>(&m_warehouseCubit->state());
    if (!loaded || isClosed())
        return;
    update([&](SaleEditorState& s) {
        s.warehouses = loaded->warehouses;
        // A stored document's own warehouse is chosen by its loader.
        if (!s.warehouses.empty() && !s.selectedWarehouse && !s.isEditMode && !s.opening.saleId && !s.opening.isConsolidationMode())
            s.selectedWarehouse = s.warehouses.front();
    });
    checkAndLoadEditData();
}

void SaleEditorCubit::onParties()
{
    const auto* loaded = std::get_if<PartyLoaded>(&m_partyCubit->state());
    if (!loaded || isClosed())
        return;
    update([&](SaleEditorState& s) {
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

void SaleEditorCubit::onAccounts()
{
    const auto* loaded = std::get_if<AccountLoaded>(&m_accountCubit->state());
    if (isClosed())
        return;
    update([&](SaleEditorState& s) {
        s.accountsLoaded = loaded != nullptr;
        s.accounts = loaded ? loaded->accounts : std::vector<AccountModel>{};
    });
}

void SaleEditorCubit::onFirms()
{
    const auto* loaded = std::get_if<FirmLoaded>(&m_firmCubit->state());
    if (!loaded || isClosed())
        return;
    update([&](SaleEditorState& s) {
        s.firms = loaded->firms;
        if (!s.firms.empty() && !s.selectedFirm && !s.keptCompanyId && !s.opening.saleId && !s.opening.isConsolidationMode())
            s.selectedFirm = s.firms.front();
    });
    checkAndLoadEditData();
}

void SaleEditorCubit::checkAndLoadEditData()
{
    const SaleEditorState& s = state();
    if (!s.isEditMode || s.editDataLoaded || s.parties.empty() || s.warehouses.empty() || isClosed())
        return;
    update([](SaleEditorState& n) {
        n.editDataLoaded = true;
        n.loadingStored = true;
    });
    if (s.opening.isConsolidationMode())
        loadConsolidatedOrders();
    else
        loadSaleOrderForEdit();
}

QCoro::Task<void> SaleEditorCubit::loadSpecialCashDiscountSettings()
{
    if (state().opening.type != 2)
        co_return;
    try {
        const auto company = SessionManager::getCompanyId();
        if (!company)
            co_return;
        const auto settings = repo<TemplateSettingsRepository>()->getTemplateSettings(*company, 5);
        if (!settings)
            co_return;
        bool ok = false;
        double value = settingText(*settings, "special_cash_discount_value", QStringLiteral("0")).trimmed().toDouble(&ok);
        if (!ok)
            value = 0.0;
        update([&](SaleEditorState& s) {
            s.showSpecialCashDiscount = settingFlag(*settings, "show_special_cash_discount");
            s.specialCashDiscountType = settingText(*settings, "special_cash_discount_type", QStringLiteral("fixed"));
            s.specialCashDiscountValue = value;
        });
        syncSpecialCashDiscountCharge();
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(QStringLiteral("Error loading special cash discount settings: ") + QString::fromUtf8(e.what()));
    }
}

void SaleEditorCubit::loadGlobalDefaults()
{
    try {
        const auto company = SessionManager::getCompanyId();
        if (!company)
            return;
        const auto settings = repo<TemplateSettingsRepository>()->getTemplateSettings(*company, templateTypeOf(state().opening.type));
        if (!settings)
            return;
        update([&](SaleEditorState& s) {
            const QString terms = settingText(*settings, "terms_and_conditions");
            if (settingFlag(*settings, "show_terms_conditions") && !terms.isEmpty())
                s.terms = terms;
            const QString notes = settingText(*settings, "reference_notes");
            if (settingFlag(*settings, "show_reference_notes") && !notes.isEmpty())
                s.referenceNotes = notes;
            const QString advance = settingText(*settings, "advance_payment_note");
            if (s.opening.type == 4 && settingFlag(*settings, "show_advance_payment_note") && !advance.isEmpty())
                s.advancePaymentNote = advance;
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(QStringLiteral("Error loading global terms and conditions: ") + QString::fromUtf8(e.what()));
    }
}

void SaleEditorCubit::checkDairyIndustry()
{
    try {
        const auto company = SessionManager::getCompanyId();
        if (!company || !getIt().isRegistered<CompanyRepository>())
            return;
        const bool dairy = repo<CompanyRepository>()->isDairyIndustry(*company).first;
        update([&](SaleEditorState& s) { s.isDairyIndustry = dairy; });
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(QStringLiteral("[Sale] Dairy check failed: ") + QString::fromUtf8(e.what()));
    }
}

// --- numbers --------------------------------------------------------------------------------

void SaleEditorCubit::releaseHeldNumber()
{
    if (m_reservedFinancialYearId && m_reservedOrderNo)
        OrderNumberGenerator::releaseReservation(QStringLiteral("sale"), state().opening.type, *m_reservedFinancialYearId,
                                                 m_reservedPrefixId, *m_reservedOrderNo);
    m_reservedFinancialYearId.reset();
    m_reservedPrefixId.reset();
    m_reservedOrderNo.reset();
}

QCoro::Task<void> SaleEditorCubit::generateOrderNumber()
{
    auto alive = m_alive;
    update([](SaleEditorState& s) {
        s.generatingNumber = true;
        s.orderNo = loc("saleEdGenerating");
    });
    try {
        // Arguments are built before the await (temporaries inside a co_await expression are
        // destroyed twice by this compiler).
        auto generator = repo<OrderNumberGenerator>();
        auto pending = generator->generateOrderNumber(state().selectedPrefixId, state().opening.type, QStringLiteral("sale"));
        auto answer = co_await std::move(pending);
        if (!*alive || isClosed())
            co_return;
        const auto orderNo = answer[QStringLiteral("orderNo")];
        if (!orderNo) {
            update([](SaleEditorState& s) { s.generatingNumber = false; });
            co_return;
        }
        releaseHeldNumber();
        m_reservedFinancialYearId = answer[QStringLiteral("financialYearId")];
        m_reservedPrefixId = answer[QStringLiteral("prefixId")];
        m_reservedOrderNo = orderNo;
        update([&](SaleEditorState& s) {
            s.generatingNumber = false;
            s.orderNo = *orderNo;
            if (answer[QStringLiteral("prefixId")])
                s.selectedPrefixId = answer[QStringLiteral("prefixId")];
        });
    } catch (const std::exception& e) {
        if (!*alive || isClosed())
            co_return;
        update([](SaleEditorState& s) {
            s.generatingNumber = false;
            s.orderNo.clear();
        });
        emit snackBarShown(locFormat("saleEdNumberError", {QString::fromUtf8(e.what())}));
    }
}

void SaleEditorCubit::billsChanged()
{
    const SaleEditorState& s = state();
    if (s.opening.hosted && !s.opening.saleId && !s.opening.isDuplicate && !s.saving)
        generateOrderNumber();
}

// --- inputs ---------------------------------------------------------------------------------

void SaleEditorCubit::rowsChanged(QList<QVariantMap> rows)
{
    m_summaryCache.reset();
    update([&](SaleEditorState& s) { s.orderItems = std::move(rows); });
    syncSpecialCashDiscountCharge();
}

void SaleEditorCubit::paymentRowsChanged(QList<QVariantMap> rows)
{
    update([&](SaleEditorState& s) { s.paymentRows = std::move(rows); });
    syncSpecialCashDiscountCharge();
}

void SaleEditorCubit::chargesChanged(std::vector<AdditionalChargeModel> charges)
{
    m_summaryCache.reset();
    update([&](SaleEditorState& s) { s.additionalCharges = std::move(charges); });
    syncSpecialCashDiscountCharge();
}

void SaleEditorCubit::selectParty(std::optional<PartyModel> party)
{
    update([&](SaleEditorState& s) {
        s.selectedParty = std::move(party);
        if (s.selectedParty)
            s.partyError.reset();
    });
}

void SaleEditorCubit::partyAdded(PartyModel party)
{
    update([&](SaleEditorState& s) {
        std::vector<PartyModel> list{party};
        for (const auto& p : s.parties)
            if (p.id != party.id)
                list.push_back(p);
        s.parties = std::move(list);
        s.selectedParty = party;
        s.partyError.reset();
    });
    m_partyCubit->init(1);
}

void SaleEditorCubit::searchParties(const QString& text)
{
    m_partyCubit->searchParties(text.trimmed());
}

void SaleEditorCubit::selectWarehouse(const QString& warehouseId)
{
    update([&](SaleEditorState& s) {
        for (const auto& w : s.warehouses)
            if (w.id == warehouseId)
                s.selectedWarehouse = w;
    });
}

void SaleEditorCubit::selectFirm(const QString& firmId)
{
    update([&](SaleEditorState& s) {
        for (const auto& f : s.firms)
            if (f.id == firmId) {
                s.selectedFirm = f;
                s.keptCompanyId.reset();
            }
    });
}

void SaleEditorCubit::setOrderNo(const QString& text)
{
    if (text != state().orderNo)
        update([&](SaleEditorState& s) { s.orderNo = text; });
}
void SaleEditorCubit::setDescription(const QString& text)
{
    if (text != state().description)
        update([&](SaleEditorState& s) { s.description = text; });
}
void SaleEditorCubit::setReferenceNotes(const QString& text)
{
    if (text != state().referenceNotes)
        update([&](SaleEditorState& s) { s.referenceNotes = text; });
}
void SaleEditorCubit::setAdvancePaymentNote(const QString& text)
{
    if (text != state().advancePaymentNote)
        update([&](SaleEditorState& s) { s.advancePaymentNote = text; });
}
void SaleEditorCubit::setTerms(const QString& text)
{
    if (text != state().terms)
        update([&](SaleEditorState& s) { s.terms = text; });
}
void SaleEditorCubit::setReferenceNo(const QString& text)
{
    if (text != state().referenceNo)
        update([&](SaleEditorState& s) { s.referenceNo = text; });
}
void SaleEditorCubit::setOrderDate(const QDateTime& date)
{
    update([&](SaleEditorState& s) { s.orderDate = date; });
}
void SaleEditorCubit::setDueDate(const std::optional<QDateTime>& date)
{
    update([&](SaleEditorState& s) { s.dueDate = date; });
}
void SaleEditorCubit::setReferenceDate(const std::optional<QDateTime>& date)
{
    update([&](SaleEditorState& s) { s.referenceDate = date; });
}
void SaleEditorCubit::setPriceTaxType(qint64 priceTaxType)
{
    m_summaryCache.reset();
    update([&](SaleEditorState& s) { s.priceTaxType = priceTaxType == 1 ? 1 : 2; });
    syncSpecialCashDiscountCharge();
}
void SaleEditorCubit::setRoundOffEnabled(bool enabled)
{
    m_summaryCache.reset();
    update([&](SaleEditorState& s) { s.roundOffEnabled = enabled; });
}

QCoro::Task<void> SaleEditorCubit::selectPrefix(QString prefixId)
{
    update([&](SaleEditorState& s) { s.selectedPrefixId = prefixId; });
    QCoro::Task<void> number = generateOrderNumber();
    co_await std::move(number);
}

void SaleEditorCubit::setPrefixText(const QString& text)
{
    update([&](SaleEditorState& s) { s.selectedPrefix = text.isEmpty() ? QStringLiteral("NONE") : text; });
}

QCoro::Task<bool> SaleEditorCubit::addPrefix(QString prefixText)
{
    auto alive = m_alive;
    try {
        auto prefixes = std::shared_ptr<PrefixSettingsCubit>(getIt().create<PrefixSettingsCubit>());
        const qint64 type = state().opening.type;
        const qint64 prefixType = type == 2 ? 5 : type == 3 ? 6 : 4;
        QCoro::Task<std::optional<QString>> added = prefixes->addPrefixSettings(prefixText, prefixType);
        const auto id = co_await std::move(added);
        if (!*alive || !id)
            co_return false;
        update([&](SaleEditorState& s) {
            s.selectedPrefixId = *id;
            s.selectedPrefix = prefixText;
        });
        QCoro::Task<void> number = generateOrderNumber();
        co_await std::move(number);
        co_return true;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Failed to add prefix create sale order: ") + QString::fromUtf8(e.what()));
        if (*alive)
            showError(QStringLiteral("Failed to add prefix: ") + QString::fromUtf8(e.what()));
        co_return false;
    }
}

void SaleEditorCubit::setLinkedPaymentData(OrderedJson links)
{
    update([&](SaleEditorState& s) { s.linkedPaymentData = links.is_array() ? std::move(links) : OrderedJson::array(); });
}

// --- totals ---------------------------------------------------------------------------------

const document_totals::LineSummary& SaleEditorCubit::lineSummary() const
{
    const QString key = document_totals::orderItemsKey(state().orderItems) + QLatin1Char('/') + QString::number(state().priceTaxType);
    if (!m_summaryCache || m_summaryKey != key) {
        m_summaryCache = document_totals::orderSummary(state().orderItems, state().priceTaxType);
        m_summaryKey = key;
    }
    return *m_summaryCache;
}

double SaleEditorCubit::subtotal() const { return lineSummary().subtotal; }
double SaleEditorCubit::totalDiscount() const { return lineSummary().totalDiscount; }
double SaleEditorCubit::totalTax() const { return lineSummary().totalTax; }
double SaleEditorCubit::extraChargesAmount() const { return document_totals::extraChargesAmount(state().additionalCharges); }
double SaleEditorCubit::extraChargesTax() const { return document_totals::extraChargesTax(state().additionalCharges); }

double SaleEditorCubit::roundOffAmount() const
{
    const double pre = subtotal() + totalTax() - totalDiscount() + extraChargesAmount() + extraChargesTax();
    return document_totals::roundOff(pre, state().roundOffEnabled);
}

double SaleEditorCubit::totalAmount() const
{
    return subtotal() + totalTax() + roundOffAmount() - totalDiscount() + extraChargesAmount() + extraChargesTax();
}

double SaleEditorCubit::advanceAmount() const { return document_totals::advanceAmount(state().paymentRows); }

double SaleEditorCubit::totalReceivedAmount() const
{
    return advanceAmount() + document_totals::linkedAmount(state().linkedPaymentData);
}

std::optional<document_totals::CashDiscount> SaleEditorCubit::potentialCashDiscount() const
{
    const SaleEditorState& s = state();
    if (s.opening.type != 2 || !s.showSpecialCashDiscount || s.specialCashDiscountValue <= 0)
        return std::nullopt;
    std::vector<AdditionalChargeModel> others;
    for (const auto& c : s.additionalCharges)
        if (c.name != document_totals::kSpecialCashDiscount)
            others.push_back(c);
    const double base = subtotal() + totalTax() - totalDiscount() + document_totals::extraChargesAmount(others)
                        + document_totals::extraChargesTax(others);
    return document_totals::potentialCashDiscount(base, s.specialCashDiscountType, s.specialCashDiscountValue);
}

std::optional<QString> SaleEditorCubit::cashDiscountHint() const
{
    const auto d = potentialCashDiscount();
    if (!d)
        return std::nullopt;
    return QStringLiteral("Pay ") + Utils::formatAmount(d->payable) + QStringLiteral(" for special cash discount");
}

void SaleEditorCubit::syncSpecialCashDiscountCharge()
{
    const SaleEditorState& s = state();
    if (s.opening.type != 2 || isClosed())
        return;
    if (!s.showSpecialCashDiscount && s.hasSpecialCashDiscountCharge)
        return;
    double applicable = 0.0;
    if (const auto d = potentialCashDiscount(); d && document_totals::isSingleCashPayment(s.paymentRows, s.accounts, d->payable))
        applicable = d->discount;
    std::vector<AdditionalChargeModel> others;
    std::optional<AdditionalChargeModel> existing;
    for (const auto& c : s.additionalCharges) {
        if (c.name == document_totals::kSpecialCashDiscount) {
            if (!existing)
                existing = c;
        } else {
            others.push_back(c);
        }
    }
    if (applicable > 0) {
        const double target = -applicable;
        if (existing && existing->amount == target)
            return;
        others.push_back(AdditionalChargeModel::create(document_totals::kSpecialCashDiscount, target, true));
    } else if (!existing) {
        return;
    }
    m_summaryCache.reset();
    update([&](SaleEditorState& n) { n.additionalCharges = std::move(others); });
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

QString SaleEditorCubit::contentFingerprint() const
{
    const SaleEditorState& s = state();
    QStringList parts;
    for (const QVariantMap& r : s.orderItems) {
        const QString item = r.value(QStringLiteral("itemId")).toString();
        if (item.isEmpty())
            continue;
        QStringList f{item};
        for (const char* k : {"qty", "price", "discPct", "unitId", "taxGroupId", "description", "groupDate"})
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
          << s.selectedPrefixId.value_or(QString()) << s.description.trimmed() << s.referenceNotes.trimmed()
          << s.advancePaymentNote.trimmed() << s.terms.trimmed() << s.referenceNo.trimmed() << dayText(s.orderDate)
          << dayText(s.dueDate) << dayText(s.referenceDate) << QString::number(s.priceTaxType);
    return parts.join(QLatin1Char('|'));
}

void SaleEditorCubit::takeBaseline()
{
    m_baseline = contentFingerprint();
}

bool SaleEditorCubit::hasUnsavedData() const
{
    const SaleEditorState& s = state();
    if (s.opening.saleId && !s.opening.isDuplicate && !s.detachedFromStored) {
        // A stored document: changed against what was loaded (nothing before the load ends).
        if (s.loadingStored || !m_baseline)
            return false;
        return contentFingerprint() != *m_baseline;
    }
    for (const QVariantMap& r : s.orderItems)
        if (r.contains(QStringLiteral("itemId")) && !r.value(QStringLiteral("itemId")).isNull())
            return true;
    for (const QVariantMap& r : s.paymentRows)
        if (!r.value(QStringLiteral("amount")).toString().isEmpty())
            return true;
    return s.selectedParty.has_value();
}

// --- titles ---------------------------------------------------------------------------------

QString SaleEditorCubit::screenTitle() const
{
    switch (state().opening.type) {
    case 1: return loc("menuSaleOrder");
    case 2: return loc("menuSaleBill");
    case 3: return loc("menuSaleReturn");
    case 4: return loc("saleEdQuotation");
    default: return loc("menuSaleOrder");
    }
}

QString SaleEditorCubit::orderTitle() const
{
    switch (state().opening.type) {
    case 2: return loc("saleEdBillNo");
    case 3: return loc("saleEdReturnNo");
    case 4: return loc("quotationNo");
    default: return loc("orderNo");
    }
}

QString SaleEditorCubit::orderNumberDisplay() const
{
    const SaleEditorState& s = state();
    const QString number = s.orderNo.trimmed();
    const bool noPrefix = s.selectedPrefix == QLatin1String("NONE") || s.selectedPrefix.isEmpty();
    if (!number.isEmpty())
        return noPrefix ? number : s.selectedPrefix + QStringLiteral(" - ") + number;
    return noPrefix ? orderTitle() : s.selectedPrefix + QStringLiteral(" - ") + loc("orderNo");
}

std::optional<QString> SaleEditorCubit::tabTitle() const
{
    const SaleEditorState& s = state();
    const QString name = s.selectedParty ? s.selectedParty->name.trimmed() : QString();
    if (s.opening.isDuplicate)
        return name.isEmpty() ? QStringLiteral("Duplicate Sale Bill") : QStringLiteral("Duplicate: ") + name;
    if (s.opening.saleId)
        return name.isEmpty() ? QStringLiteral("Edit Sale Bill") : QStringLiteral("Sale: ") + name;
    if (name.isEmpty())
        return std::nullopt;
    return QStringLiteral("Sale: ") + name;
}

QString SaleEditorCubit::numberText() const
{
    const SaleEditorState& s = state();
    const bool noPrefix = s.selectedPrefix == QLatin1String("NONE") || s.selectedPrefix.isEmpty();
    return (noPrefix ? QString() : s.selectedPrefix + QLatin1Char('-')) + s.orderNo.trimmed();
}

std::optional<QString> SaleEditorCubit::documentTransactionId() const
{
    const auto& id = state().opening.saleId;
    if (!id)
        return std::nullopt;
    try {
        const auto txn = repo<TransactionRepository>()->getBySaleId(*id);
        return txn ? txn->id : std::nullopt;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Sale] Ledger transaction lookup failed: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}
