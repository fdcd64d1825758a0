#pragma once

#include "cubit/sale_editor/document_totals.h"
#include "generated/app_localizations.h"
#include "models/document_line.h"
#include "utils/amounts/money.h"

#include <QDateTime>
#include <QString>

#include <cmath>
#include <optional>

// The lines of the document editors and the stored lines and headers they become: helpers the
// sale and the purchase side share (sale and purchase lines and headers
// have the same fields under the same names).
namespace document_rows {

inline std::optional<QString> nonEmpty(const QString& t)
{
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// A stored figure as a line carries it: a figure that is not finite counts as 0.
inline double storedFigure(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// A stored line as a document line; a copy (duplicate, conversion, return) leaves the line id out.
// A line whose item is missing (`itemName` none) or deleted is marked so that the save refuses it.
template <typename Line>
DocumentLine lineOfStored(const Line& l, bool copy, const std::optional<QString>& itemName, bool itemDeleted)
{
    DocumentLine d;
    d.id = copy ? std::nullopt : l.id;
    d.itemId = l.productId;
    d.itemName = itemName ? *itemName : loc("saleEdDeletedItem");
    d.itemDeleted = !itemName || itemDeleted;
    d.quantity = storedFigure(l.quantity);
    d.unitId = l.unitId;
    d.pricePerUnit = storedFigure(l.pricePerUnit);
    d.discountPercentage = storedFigure(l.discountPercentage);
    d.discountAmount = storedFigure(l.totalDiscount);
    d.taxGroupId = l.taxGroupId;
    d.taxPercentage = storedFigure(l.taxPercentage);
    d.taxAmount = amounts::Money::roundedFrom(l.totalTax);
    d.description = l.description.value_or(QString());
    if constexpr (requires { l.groupDate; })
        d.groupDate = l.groupDate;
    return d;
}

// A document line (with its line id set) as a stored line: its amounts are the line's figures to
// the paisa (document_totals::rowMoney), the ones the editor's totals add up.
template <typename Line>
Line storedLine(const DocumentLine& r, qint64 priceTaxType, const QDateTime& now)
{
    const LineMoney money = document_totals::rowMoney(r, priceTaxType);
    Line l;
    l.id = r.id.value_or(QString());
    l.productId = r.itemId.value_or(QString());
    l.quantity = r.quantity;
    l.unitId = r.unitId.value_or(QString());
    l.pricePerUnit = r.pricePerUnit;
    l.priceTaxType = priceTaxType;
    l.discountPercentage = r.discountPercentage;
    l.subTotal = money.subTotal.rupees();
    l.totalDiscount = money.discount.rupees();
    l.taxableAmount = money.taxable.rupees();
    l.taxGroupId = r.taxGroupId.value_or(QString());
    l.totalTax = money.tax.rupees();
    l.totalAmount = money.total.rupees();
    l.taxPercentage = r.taxPercentage;
    l.description = nonEmpty(r.description);
    if constexpr (requires { l.groupDate; })
        l.groupDate = nonEmpty(r.groupDate.value_or(QString()));
    l.createdAt = now;
    l.updatedAt = now;
    return l;
}

// The item a line names, the empty text for none.
inline QString itemIdOf(const DocumentLine& line)
{
    return line.itemId.value_or(QString());
}

// The header fields both kinds of document share, from the editor's state and totals.
template <typename Header, typename State>
void fillHeader(Header& h, const State& s, DocumentType type, const QString& company, const QString& userId, const QString& financialYearId,
                const std::optional<QString>& prefixId, const QDateTime& now)
{
    h.companyId = company;
    h.type = type;
    h.orderNo = s.orderNo.trimmed();
    h.orderDate = s.orderDate.toUTC();
    h.warehouseId = s.selectedWarehouse ? s.selectedWarehouse->id : QString();
    h.dueDate = s.dueDate;
    h.description = s.description.trimmed();
    h.termsAndConditions = s.terms.trimmed();
    h.financialYearId = financialYearId;
    h.prefixId = prefixId;
    h.priceTaxType = s.priceTaxType;
    h.createdBy = userId;
    h.createdAt = now;
    h.updatedAt = now;
    h.isSynced = false;
}

} // namespace document_rows
