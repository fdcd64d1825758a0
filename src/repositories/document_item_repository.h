#pragma once

#include "db/app_database.h"

#include <QDateTime>

#include <memory>
#include <optional>
#include <vector>

// The names a printed document needs beside one of its lines.
struct DocumentLineNames {
    QString itemName;                  // empty when the item is missing or deleted
    std::optional<QString> hsnCode;
    std::optional<QString> unitShortName; // only when the line's unit is one of the item's units
    QString description;               // the line's, else the item's, else empty
    std::optional<QString> serialNo;
    std::optional<QString> batchNumbers; // the line's batch picks, ", "-joined
};

// Data access of the lines of one side's documents (`sale_items`, `purchase_items`), written once
// for sale and purchase. The Side, defined beside its repository, names its tables, what its lines
// map by a rule of their own beyond the columns a model and its row both name (writeOwn, readOwn)
// and how its batch picks name a line; each side's repository gives the queries its
// own names. Database errors propagate.
template <class Model, class Named, class Side>
class DocumentItemRepository {
public:
    explicit DocumentItemRepository(std::shared_ptr<AppDatabase> database)
        : m_db(std::move(database))
    {
    }

    // A row of the side's line table as its model.
    template <class Row>
    static Model map(const Row& row);

    void insert(const Model& model);
    // The lines of one document, in their order, followed up together (see db::insertRows).
    void insertAll(const std::vector<Model>& models);
    // Update by id (deleted or not; updated_at now), insert when missing. Throws
    // std::invalid_argument without id.
    void upsert(const Model& model);
    void softDelete(const QString& id);

protected:
    // The live lines of one document.
    std::vector<Model> linesOf(const QString& documentId);
    void softDeleteLinesOf(const QString& documentId, const QDateTime& deletedAt);
    // Three queries per document: lines with items and units, batch picks, unit conversions.
    std::vector<Named> namedLinesOf(const QString& documentId);
    // Whether a live line of a live document is of the item.
    bool isItemUsed(const QString& itemId);

    std::shared_ptr<AppDatabase> m_db;
};
