#pragma once

#include "db/bulk_insert.h"
#include "db/named_columns.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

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

// Writes the rows of `models` in one transaction (nested in the caller's): a row stored already
// for the same document, line and batch is written over (the oldest such row, deleted or not);
// the others go in together with new ids (`newId`), a repeat of a row of this same call taking
// that new row's place and keeping its id. `documentOf` and `keyOf` give a model's document and
// its (document, line, batch); `storedDocument` is the table's document column and `storedKeyOf`
// a stored row's key. One read of the documents' stored rows, not one per row; none when
// `storedNone` says the documents were made in this transaction and have no rows yet.
template <class Database, class Table, class Model, class DocumentOf, class KeyOf, class StoredDocument, class StoredKeyOf,
          class NewId>
void writeRows(Database& database, Table& table, const std::vector<Model>& models, DocumentOf documentOf, KeyOf keyOf,
               StoredDocument storedDocument, StoredKeyOf storedKeyOf, NewId newId, bool storedNone = false)
{
    if (models.empty())
        return;
    using Key = std::tuple<QString, QString, QString>;
    using Companion = typename Table::Companion;
    database.transaction([&] {
        std::map<Key, QString> stored;
        if (!storedNone) {
            std::vector<QString> documents;
            for (const Model& m : models)
                if (std::find(documents.begin(), documents.end(), documentOf(m)) == documents.end())
                    documents.push_back(documentOf(m));
            for (const auto& r : database.select(table).where(storedDocument(table).isIn(documents)).orderBy({table.createdAt().asc()}).get())
                stored.emplace(storedKeyOf(r), r.id);
        }
        std::vector<Companion> fresh;
        std::map<Key, std::size_t> freshAt;
        for (const Model& m : models) {
            Companion c;
            toCompanion(m, c);
            const Key key = keyOf(m);
            if (const auto found = stored.find(key); found != stored.end()) {
                database.update(table, c, table.id().equals(found->second));
            } else if (const auto earlier = freshAt.find(key); earlier != freshAt.end()) {
                c.id = fresh[earlier->second].id;
                fresh[earlier->second] = c;
            } else {
                c.id = newId();
                freshAt.emplace(key, fresh.size());
                fresh.push_back(std::move(c));
            }
        }
        db::insertRows(database, table, fresh);
    });
}

// The rows of a document in the order of their item's name, then their batch number, as an
// ORDER BY over the two texts gives it (their UTF-8 bytes compared, a shorter text before the longer
// one it begins; equal pairs stay in the order read). Sorted here instead of by the statement: the
// statement's sorter is a scratch table whose every record the cipher locks and wipes.
template <class Row>
void sortByItemAndBatch(std::vector<Row>& rows)
{
    if (rows.size() < 2)
        return;
    std::vector<std::pair<QByteArray, QByteArray>> keys;
    keys.reserve(rows.size());
    for (const Row& r : rows)
        keys.emplace_back(r.itemName.toUtf8(), r.batchNumber.toUtf8());
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // QByteArray compares as unsigned bytes, as the BINARY collation does.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return keys[x] < keys[y]; });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

}  // namespace document_batch_rows
