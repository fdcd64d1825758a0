#pragma once

#include "screens/items/grid_cell_delegate.h"
#include "screens/items/item_grid_model.h"
#include "services/item_import/csv_reader.h"
#include "services/item_import/item_import_rules.h"
#include "services/item_import/item_import_service.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <QCoro/QCoroTask>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;

class ItemImportWizard;

// Runs an import after its screen has closed; the outcome is told in a toast on whatever shows.
QCoro::Task<void> runImportAndReport(itemimport::ImportJob job);

// The preview grid: "#" and one column per file column; cells coloured by their messages.
class ItemImportPreviewModel : public ItemGridModel {
    Q_OBJECT
public:
    explicit ItemImportPreviewModel(ItemImportWizard& wizard);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // The file column of a grid column (-1 for "#").
    static int fileColumn(int column) { return column - 1; }
    // The field mapped to a file column (none for "#" or a column left unmapped).
    static std::optional<itemimport::Field> fieldOf(const itemimport::ColumnMapping& mapping, int fileColumn);

private:
    ItemImportWizard& m_wizard;
};

// The import of items from a file: pick a file, map its columns, check and correct the rows,
// save. Closes its side panel with true once the save has started.
class ItemImportWizard : public QWidget, public gridcells::GridHost {
    Q_OBJECT
public:
    explicit ItemImportWizard(QWidget* parent = nullptr);

    // Reads the file and shows it (the mapping proposed, the rows checked). Keeps the file shown
    // before when this one cannot be read, and shows why.
    void loadFile(const QString& path);
    // Saves the rows when nothing blocks it; else shows why in a toast. True when it started.
    bool save();
    void setStep(int step);
    void setMapping(int fileColumn, std::optional<itemimport::Field> field);
    void setOption(bool autoCode, bool autoCategory);
    void setCell(int row, int fileColumn, const QString& text);
    void deleteRow(int row);
    // The column of category, unit or secondary unit: emptied in every row when some row has a
    // value there, else given back its texts as read from the file (with the unit, also the
    // secondary unit and conversion rate; with the secondary unit, also the rate).
    void toggleColumn(itemimport::Field field);
    bool columnHasValue(itemimport::Field field) const;
    // Next: "..." on the button for a moment while the rows are checked, then the preview.
    void goToPreview();

    // For the grid and the tests.
    const csvimport::CsvTable& table() const { return m_table; }
    const std::vector<QStringList>& rows() const { return m_rows; }
    const itemimport::ColumnMapping& mapping() const { return m_mapping; }
    const itemimport::CellMessages& messages() const { return m_messages; }
    const itemimport::Lookups& lookups() const { return m_lookups; }
    const itemimport::ImportOptions& options() const { return m_options; }
    const std::vector<QString>& shownCodes() const { return m_codes; }
    QString warehouseId() const { return m_warehouseId; }
    int step() const { return m_step; }
    QString errorText() const { return m_error; }
    QTableView* grid() const { return m_grid; }

    // The grid's editors: how a cell is edited, and Enter's next cell.
    gridcells::CellEditor cellEditor(const QModelIndex& index) const override;
    void moveOnFrom(int row, int column) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> pickFile();
    QCoro::Task<void> downloadSample();
    void revalidate();
    void render();
    void fitColumns();
    void buildMappingControls();
    QWidget* buildPickPage();
    QWidget* buildErrorPage();
    QWidget* buildEditorPage();

    csvimport::CsvTable m_table;
    bool m_loaded = false;
    QString m_error;
    std::vector<QStringList> m_rows;
    std::vector<QStringList> m_original;
    itemimport::ColumnMapping m_mapping;
    itemimport::Lookups m_lookups;
    itemimport::CellMessages m_messages;
    itemimport::ImportOptions m_options;
    std::vector<QString> m_codes;
    QString m_warehouseId;
    int m_step = 0;

    QPushButton* m_save = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_errorMessage = nullptr;
    QLabel* m_fileName = nullptr;
    QLabel* m_rowBadge = nullptr;
    QCheckBox* m_autoCode = nullptr;
    QCheckBox* m_autoCategory = nullptr;
    QComboBox* m_warehouse = nullptr;
    QStackedWidget* m_steps = nullptr;
    QGridLayout* m_mappingGrid = nullptr;
    std::vector<QComboBox*> m_mappingBoxes;
    QTableView* m_grid = nullptr;
    ItemImportPreviewModel* m_model = nullptr;
    QLabel* m_counts = nullptr;
    QLabel* m_stepLabels[2] = {nullptr, nullptr};
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    bool m_validating = false;
    bool m_saving = false;
    std::vector<std::pair<itemimport::Field, QPushButton*>> m_columnToggles;
};
