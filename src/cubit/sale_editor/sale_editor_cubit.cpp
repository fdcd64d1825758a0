#include "cubit/sale_editor/sale_editor_cubit.h"

#include "cubit/sale/sale_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/template_settings_repository.h"
#include "repositories/transaction_repository.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "utils/amounts/amount_text.h"

SaleEditorCubit::SaleEditorCubit(SaleEditorOpening opening, Parts parts, QObject* parent)
    : DocumentEditorCubit(SaleEditorState{}, {QStringLiteral("sale"), PartyType::customer, QStringLiteral("[Sale]")}, std::move(parts.editor),
                          parent)
    , m_sale(std::move(parts.sale))
{
    update([&](SaleEditorState& s) {
        s.opening = std::move(opening);
        // A type a sale does not have opens a sale order.
        if (!DocumentKind::ofSale(s.opening.type))
            s.opening.type = DocumentType::order;
    });
    loggerDavuveZaz().info(QStringLiteral("[Sale] Create sale order/bill: ")
                           + (state().opening.type == DocumentType::bill ? QStringLiteral("Sale Bill") : QStringLiteral("Sale Order")));
}

SaleEditorCubit::~SaleEditorCubit() = default;

void SaleEditorCubit::closeSide()
{
    m_sale->close();
}

// --- opening --------------------------------------------------------------------------------

QCoro::Task<void> SaleEditorCubit::loadSideSettings()
{
    checkDairyIndustry();
    QCoro::Task<void> discount = loadSpecialCashDiscountSettings();
    co_await std::move(discount);
}

bool SaleEditorCubit::applyOpeningMode(SaleEditorState& s)
{
    const SaleEditorOpening& o = s.opening;
    if (o.isConsolidationMode()) {
        s.isEditMode = true;
        s.isConvertMode = true;
        s.groupByDate = true;
        return true;
    }
    if ((o.convertFromSaleOrder || o.convertFromQuotation) && o.saleId) {
        s.isEditMode = true;
        s.isConvertMode = true;
        if (o.convertFromQuotation)
            s.sourceOrderId = o.originalQuotationId;
        return true;
    }
    if (o.saleId) {
        s.isEditMode = true;
        s.isReturnFromBill = o.convertFromSaleBill;
        s.isDuplicateMode = o.isDuplicate;
        return true;
    }
    if (o.type == DocumentType::quotation)
        s.dueDate = QDateTime::currentDateTime().addSecs(2592000);
    return false;
}

void SaleEditorCubit::loadStored()
{
    if (state().opening.isConsolidationMode())
        loadConsolidatedOrders();
    else
        loadSaleOrderForEdit();
}

QCoro::Task<void> SaleEditorCubit::loadSpecialCashDiscountSettings()
{
    if (state().opening.type != DocumentType::bill)
        co_return;
    try {
        const auto company = SessionManager::getCompanyId();
        if (!company)
            co_return;
        const auto settings = m_templateSettings->getTemplateSettings(*company, DocumentKind::saleBill.templateType());
        if (!settings)
            co_return;
        const double value = amounts::parseAmount(settingText(*settings, "special_cash_discount_value", QStringLiteral("0")));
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

DocumentKind SaleEditorCubit::documentKind() const
{
    return DocumentKind::ofSale(state().opening.type).value_or(DocumentKind::saleOrder);
}

void SaleEditorCubit::applyTemplateDefaults(SaleEditorState& s, const OrderedJson& settings)
{
    const QString advance = settingText(settings, "advance_payment_note");
    if (s.opening.type == DocumentType::quotation && settingFlag(settings, "show_advance_payment_note") && !advance.isEmpty())
        s.advancePaymentNote = advance;
}

void SaleEditorCubit::checkDairyIndustry()
{
    try {
        const auto company = SessionManager::getCompanyId();
        if (!company || !m_companies)
            return;
        const bool dairy = m_companies->isDairyIndustry(*company).first;
        update([&](SaleEditorState& s) { s.isDairyIndustry = dairy; });
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(QStringLiteral("[Sale] Dairy check failed: ") + QString::fromUtf8(e.what()));
    }
}

// --- inputs and the special cash discount -----------------------------------------------------

void SaleEditorCubit::setAdvancePaymentNote(const QString& text)
{
    if (text != state().advancePaymentNote)
        update([&](SaleEditorState& s) { s.advancePaymentNote = text; });
}

std::optional<document_totals::CashDiscount> SaleEditorCubit::potentialCashDiscount() const
{
    const SaleEditorState& s = state();
    if (s.opening.type != DocumentType::bill || !s.showSpecialCashDiscount || s.specialCashDiscountValue <= 0)
        return std::nullopt;
    std::vector<AdditionalChargeModel> others;
    for (const auto& c : s.additionalCharges)
        if (c.name != document_totals::kSpecialCashDiscount)
            others.push_back(c);
    const double base = subtotal() + totalTax() - totalDiscount() + document_totals::extraChargesAmount(others)
                        + document_totals::extraChargesTax(others, s.interState);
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
    if (s.opening.type != DocumentType::bill || isClosed())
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
    dropSummary();
    update([&](SaleEditorState& n) { n.additionalCharges = std::move(others); });
}

// --- texts ----------------------------------------------------------------------------------

QString SaleEditorCubit::screenTitle() const
{
    return documentKind().title();
}

QString SaleEditorCubit::orderTitle() const
{
    return documentKind().numberTitle();
}

QString SaleEditorCubit::tabText(TabText which) const
{
    switch (which) {
    case TabText::edit: return loc("saleEditorTabEdit");
    case TabText::duplicate: return loc("saleEditorTabDuplicate");
    case TabText::duplicateOf: return loc("saleEditorTabDuplicateOf");
    case TabText::party: break;
    }
    return loc("saleEditorTabParty");
}

QString SaleEditorCubit::barcodeText(BarcodeText which, const QString& arg) const
{
    switch (which) {
    case BarcodeText::noItem: return locFormat("saleEdBarcodeNoItem", {arg});
    case BarcodeText::quantityUpdated: return locFormat("saleEdQtyUpdated", {arg});
    case BarcodeText::itemAdded: return locFormat("saleEdItemAdded", {arg});
    case BarcodeText::failed: break;
    }
    return locFormat("saleEdBarcodeError", {arg});
}

QString SaleEditorCubit::prefixFailedText(const QString& error) const
{
    return QStringLiteral("Failed to add prefix: ") + error;
}

QString SaleEditorCubit::kindWord() const
{
    return documentKind().word();
}

QString SaleEditorCubit::savedText(bool isUpdate) const
{
    return locFormat(isUpdate ? "saleEdSavedUpdated" : "saleEdSavedCreated", {kindWord(), numberText()});
}

std::optional<QString> SaleEditorCubit::transactionIdOf(const QString& documentId) const
{
    const auto txn = m_documents.transactions->getBySaleId(documentId);
    return txn ? txn->id : std::nullopt;
}
