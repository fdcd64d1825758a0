#pragma once

#include "models/document_kind.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What distinguishes one of the seven document lists (one a document kind) from another: the kind
// (its side and the document type every load asks for), its variant and the filters it has.
struct DocumentListProfile {
    DocumentKind kind;
    bool orderStyle = false;   // sale orders, quotations, purchase orders
    bool hasSummary = false;   // the two bills lists show the paid / unpaid / total cards
    bool hasWarehouse = false; // warehouse pick list
    bool hasDates = false;     // from / to day fields
    bool hasStatus = false;    // status pick list
    int sidebarIndex = 0;      // the sidebar entry highlighted when the route gives none
    QString route;             // "/bills", "/sale-bills", ...

    static const DocumentListProfile& of(DocumentKind kind);
    // The list of a route, none for another route.
    static std::optional<DocumentKind> forRoute(const QString& route);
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
    static DocumentListPermissions compute(DocumentKind kind, const std::function<bool(const QStringList& anyOf)>& anyOf);
    bool operator==(const DocumentListPermissions&) const = default;
};
