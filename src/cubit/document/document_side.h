#pragma once

#include "cubit/document/document_state.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The half of a side's description for DocumentCubit that follows from whether it is the sale or
// the purchase side: its types, the ledger transaction's and the payment lines' queries and soft
// deletions by document, and the field a line, a charge or a list row names its document by.
// SaleSide and PurchaseSide add their types and what differs in more than the table: texts, the
// list watch, the lines' table calls and the stock step.
template <bool Sale, typename ListItemT>
struct DocumentSideBase {
    using States = DocumentStates<ListItemT>;
    static constexpr bool sale = Sale;
    static constexpr DocumentSide side = Sale ? DocumentSide::sale : DocumentSide::purchase;
    static constexpr auto paymentsOf = Sale ? &TransactionPaymentRepository::getBySaleId
                                            : &TransactionPaymentRepository::getByPurchaseId;
    static constexpr auto softDeletePayments = Sale ? &TransactionPaymentRepository::softDeleteBySaleId
                                                    : &TransactionPaymentRepository::softDeleteByPurchaseId;
    static constexpr auto ledgerOf = Sale ? &TransactionRepository::getBySaleId : &TransactionRepository::getByPurchaseId;
    static constexpr auto softDeleteLedger = Sale ? &TransactionRepository::softDeleteBySale
                                                  : &TransactionRepository::softDeleteByPurchaseId;

    // Sets the document id of a line or an additional charge.
    template <typename Owned>
    static void own(Owned& owned, const QString& documentId)
    {
        if constexpr (Sale)
            owned.saleId = documentId;
        else
            owned.purchaseId = documentId;
    }
    static const std::optional<QString>& rowId(const ListItemT& row)
    {
        if constexpr (Sale)
            return row.sale.id;
        else
            return row.purchase.id;
    }
    // What the side's list is ordered by, newest first: a sale's last edit (its creation when never
    // edited), a purchase's creation. A row's key never falls.
    static const QDateTime& listKey(const ListItemT& row)
    {
        if constexpr (Sale)
            return row.sale.updatedAt ? *row.sale.updatedAt : row.sale.createdAt;
        else
            return row.purchase.createdAt;
    }
};
