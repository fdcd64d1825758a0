#pragma once

#include "screens/items/grid_cell_delegate.h"
#include "screens/items/item_grid_model.h"
#include "services/item_import/item_import_rules.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

class BulkItemEditor;

namespace bulkedit {

// How a column's cells are edited.
enum class CellKind { text, number, itemType, category, unit, secondaryUnit, taxRate, discountType, taxTypeDisabled };

struct Column {
    itemimport::Field field;
    CellKind kind;
    int width;
    bool required;
    const char* labelKey; // the header's localisation key
};
constexpr int kColumnCount = 18;
// The editor's columns in table order.
const std::array<Column, kColumnCount>& columns();
const Column& columnOf(itemimport::Field field);
QString columnLabel(itemimport::Field field);

// A row holds one cell per item field, in field order (the last field is not in the grid).
using Row = QStringList;
Row blankRow();
// Nothing but the item code (and the fixed tax types) filled in.
bool isRowEmpty(const Row& row);
QString cellOf(const Row& row, itemimport::Field field);
// A row without a secondary unit takes no conversion rate.
bool conversionDisabled(const Row& row);

} // namespace bulkedit

// The grid: one column per visible editor column and, last, the delete column.
class BulkItemEditorModel : public ItemGridModel {
    Q_OBJECT
public:
    explicit BulkItemEditorModel(BulkItemEditor& editor);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The field of a grid column (none for the delete column).
    std::optional<itemimport::Field> fieldAt(int column) const;
    int columnFor(itemimport::Field field) const; // -1 when hidden
    int deleteColumn() const;
    // Around the editor's changes of its rows.
    void beginAppend(int first, int last) { beginInsertRows({}, first, last); }
    void endAppend() { endInsertRows(); }
    void beginRemove(int row) { beginRemoveRows({}, row, row); }
    void endRemove() { endRemoveRows(); }

private:
    BulkItemEditor& m_editor;
};

// Many new items typed into a grid, one per row, saved together as one import. Closes its side
// panel with true once the save has started.
class BulkItemEditor : public QWidget, public gridcells::GridHost {
    Q_OBJECT
public:
    explicit BulkItemEditor(QWidget* parent = nullptr);
    ~BulkItemEditor() override;

    // Row operations.
    void addRows(int count);
    void deleteRow(int row);
    QCoro::Task<void> confirmDeleteRow(int row);
    QCoro::Task<void> confirmClearAll();
    void clearAll();
    void removeEmptyRows();
    void setCell(int row, itemimport::Field field, const QString& text);
    void setAutoGenerateCodes(bool on);
    void setAutoCreateCategories(bool on);
    void setWarehouse(const QString& id);
    void setHiddenColumns(const QSet<itemimport::Field>& hidden);
    // New lookups (the company's categories, units, tax groups and stored items): the rows are
    // checked again against them.
    void setLookups(itemimport::Lookups lookups);
    // Saves the rows when nothing blocks it; else says why in a toast. True when it started.
    bool save();

    // Keyboard navigation: the cell after (row, field) in the navigation order; after the last
    // cell of the last row a new row is added.
    void focusNextCell(int row, itemimport::Field field);
    void focusCell(int row, itemimport::Field field);
    // The visible columns a user moves through with Enter, in table order.
    std::vector<itemimport::Field> navigableFields() const;

    // For the grid and the tests.
    const std::vector<bulkedit::Row>& rows() const { return m_rows; }
    const itemimport::Lookups& lookups() const { return m_lookups; }
    const QSet<itemimport::Field>& hiddenColumns() const { return m_hidden; }
    bool autoGenerateCodes() const { return m_autoCodes; }
    bool autoCreateCategories() const { return m_autoCategories; }
    bool showValidation() const { return m_showValidation; }
    QString warehouseId() const { return m_warehouseId; }
    QString error(int row, itemimport::Field field) const;
    QString warning(int row, itemimport::Field field) const;
    int errorCount() const { return m_messages.errorCount(); }
    int warningCount() const { return m_messages.warningCount(); }
    int itemCount() const;
    QTableView* grid() const { return m_grid; }
    BulkItemEditorModel* model() const { return m_model; }
    // The texts of the pick menus of a field: (label, stored value).
    std::vector<std::pair<QString, QString>> menuOptions(itemimport::Field field) const;
    // The type-ahead choices of a unit or category cell: (shown text, stored text).
    std::vector<std::pair<QString, QString>> typeAheadOptions(int row, itemimport::Field field) const;

    // The grid's editors: how a cell is edited, and Enter's next cell.
    gridcells::CellEditor cellEditor(const QModelIndex& index) const override;
    void moveOnFrom(int row, int column) override;

private:
    void fillAutoCodes();
    void revalidate();
    void render();
    QCoro::Task<void> openColumnSettings();
    QWidget* buildToolbar();
    QWidget* buildAddRowBar();
    QWidget* buildFooter();

    std::vector<bulkedit::Row> m_rows;
    QSet<itemimport::Field> m_hidden;
    itemimport::Lookups m_lookups;
    itemimport::CellMessages m_messages;
    std::vector<int> m_checkedIndex; // per row, its index among the checked (non-empty) rows, or -1
    bool m_autoCodes = true;
    bool m_autoCategories = true;
    bool m_showValidation = false;
    bool m_saving = false;
    QString m_warehouseId;

    QTableView* m_grid = nullptr;
    QTableView* m_deleteColumn = nullptr;
    BulkItemEditorModel* m_model = nullptr;
    QLabel* m_rowChip = nullptr;
    QCheckBox* m_autoCodeSwitch = nullptr;
    QCheckBox* m_autoCategorySwitch = nullptr;
    QComboBox* m_warehouse = nullptr;
    QLabel* m_itemCount = nullptr;
    QLabel* m_errorChip = nullptr;
    QLabel* m_warningChip = nullptr;
};
