#pragma once

#include "models/stored_codes.h"

#include <QString>

#include <array>
#include <optional>

// The side of the business a document belongs to.
enum class DocumentSide { sale, purchase };

// The rights a staff member holds over one kind of document.
enum class DocumentRight { view, create, edit, remove };

// Which document it is: its side (sale or purchase) and its type (order, bill, return; a sale also
// quotation). The kind owns every code that names it in a table, the server or a file (the `type`
// of the sale or purchase, the module code of its transaction type, the number series, the
// template settings), its text id, its titles in the user's language and the rights the screens
// check for it. Compare and switch on it as on an enum: `kind == DocumentKind::saleBill`.
class DocumentKind {
public:
    // The seven kinds, in the order the template settings number them.
    enum class Id { purchaseOrder, purchaseBill, purchaseReturn, saleOrder, saleBill, saleReturn, quotation };

    static const DocumentKind purchaseOrder;
    static const DocumentKind purchaseBill;
    static const DocumentKind purchaseReturn;
    static const DocumentKind saleOrder;
    static const DocumentKind saleBill;
    static const DocumentKind saleReturn;
    static const DocumentKind quotation;

    constexpr operator Id() const { return m_id; } // NOLINT: implicit, for switch and comparison

    // The seven kinds, purchase order first, quotation last.
    static const std::array<DocumentKind, 7>& all();

    // The kind of a sale's or a purchase's stored `type`; none for a type the side does not have.
    static std::optional<DocumentKind> of(DocumentSide side, DocumentType type);
    static std::optional<DocumentKind> ofSale(DocumentType type) { return of(DocumentSide::sale, type); }
    static std::optional<DocumentKind> ofPurchase(DocumentType type) { return of(DocumentSide::purchase, type); }
    // The kind a transaction type's module code names; none for a code of no document (payments,
    // opening balances) or an unknown one.
    static std::optional<DocumentKind> fromModuleType(ModuleType code);
    static std::optional<DocumentKind> fromTemplateType(TemplateType code);
    // Exact (case-sensitive) text id: "sale_bill"; none otherwise.
    static std::optional<DocumentKind> fromTextId(const QString& id);

    constexpr DocumentSide side() const
    {
        return m_id <= Id::purchaseReturn ? DocumentSide::purchase : DocumentSide::sale;
    }
    constexpr bool isSale() const { return side() == DocumentSide::sale; }
    constexpr bool isPurchase() const { return side() == DocumentSide::purchase; }
    // The `type` the document is stored with.
    DocumentType type() const;

    // `module_type` of the transaction type its ledger entry is filed under.
    ModuleType moduleType() const;
    // `type` of the number series its numbers come from: a quotation is numbered in the sale-order
    // series.
    ModuleType seriesType() const;
    // `type` of the template-settings row of the kind.
    TemplateType templateType() const;
    // "purchase_order" ... "quotation": the id the template settings are handed out under, and the
    // kind's part of a file name.
    QString textId() const;
    // The value's name as written in code ("saleBill").
    QString name() const;

    // The name the rights of the kind's documents carry: "sale_bill", "quotations".
    QString rightsName() const;
    // The permission module key of a right: "create_sale_bill", "delete_quotations".
    QString right(DocumentRight which) const;

    // Titles, in the language in effect: the editor's and the menu's "Sale Bill"; the label of the
    // number, "Bill No"; the word a save's toast names the document by, "bill".
    QString title() const;
    QString numberTitle() const;
    QString word() const;

private:
    constexpr explicit DocumentKind(Id id)
        : m_id(id)
    {
    }

    Id m_id;
};

inline constexpr DocumentKind DocumentKind::purchaseOrder{Id::purchaseOrder};
inline constexpr DocumentKind DocumentKind::purchaseBill{Id::purchaseBill};
inline constexpr DocumentKind DocumentKind::purchaseReturn{Id::purchaseReturn};
inline constexpr DocumentKind DocumentKind::saleOrder{Id::saleOrder};
inline constexpr DocumentKind DocumentKind::saleBill{Id::saleBill};
inline constexpr DocumentKind DocumentKind::saleReturn{Id::saleReturn};
inline constexpr DocumentKind DocumentKind::quotation{Id::quotation};
