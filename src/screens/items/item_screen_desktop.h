#pragma once

#include <functional>

#include "models/item_model.h"
#include "screens/items/item_filter_modal.h"
#include "screens/items/items_support.h"

#include <QWidget>

class DesktopSearchField;
class QLabel;
class QStackedWidget;
class QTableWidget;
class TablePaginationFooter;

// The item list of the Items tab: ten items a page with live stock, a search, the filter modal,
// the warehouse whose stock the Stock column shows, and the item form behind "Add Item".
class ItemScreenDesktop : public QWidget {
    Q_OBJECT
public:
    explicit ItemScreenDesktop(ItemHolders holders, QWidget* parent = nullptr);

    bool hasItemFilter() const;
    int pageIndex() const { return m_page; }
    const ItemFilterResult& filter() const { return m_filter; }
    void applyFilter(const ItemFilterResult& result);
    void setWarehouseChoice(const QString& id);
    void goToPage(int page);
    QTableWidget* table() const { return m_table; }
    QCoro::Task<void> openAddItem();
    QCoro::Task<void> openBarcodeGenerator();
    QCoro::Task<void> openImportWizard();
    QCoro::Task<void> openBulkEditor();
    // A panel that adds items (the import, the bulk editor), opened with the right to add items;
    // the list is read again when it closes after a save.
    QCoro::Task<void> openAddingPanel(std::function<QWidget*()> builder);
    QCoro::Task<void> openFilter();

private:
    void render();
    void renderWarehouses();
    void renderTable(const std::vector<ItemWithRelational>& rows, int total);

    ItemHolders m_h;
    int m_page = 0;
    int m_lastTotal = 0;
    QString m_warehouse = QStringLiteral("all");
    ItemFilterResult m_filter = ItemFilterModal::defaults();
    DesktopSearchField* m_search;
    QToolButton* m_filterButton;
    QLabel* m_filterBadge;
    IdPickList* m_warehousePick;
    QStackedWidget* m_content;
    QTableWidget* m_table;
    TablePaginationFooter* m_pager;
    QLabel* m_error;
};
