#pragma once

#include "screens/printer_settings/item_table_column_editor.h"
#include "screens/printer_settings/side_panel_dialog.h"

#include <QMetaType>

#include <map>

class QCheckBox;
class QHBoxLayout;
class QScrollArea;

Q_DECLARE_METATYPE(ItemTableConfig)

// The strip of preview cells of the item-table dialog: one cell per shown column (both discount
// modes share one), in invoice order. A cell is dragged from the moment it is pressed.
class ItemTablePreviewStrip : public QWidget {
    Q_OBJECT
public:
    explicit ItemTablePreviewStrip(QWidget* parent = nullptr);
    void setItems(const std::vector<ItemTableColumnEditor::PreviewItem>& items);
    // The position a drop at `x` (strip coordinates) inserts before, counted with the dragged
    // cell still in place.
    int insertionIndexAt(int x) const;

signals:
    void moved(int oldIndex, int newIndex);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QHBoxLayout* m_row;
    std::vector<QWidget*> m_cells;
};

// Which columns the invoice item table shows and in which order. Edits stay in the dialog until
// Save, which ends it with the edited ItemTableConfig; back or a click beside the panel ends it
// without one.
class ItemTableCustomizationDialog : public SidePanelDialog {
    Q_OBJECT
public:
    explicit ItemTableCustomizationDialog(const ItemTableConfig& config, QWidget* parent = nullptr);

    const ItemTableColumnEditor& editor() const { return m_editor; }
    ItemTablePreviewStrip* previewStrip() const { return m_strip; }

protected:
    QWidget* buildLayout(bool narrow) override;

private:
    QWidget* panel(const QString& title, int icon, const QString& category);
    QWidget* infoBanner();
    QWidget* previewRow();
    void apply(ItemTableColumnEditor::Outcome outcome);
    void refresh();

    ItemTableColumnEditor m_editor;
    std::map<QString, QCheckBox*> m_boxes;
    QCheckBox* m_discount = nullptr;
    QCheckBox* m_tax = nullptr;
    QWidget* m_discountModes = nullptr;
    ItemTablePreviewStrip* m_strip = nullptr;
};
