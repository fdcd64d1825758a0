#pragma once

#include "models/pdf/item_table_column_config.h"

#include <QString>
#include <QStringList>

#include <vector>

// The working column list of the item-table dialog: which invoice item-table columns are shown
// and in which order. Discount (percentage and amount) and Tax (rate and amount) count as one
// column each towards the limit of ten; MRP and the unit price take each other's place. List
// positions never change while editing, only the `order` numbers do.
class ItemTableColumnEditor {
public:
    enum class Outcome { changed, refused, ignored };
    // One cell of the preview strip: one key, or both discount keys when both are shown.
    struct PreviewItem {
        QStringList keys;
        QString header;
        QString sample;
        bool operator==(const PreviewItem&) const = default;
    };

    static constexpr int kLimit = 10;
    static const QStringList& discountKeys();
    static const QStringList& taxKeys();

    explicit ItemTableColumnEditor(const ItemTableConfig& config);

    const std::vector<ItemTableColumn>& columns() const { return m_columns; }
    ItemTableConfig config() const { return ItemTableConfig{m_columns}; }
    const QStringList& lastDiscountKeys() const { return m_lastDiscountKeys; }

    Outcome toggleColumn(const QString& key);
    Outcome toggleGroup(const QStringList& keys);
    Outcome toggleDiscountMain();
    void resetToDefault();
    // Moves a preview cell; `newIndex` counts positions before the cell is taken out.
    void reorderPreview(int oldIndex, int newIndex);

    int effectiveEnabledCount() const;
    bool isEnabled(const QString& key) const;
    bool isDiscountEnabled() const;
    bool isGroupEnabled(const QStringList& keys) const;
    std::vector<PreviewItem> previewItems() const;

    // Which panel lists a column: "core" (Mandatory), "item", "pricing", or empty (not listed,
    // or shown through the Discount and Tax rows).
    static QString panelOf(const ItemTableColumn& column);
    static QString sampleData(const QString& key);
    // Header text at 12 px semi-bold plus room for the drag handle; at least 50.
    static int widthForLabel(const QString& label);

private:
    ItemTableColumn* find(const QString& key);
    const ItemTableColumn* find(const QString& key) const;
    void syncLastDiscountKeys();
    void reslotByDefaultOrder();
    void numberTheHidden(int next);

    std::vector<ItemTableColumn> m_columns;
    QStringList m_lastDiscountKeys;
};
