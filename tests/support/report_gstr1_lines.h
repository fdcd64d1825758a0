#pragma once

// The lines of the GSTR-1 documents the report page and sheet tests lay out: the item a line
// names and a bill's or a return's line of it with its taxable value and tax parts.

#include "models/report_models/gstr1_report.h"

#include <QString>

#include <memory>
#include <optional>

namespace report_gstr1 {

// The item `name`, with its description, HSN code and unit as GSTR-1 prints them.
inline std::shared_ptr<Gstr1ItemInfo> item(const QString& name, std::optional<QString> description, const QString& hsn = QStringLiteral("1006"),
                                           const QString& unit = QStringLiteral("KGS"))
{
    auto i = std::make_shared<Gstr1ItemInfo>();
    i->hsnCode = hsn;
    i->itemName = name;
    i->description = std::move(description);
    i->unitName = unit;
    return i;
}

// A sale line (Gstr1SaleItem) or a return line (Gstr1SaleReturnItem) of `doc`.
template <typename Line>
Line line(std::shared_ptr<Gstr1Document> doc, std::shared_ptr<Gstr1ItemInfo> info, double quantity, double taxable, double rate, double igst,
          double cgst, double sgst)
{
    Line l;
    l.document = std::move(doc);
    l.item = std::move(info);
    l.quantity = quantity;
    l.taxableValue = taxable;
    l.rate = rate;
    l.igst = igst;
    l.cgst = cgst;
    l.sgst = sgst;
    return l;
}

} // namespace report_gstr1
