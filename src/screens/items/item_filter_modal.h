#pragma once

#include "models/item_sort_column.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class CategoryCubit;
class IdPickList;
class QPushButton;

enum class ItemSortDirection { ascending, descending };

struct ItemFilterResult {
    std::optional<QString> categoryId;
    QString categoryName;
    ItemSortColumn sortBy = ItemSortColumn::updatedAt;
    ItemSortDirection sortDirection = ItemSortDirection::descending;
};

// The filter panel of the item list: one category (or all), the sort column and direction.
// Closes its modal with an ItemFilterResult on "Clear" or "Apply Filters"; changes no data.
class ItemFilterModal : public QWidget {
    Q_OBJECT
public:
    static inline const QString kAllCategories = QStringLiteral("All Categories");

    ItemFilterModal(std::optional<QString> categoryId, QString categoryName, ItemSortColumn sortBy, ItemSortDirection direction,
                    std::shared_ptr<CategoryCubit> categories, QWidget* parent = nullptr);

    static QCoro::Task<std::optional<ItemFilterResult>> show(QWidget* context, const ItemFilterResult& current,
                                                            std::shared_ptr<CategoryCubit> categories);
    static QString sortLabel(ItemSortColumn column);

    ItemFilterResult working() const { return m_w; }
    // What "Clear" closes with.
    static ItemFilterResult defaults();
    void chooseCategory(const std::optional<QString>& name);
    void chooseSort(std::optional<ItemSortColumn> column);
    void chooseDirection(ItemSortDirection direction);

signals:
    void finished(const ItemFilterResult& result);

private:
    void render();

    ItemFilterResult m_w;
    std::shared_ptr<CategoryCubit> m_categories;
    IdPickList* m_categoryPick;
    IdPickList* m_sortPick;
    QPushButton* m_ascending;
    QPushButton* m_descending;
};
