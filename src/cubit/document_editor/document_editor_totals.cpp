// The figures of a document being edited (its lines, charges, round-off, payments and links) and
// the fingerprint that tells unsaved input.

#include "cubit/document_editor/document_editor_cubit.h"

#include "cubit/purchase_editor/purchase_editor_grid.h"
#include "cubit/purchase_editor/purchase_editor_state.h"
#include "cubit/sale_editor/sale_editor_grid.h"
#include "cubit/sale_editor/sale_editor_state.h"
#include "generated/app_localizations.h"
#include "services/documents/document_ledger.h"
#include "utils/utills.h"

namespace {

QString figureText(double d)
{
    return QString::number(d, 'g', 15);
}

// A text as the fingerprint compares it: trimmed.
QString normalized(const QString& text)
{
    return text.trimmed();
}

// A payment amount as the fingerprint compares it: by its paise when it reads ("100" and "100.0"
// are the same), else as typed.
QString amountKey(const PaymentRow& row)
{
    return row.amount() ? QString::number(row.amount()->paise()) : row.amountText().trimmed();
}

QString dayText(const std::optional<QDateTime>& d)
{
    return d && d->isValid() ? d->date().toString(Qt::ISODate) : QString();
}

} // namespace

// --- totals ---------------------------------------------------------------------------------

template <typename State, typename Grid>
const document_totals::LineSummary& DocumentEditorCubit<State, Grid>::lineSummary() const
{
    const State& s = state();
    if (!m_summaryCache || m_summaryPriceTaxType != s.priceTaxType || m_summaryLines != s.orderItems) {
        m_summaryCache = document_totals::orderSummary(s.orderItems, s.priceTaxType);
        m_summaryLines = s.orderItems;
        m_summaryPriceTaxType = s.priceTaxType;
    }
    return *m_summaryCache;
}

template <typename State, typename Grid>
double DocumentEditorCubit<State, Grid>::subtotal() const { return lineSummary().subtotal; }
template <typename State, typename Grid>
double DocumentEditorCubit<State, Grid>::totalDiscount() const { return lineSummary().totalDiscount; }
template <typename State, typename Grid>
double DocumentEditorCubit<State, Grid>::totalTax() const { return lineSummary().totalTax; }
template <typename State, typename Grid>
double DocumentEditorCubit<State, Grid>::extraChargesAmount() const { return document_totals::extraChargesAmount(state().additionalCharges); }
template <typename State, typename Grid>
double DocumentEditorCubit<State, Grid>::extraChargesTax() const {
    return document_totals::extraChargesTax(state().additionalCharges, state().interState);
}

template <typename State, typename Grid>
double DocumentEditorCubit<State, Grid>::roundOffAmount() const
{
    return document_totals::roundOff(amountBeforeRoundOff().rupees(), state().roundOffEnabled);
}

template <typename State, typename Grid>
amounts::Money DocumentEditorCubit<State, Grid>::amountBeforeRoundOff() const
{
    using amounts::Money;
    return Money::roundedFrom(subtotal()) + Money::roundedFrom(totalTax()) - Money::roundedFrom(totalDiscount())
         + Money::roundedFrom(extraChargesAmount()) + Money::roundedFrom(extraChargesTax());
}

template <typename State, typename Grid>
double DocumentEditorCubit<State, Grid>::documentTax() const
{
    return (amounts::Money::roundedFrom(totalTax()) + amounts::Money::roundedFrom(extraChargesTax())).rupees();
}

template <typename State, typename Grid>
double DocumentEditorCubit<State, Grid>::totalAmount() const
{
    return (amountBeforeRoundOff() + amounts::Money::roundedFrom(roundOffAmount())).rupees();
}

template <typename State, typename Grid>
double DocumentEditorCubit<State, Grid>::advanceAmount() const { return document_totals::advanceAmount(state().paymentRows); }

template <typename State, typename Grid>
double DocumentEditorCubit<State, Grid>::totalReceivedAmount() const
{
    return advanceAmount() + document_totals::linkedAmount(state().linkedPaymentData);
}

template <typename State, typename Grid>
double DocumentEditorCubit<State, Grid>::openForLinks() const
{
    return std::max(0.0, DocumentLedger::paise(DocumentLedger::paise(totalAmount()) - DocumentLedger::paise(advanceAmount())));
}

template <typename State, typename Grid>
std::optional<QString> DocumentEditorCubit<State, Grid>::linksExceedOpenText() const
{
    const double linked = DocumentLedger::paise(document_totals::linkedAmount(state().linkedPaymentData));
    const double open = openForLinks();
    if (linked < 0.005 || linked <= open + 0.005)
        return std::nullopt;
    return locFormat("docMoneyLinksExceedOpen", {Utils::formatAmount(linked), Utils::formatAmount(open)});
}

// --- unsaved input --------------------------------------------------------------------------

template <typename State, typename Grid>
QString DocumentEditorCubit<State, Grid>::contentFingerprint() const
{
    const State& s = state();
    QStringList parts;
    for (const DocumentLine& l : s.orderItems) {
        const QString item = l.itemId.value_or(QString());
        if (item.isEmpty())
            continue;
        parts << QStringList{item,
                             figureText(l.quantity),
                             figureText(l.pricePerUnit),
                             figureText(l.discountPercentage),
                             normalized(l.unitId.value_or(QString())),
                             normalized(l.taxGroupId.value_or(QString())),
                             normalized(l.description),
                             normalized(l.groupDate.value_or(QString()))}
                     .join(QLatin1Char(','));
    }
    parts << QStringLiteral("#");
    for (const PaymentRow& r : s.paymentRows)
        parts << r.accountId + QLatin1Char(',') + amountKey(r) + QLatin1Char(',') + normalized(r.ref);
    parts << QStringLiteral("#");
    for (const auto& c : s.additionalCharges)
        parts << c.name + QLatin1Char(',') + QString::number(c.amount, 'g', 15) + QLatin1Char(',') + QString::number(c.isTaxable)
                     + QLatin1Char(',') + QString::number(c.taxRate, 'g', 15);
    parts << QStringLiteral("#") << QString::fromStdString(s.linkedPaymentData.dump());
    parts << (s.selectedParty && s.selectedParty->id ? *s.selectedParty->id : QString())
          << (s.selectedWarehouse ? s.selectedWarehouse->id : QString())
          << (s.selectedFirm && s.selectedFirm->id ? *s.selectedFirm->id : QString()) << s.orderNo.trimmed()
          << s.selectedPrefixId.value_or(QString()) << s.description.trimmed() << s.referenceNotes.trimmed() << sideFingerprint()
          << s.terms.trimmed() << s.referenceNo.trimmed() << dayText(s.orderDate) << dayText(s.dueDate) << dayText(s.referenceDate)
          << QString::number(s.priceTaxType) << QString::number(s.roundOffEnabled ? 1 : 0);
    return parts.join(QLatin1Char('|'));
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::takeBaseline()
{
    m_baseline = contentFingerprint();
}

template <typename State, typename Grid>
bool DocumentEditorCubit<State, Grid>::hasUnsavedData() const
{
    const State& s = state();
    if (s.opening.storedId() && !s.opening.isDuplicate && !s.detachedFromStored) {
        // A stored document: changed against what was loaded (nothing before the load ends).
        if (s.loadingStored || !m_baseline)
            return false;
        return contentFingerprint() != *m_baseline;
    }
    for (const DocumentLine& l : s.orderItems)
        if (!l.itemId.value_or(QString()).isEmpty())
            return true;
    for (const PaymentRow& r : s.paymentRows)
        if (!r.amountText().isEmpty())
            return true;
    return s.selectedParty.has_value();
}

template class DocumentEditorCubit<SaleEditorState, SaleEditorGrid>;
template class DocumentEditorCubit<PurchaseEditorState, PurchaseEditorGrid>;
