#include "cubit/payment/payment_cubit.h"

#include "repositories/cheque_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "models/purchase_model.h"
#include "models/sale_model.h"
#include "service_locator.h"

std::optional<SaleModel> PaymentCubit::saleById(const QString& saleId)
{
    return getIt().get<SaleRepository>()->getById(saleId);
}

std::optional<PurchaseModel> PaymentCubit::purchaseById(const QString& purchaseId)
{
    return getIt().get<PurchaseRepository>()->getById(purchaseId);
}

std::vector<TransactionPaymentModel> PaymentCubit::linesSettledBy(const QString& paymentId)
{
    return getIt().get<TransactionPaymentRepository>()->listByPaymentTransactionId(paymentId);
}

std::vector<TransactionPaymentModel> PaymentCubit::linesOf(const QString& transactionId)
{
    return getIt().get<TransactionPaymentRepository>()->listByTransaction(transactionId);
}

std::vector<TransactionPaymentModel> PaymentCubit::linesOfSale(const QString& saleId)
{
    return getIt().get<TransactionPaymentRepository>()->getBySaleId(saleId);
}

std::vector<TransactionPaymentModel> PaymentCubit::linesOfPurchase(const QString& purchaseId)
{
    return getIt().get<TransactionPaymentRepository>()->getByPurchaseId(purchaseId);
}

std::optional<TransactionPaymentModel> PaymentCubit::mainLineOf(const QString& paymentId)
{
    return getIt().get<TransactionPaymentRepository>()->getMainPaymentByTransactionId(paymentId);
}

std::optional<ChequeModel> PaymentCubit::chequeOfLine(const QString& lineId)
{
    return getIt().get<ChequeRepository>()->getByTransactionPaymentId(lineId);
}
