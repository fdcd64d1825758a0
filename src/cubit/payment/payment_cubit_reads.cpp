#include "cubit/payment/payment_cubit.h"

#include "repositories/cheque_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "models/purchase_model.h"
#include "models/sale_model.h"

std::optional<SaleModel> PaymentCubit::saleById(const QString& saleId) const
{
    return m_documents.sales->getById(saleId);
}

std::optional<PurchaseModel> PaymentCubit::purchaseById(const QString& purchaseId) const
{
    return m_documents.purchases->getById(purchaseId);
}

std::vector<TransactionPaymentModel> PaymentCubit::linesSettledBy(const QString& paymentId) const
{
    return m_lines->listByPaymentTransactionId(paymentId);
}

std::vector<TransactionPaymentModel> PaymentCubit::linesOf(const QString& transactionId) const
{
    return m_lines->listByTransaction(transactionId);
}

std::vector<TransactionPaymentModel> PaymentCubit::linesOfSale(const QString& saleId) const
{
    return m_lines->getBySaleId(saleId);
}

std::vector<TransactionPaymentModel> PaymentCubit::linesOfPurchase(const QString& purchaseId) const
{
    return m_lines->getByPurchaseId(purchaseId);
}

std::optional<TransactionPaymentModel> PaymentCubit::mainLineOf(const QString& paymentId) const
{
    return m_lines->getMainPaymentByTransactionId(paymentId);
}

std::optional<ChequeModel> PaymentCubit::chequeOfLine(const QString& lineId) const
{
    return m_cheques->getByTransactionPaymentId(lineId);
}
