#pragma once

#include "db/named_columns.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <type_traits>

// The row mapping of a batch on a document line, shared by the batch picks of sale lines and the
// batches purchase lines bring in: the columns by name, and the rules of the copy of the batch (its
// number, prices and dates, the item's name, code and unit) here once. The optional copies go into
// a change set only when the model has them, so an update keeps what is stored.
namespace document_batch_rows {

// A change set's column left out when the model's optional value is none.
template <class Column, class Given>
void onlyWhenGiven(Column& c, const Given& given)
{
    if (!given)
        c = {};
}

// A model into its change set: every column the model names but its id (the repository picks the
// row's), the optional copies only when the model has them, and a unit kept as plain text stored
// as none when empty.
template <class Model, class Companion>
void toCompanion(const Model& m, Companion& c)
{
    db::copyNamedColumns(c, m);
    if constexpr (requires { m.id; })
        c.id = {};
    onlyWhenGiven(c.batchMrp, m.batchMrp);
    onlyWhenGiven(c.batchCostPrice, m.batchCostPrice);
    onlyWhenGiven(c.batchSellingPrice, m.batchSellingPrice);
    if constexpr (requires { m.batchManufacturingDate; })
        onlyWhenGiven(c.batchManufacturingDate, m.batchManufacturingDate);
    onlyWhenGiven(c.batchExpiryDate, m.batchExpiryDate);
    if constexpr (requires { m.batchNotes; })
        onlyWhenGiven(c.batchNotes, m.batchNotes);
    onlyWhenGiven(c.itemCode, m.itemCode);
    if constexpr (std::is_same_v<decltype(m.itemUnit), QString>)
        c.itemUnit = m.itemUnit.isEmpty() ? std::nullopt : std::optional<QString>(m.itemUnit);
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
