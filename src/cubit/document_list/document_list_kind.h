#pragma once

#include "models/stored_codes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The seven desktop document lists.
enum class DocumentListKind { saleOrders, saleBills, saleReturns, quotations, purchaseOrders, purchaseBills, purchaseReturns };

// What distinguishes one list from another: side, document type, variant and the filters it has.
struct DocumentListProfile {
    DocumentListKind kind;
    bool purchase = false;     // purchase documents (else sale documents)
    qint64 type = code(DocumentType::order); // the document type every load asks for
    bool orderStyle = false;   // sale orders, quotations, purchase orders
    bool hasSummary = false;   // the two bills lists show the paid / unpaid / total cards
    bool hasWarehouse = false; // warehouse pick list
    bool hasDates = false;     // from / to day fields
    bool hasStatus = false;    // status pick list
    int sidebarIndex = 0;      // the sidebar entry highlighted when the route gives none
    QString route;             // "/bills", "/sale-bills", ...
    QString kindText;          // "sale_order", "sale_bill", ... (file names, thermal receipts)

    static const DocumentListProfile& of(DocumentListKind kind);
    // The list of a route, none for another route.
    static std::optional<DocumentListKind> forRoute(const QString& route);
};

// The rights a list reads. Each flag gates a button or menu entry and is checked again when its
// action runs.
struct DocumentListPermissions {
    bool canCreate = false;
    bool canEdit = false;
    bool canDelete = false;
    bool canConvertToBill = false;  // orders, quotations: make a bill from the document
    bool canConvertToOrder = false; // quotations: make a sale order
    bool canReturn = false;         // bills: make a return
    bool canMakePayment = false;    // bills and returns: payments in / out, payment history

    // `anyOf` answers whether any of the given module keys is granted.
    static DocumentListPermissions compute(DocumentListKind kind, const std::function<bool(const QStringList& anyOf)>& anyOf);
    bool operator==(const DocumentListPermissions&) const = default;
};
