#include "screens/payments/shared/payment_form_logic.h"
#include "utils/amounts/editable_amount.h"

#include "cubit/account/account_cubit.h"
#include "cubit/party/party_cubit.h"
#include "cubit/payment/payment_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "cubit/transaction/transaction_cubit.h"
#include "generated/app_localizations.h"
#include "models/purchase_model.h"
#include "models/sale_model.h"
#include "models/stored_codes.h"
#include "screens/payments/shared/money_rights.h"
#include "composition/service_locator.h"
#include "services/money/payment_status.h"
#include "services/order_number_generator.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/common_snackbar.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

// What the payment form fills in before the user types: a stored payment's fields, account and
// links, or the document a payment is made from.

namespace {

QString loadFailureText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

void PaymentFormLogic::prefillFormFields()
{
    const TransactionModel& p = *m_args.payment;
    m_receiptNo = p.receiptNo.value_or(QString());
    m_selectedPrefixId = p.prefixId;
    m_paymentDate = p.transactionDate ? p.transactionDate->toLocalTime() : QDateTime::currentDateTime();
    m_loadedDate = m_paymentDate;
    if (p.partyId && !p.partyId->isEmpty())
        m_selectedPartyId = p.partyId;
    m_linkedAmount = amounts::editableAmount(p.amount);
    m_amount = m_linkedAmount;
    m_totalAmountText = m_linkedAmount;
    m_balanceText = Utils::formatAmount(p.balanceAmount);
    m_totalAmount = p.amount - p.balanceAmount;
}

void PaymentFormLogic::loadExistingLinkedTransactions()
{
    const QString paymentId = m_args.payment->id.value_or(QString());
    try {
        auto lines = getIt().create<PaymentCubit>()->linesSettledBy(paymentId);
        const auto transactions = getIt().create<TransactionCubit>();
        std::vector<PaymentLinkEntry> entries;
        for (const auto& line : lines) {
            if (line.transactionId == paymentId)
                continue;
            auto linked = transactions->transactionById(line.transactionId);
            if (!linked)
                continue;
            PaymentLinkEntry e;
            e.transaction = *linked;
            e.transaction.balanceAmount = linked->balanceAmount + line.amount;
            e.transactionId = linked->id.value_or(QString());
            e.amount = line.amount;
            e.balance = linked->balanceAmount + line.amount;
            e.remainingBalance = *e.balance - line.amount;
            entries.push_back(std::move(e));
        }
        m_links = std::move(entries);
        if (!m_links.empty())
            m_balanceText = Utils::formatAmount(remainingTotal(m_links));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error loading linked transactions: ") + loadFailureText(e));
        showError(loc("msPayErrorLoadingLinks"));
    }
}

void PaymentFormLogic::loadPaymentAccount()
{
    // The payment's own line carries its mode, account and reference; its cheque hangs on it.
    const QString paymentId = m_args.payment->id.value_or(QString());
    try {
        const auto payments = getIt().create<PaymentCubit>();
        auto line = payments->mainLineOf(paymentId);
        if (!line)
            return;
        if (line->accountId && !line->accountId->isEmpty())
            m_selectedAccountId = line->accountId;
        m_reference = line->refNo.value_or(QString());
        if (line->paymentType != PaymentLineType::link)
            m_paymentMode = line->paymentType == PaymentLineType::cheque ? std::optional<qint64>(code(PaymentLineType::cheque)) : std::optional<qint64>(line->paymentType);
        if (line->paymentType == PaymentLineType::cheque) {
            m_selectedAccountId.reset();
            try {
                if (line->id) {
                    if (auto cheque = payments->chequeOfLine(*line->id)) {
                        m_chequeNo = cheque->chequeNo;
                        m_storedChequeDate = cheque->issueDate;
                    }
                }
            } catch (const std::exception& e) {
                loggerDavuveZaz().warning(QStringLiteral("Error loading cheque data: ") + loadFailureText(e));
            }
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error loading payment account: ") + loadFailureText(e));
        showError(loc("msPayErrorLoadingAccount"));
    }
}

void PaymentFormLogic::loadDocumentData(bool sale)
{
    try {
        std::optional<TransactionModel> ledger;
        QString partyId;
        double documentTotal = 0.0;
        if (sale) {
            auto doc = getIt().create<PaymentCubit>()->saleById(*m_args.saleId);
            if (!doc) {
                showError(loc("msPaySaleNotFound"));
                return;
            }
            partyId = doc->customerId;
            documentTotal = doc->totalAmount;
            ledger = getIt().create<TransactionCubit>()->ofSale(*m_args.saleId);
        } else {
            auto doc = getIt().create<PaymentCubit>()->purchaseById(*m_args.purchaseId);
            if (!doc) {
                showError(loc("msPayPurchaseNotFound"));
                return;
            }
            partyId = doc->vendorId;
            documentTotal = doc->totalAmount;
            ledger = getIt().create<TransactionCubit>()->ofPurchase(*m_args.purchaseId);
        }
        if (!ledger) {
            showError(loc("msPayTransactionNotFound"));
            return;
        }
        // What is still open: the document's own stored balance, which every payment on it lowers.
        const double due = ledger->balanceAmount;
        const double prefill = due > 0 ? due : documentTotal;

        if (!partyId.isEmpty())
            m_selectedPartyId = partyId;
        m_paymentDate = QDateTime::currentDateTime();
        if (isBillMode()) {
            m_billBalanceDue = std::max(0.0, due);
            m_balanceDueText = Utils::formatAmount(m_billBalanceDue);
        }
        m_documentDue = std::max(0.0, due);
        m_totalAmount = prefill;
        m_balanceAmount = due;
        m_linkedAmount = amounts::editableAmount(prefill);
        m_amount = m_linkedAmount;
        PaymentLinkEntry e;
        e.transaction = *ledger;
        e.transactionId = ledger->id.value_or(QString());
        e.amount = prefill;
        e.balance = ledger->balanceAmount;
        e.remainingBalance = due;
        m_links = {e};
        calculateTotal();
    } catch (const std::exception& e) {
        const QString what = sale ? QStringLiteral("Error loading sale data: ") : QStringLiteral("Error loading purchase data: ");
        loggerDavuveZaz().error(what + loadFailureText(e));
        showError(sale ? loc("msPayErrorLoadingSale") : loc("msPayErrorLoadingPurchase"));
    }
}
