/*
 * Presents the wizard's import rows to a table view. The model keeps no rows of its own: it reads
 * the wizard's rows, mapping, options and messages on demand, and an edit goes back through
 * setCell(), which checks the rows again and announces the change. Grid columns are shifted by one
 * against the file's, with the row number in front, so the cell methods convert through
 * fileColumn() and take a negative result as the number column. The wizard has to call refresh()
 * when rows or mapping change.
 */
#include "screens/items/item_import_wizard.h"

#include "generated/app_localizations.h"
#include "platform/file_dialogs.h"
#include "screens/items/grid_cell_delegate.h"
#include "screens/items/items_support.h"
#include "screens/items/item_grid_screen_parts.h"
#include "composition/service_locator.h"
#include "services/item_import/item_import_service.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "utils/file_download_helper.h"
#include "platform/logger/logger.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/right_side_modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace itemimport;

namespace {

// Text that taxTypeOf() does not read as with_tax, gets the "without tax" label.
QString taxTypeLabel(const QString& cell)
{
    return taxTypeOf(cell) == QLatin1String("with_tax") ? loc("itemImportWithTax") : loc("itemImportWithoutTax");
}

} // namespace

std::optional<Field> ItemImportPreviewModel::fieldOf(const ColumnMapping& mapping, int fileColumn)
{
    // Both the number column (negative) and a column past the mapping give no field, as does a
    // column mapped to nothing.
    return fileColumn >= 0 && std::size_t(fileColumn) < mapping.size() ? mapping[std::size_t(fileColumn)] : std::nullopt;
}

ItemImportPreviewModel::ItemImportPreviewModel(ItemImportWizard& wizard)
    : ItemGridModel(&wizard)
    , m_wizard(wizard)
{
}

int ItemImportPreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_wizard.rows().size());
}

int ItemImportPreviewModel::columnCount(const QModelIndex& parent) const
{
    // The extra column is the row number: five file headers give six grid columns.
    return parent.isValid() ? 0 : int(m_wizard.table().headers.size()) + 1;
}

QVariant ItemImportPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int col = fileColumn(index.column());
    if (col < 0)
        return rowNumber(row, role);
    const QStringList& cells = m_wizard.rows()[std::size_t(row)];
    // A row may have fewer cells than there are headers; the missing ones read as empty text.
    const QString text = col < cells.size() ? cells[col] : QString();
    const auto field = ItemImportPreviewModel::fieldOf(m_wizard.mapping(), col);
    const QString error = field ? m_wizard.messages().error(row, *field) : QString();
    const QString warning = field && error.isEmpty() ? m_wizard.messages().warning(row, *field) : QString();
    // What will be stored, where the stored value is not the cell's text.
    auto shown = [&]() -> QString {
        // The generated code replaces the text on screen only. The cell keeps the file's text,
        // which EditRole still returns and which shows again once the option is off.
        if (field == Field::serialNo && m_wizard.options().autoGenerateCode)
            return std::size_t(row) < m_wizard.shownCodes().size() ? m_wizard.shownCodes()[std::size_t(row)] : QString();
        if (field == Field::salePriceTaxType || field == Field::purchasePriceTaxType)
            return taxTypeLabel(text);
        return text;
    };
    switch (role) {
    case Qt::DisplayRole:
        return shown();
    case Qt::EditRole:
        return text;
    case Qt::ToolTipRole: {
        const QString tip = messageTip(error, warning);
        if (!tip.isEmpty())
            return tip;
        // Without a message the tip repeats the shown text, useful where the column cuts it off,
        // and an empty cell names its file column.
        return shown().isEmpty() ? m_wizard.table().headers.value(col) : shown();
    }
    case Qt::BackgroundRole:
        return messageTint(error, warning);
    case Qt::ForegroundRole:
        if (!error.isEmpty())
            return kErrorText;
        // Comes after the error test, so a generated code with an error is drawn in the error
        // colour.
        if (field == Field::serialNo && m_wizard.options().autoGenerateCode)
            return QColor(0x6B, 0x72, 0x80);
        return {};
    default:
        return {};
    }
}

QVariant ItemImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const int col = fileColumn(section);
    if (col < 0)
        return QStringLiteral("#");
    const QString header = m_wizard.table().headers.value(col);
    const auto field = ItemImportPreviewModel::fieldOf(m_wizard.mapping(), col);
    // A mapped column gets two lines, the file's header and the arrow with the field's label;
    // fitColumns() splits at the line break to measure each.
    return field ? header + QStringLiteral("\n→ ") + fieldLabel(*field) : header;
}

Qt::ItemFlags ItemImportPreviewModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int col = fileColumn(index.column());
    if (col < 0)
        return f;
    const auto field = ItemImportPreviewModel::fieldOf(m_wizard.mapping(), col);
    // These cells show something other than their own text, a generated code or a tax label.
    // Without the editable flag moveOnFrom() also skips them.
    const bool readOnly = (field == Field::serialNo && m_wizard.options().autoGenerateCode) || field == Field::salePriceTaxType
        || field == Field::purchasePriceTaxType;
    return readOnly ? f : f | Qt::ItemIsEditable;
}

bool ItemImportPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || fileColumn(index.column()) < 0)
        return false;
    // No dataChanged is sent here: setCell() validates all rows again and then has the model
    // announce the whole grid.
    m_wizard.setCell(index.row(), fileColumn(index.column()), value.toString());
    return true;
}
