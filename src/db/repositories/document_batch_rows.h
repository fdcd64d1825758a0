#pragma once

#include "db/named_columns.h"
#include "db/repositories/record_rows.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <type_traits>

// The row mapping of a batch on a document line, shared by the batch picks of sale lines and the
// batches purchase lines bring in. Each side maps its own document and line ids; the copy of the
// batch (its number, prices and dates, the item's name, code and unit) is mapped here once, the
// stamps as every record maps them. The optional copies go into a change set only when the model
// has them, so an update keeps what is stored.
namespace document_batch_rows {

// The columns of the copy that go across as they are, either way.
template <class To, class From>
void copyPlainColumns(To& to, const From& from)
{
    to.batchId = from.batchId;
    to.itemId = from.itemId;
    to.quantity = from.quantity;
    to.unitPrice = from.unitPrice;
    to.totalAmount = from.totalAmount;
    to.batchNumber = from.batchNumber;
    to.itemName = from.itemName;
}

template <class Model, class Companion>
void toCompanion(const Model& m, Companion& c)
{
    copyPlainColumns(c, m);
    if (m.batchMrp)
        c.batchMrp = m.batchMrp;
    if (m.batchCostPrice)
        c.batchCostPrice = m.batchCostPrice;
    if (m.batchSellingPrice)
        c.batchSellingPrice = m.batchSellingPrice;
    if constexpr (requires { m.batchManufacturingDate; }) {
        if (m.batchManufacturingDate)
            c.batchManufacturingDate = m.batchManufacturingDate;
    }
    if (m.batchExpiryDate)
        c.batchExpiryDate = m.batchExpiryDate;
    if constexpr (requires { m.batchNotes; }) {
        if (m.batchNotes)
            c.batchNotes = m.batchNotes;
    }
    if (m.itemCode)
        c.itemCode = m.itemCode;
    // A model that keeps the unit as plain text stores an empty unit as none.
    if constexpr (std::is_same_v<decltype(m.itemUnit), QString>)
        c.itemUnit = m.itemUnit.isEmpty() ? std::nullopt : std::optional<QString>(m.itemUnit);
    else
        c.itemUnit = m.itemUnit;
    record_rows::copyStamps(m, c);
}

// A row into its model: every column the model names (its document and line ids too), and a
// stored unit of none as an empty one where the model keeps plain text.
template <class Row, class Model>
void toModel(const Row& r, Model& m)
{
    db::copyNamedColumns(m, r);
    if constexpr (std::is_same_v<decltype(m.itemUnit), QString>)
        m.itemUnit = r.itemUnit.value_or(QString());
}

}  // namespace document_batch_rows
