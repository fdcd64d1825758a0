#pragma once

#include "models/category_model.h"
#include "screens/items/items_support.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>

class DesktopSearchField;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTableWidget;
class TablePaginationFooter;
namespace db { class WatchSubscription; }

// The category add dialog: one name, saved through the category holder. Closes only after the
// holder published the new list; a failure is shown and the dialog stays open.
class AddCategoryDialog : public QWidget {
    Q_OBJECT
public:
    explicit AddCategoryDialog(std::shared_ptr<CategoryCubit> cubit, QWidget* parent = nullptr);
    bool submit();
    static QCoro::Task<bool> show(QWidget* context, std::shared_ptr<CategoryCubit> cubit);

private:
    void onState();
    std::shared_ptr<CategoryCubit> m_cubit;
    class CommonTextField* m_name;
    QLabel* m_failure;
    bool m_sent = false;
};

// The category edit dialog: the new name ("Update") or the deletion after a confirmation.
// Completes with "update:<name>", "delete" or nothing.
class EditCategoryDialog : public QWidget {
    Q_OBJECT
public:
    EditCategoryDialog(CategoryModel category, QWidget* parent = nullptr);
    static QCoro::Task<QString> show(QWidget* context, CategoryModel category);
};

// The Categories tab: the categories with their live item counts on the left; the selected
// category's stock summary and its items (with the item row actions) on the right.
class CategoryScreen : public QWidget {
    Q_OBJECT
public:
    explicit CategoryScreen(QWidget* parent = nullptr);
    ~CategoryScreen() override;
    const std::optional<CategoryModel>& selected() const { return m_selected; }
    void select(const CategoryModel& category);
    QCoro::Task<void> addCategory();
    QCoro::Task<void> editSelected();
    QString summaryText(int index) const;

private:
    void render();
    void renderItems();
    void watchSummary();

    ItemHolders m_h;
    std::shared_ptr<ItemCubit> m_countItems;
    std::optional<CategoryModel> m_selected;
    std::map<QString, qint64> m_counts;
    std::vector<std::unique_ptr<db::WatchSubscription>> m_countWatches;
    std::unique_ptr<db::WatchSubscription> m_summaryWatch;
    std::map<QString, double> m_summary;
    int m_page = 0;
    DesktopSearchField* m_search;
    QStackedWidget* m_list;
    QListWidget* m_categories;
    QLabel* m_title;
    QLabel* m_cards[3];
    QStackedWidget* m_items;
    QTableWidget* m_table;
    TablePaginationFooter* m_pager;
};
