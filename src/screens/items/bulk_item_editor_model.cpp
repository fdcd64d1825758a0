#include "screens/items/bulk_item_editor.h"

#include "generated/app_localizations.h"
#include "screens/items/grid_cell_delegate.h"
#include "screens/items/item_import_wizard.h"
#include "screens/items/items_support.h"
#include "screens/items/item_grid_screen_parts.h"
#include "composition/service_locator.h"
#include "services/item_import/item_import_service.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/right_side_modal.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using itemimport::Field;
using namespace bulkedit;

namespace bulkedit {

const std::array<Column, kColumnCount>& columns()
{
    static const std::array<Column, kColumnCount> list{{
        {Field::name, CellKind::text, 180, true, "bulkEdColName"},
        {Field::serialNo, CellKind::text, 140, false, "bulkEdColCode"},
        {Field::itemType, CellKind::itemType, 130, false, "bulkEdColItemType"},
        {Field::category, CellKind::category, 160, false, "bulkEdColCategory"},
        {Field::hsnCode, CellKind::text, 110, false, "bulkEdColHsn"},
        {Field::description, CellKind::text, 180, false, "bulkEdColDescription"},
        {Field::unit, CellKind::unit, 150, false, "bulkEdColUnit"},
        {Field::secondaryUnit, CellKind::secondaryUnit, 150, false, "bulkEdColSecondaryUnit"},
        {Field::conversionRate, CellKind::number, 130, false, "bulkEdColConversionRate"},
        {Field::sellingPrice, CellKind::number, 120, true, "bulkEdColSalePrice"},
        {Field::salePriceTaxType, CellKind::taxTypeDisabled, 120, false, "bulkEdColSaleTaxType"},
        {Field::purchasePrice, CellKind::number, 130, false, "bulkEdColPurchasePrice"},
        {Field::purchasePriceTaxType, CellKind::taxTypeDisabled, 130, false, "bulkEdColPurchaseTaxType"},
        {Field::discount, CellKind::number, 110, false, "bulkEdColDiscount"},
        {Field::discountType, CellKind::discountType, 130, false, "bulkEdColDiscountType"},
        {Field::taxRate, CellKind::taxRate, 110, false, "bulkEdColTaxRate"},
        {Field::openingStock, CellKind::number, 120, false, "bulkEdColOpeningStock"},
        {Field::minStock, CellKind::number, 110, false, "bulkEdColMinStock"},
    }};
    return list;
}

const Column& columnOf(Field field)
{
    for (const auto& c : columns())
        if (c.field == field)
            return c;
    return columns().front();
}

QString columnLabel(Field field)
{
    return loc(columnOf(field).labelKey);
}

Row blankRow()
{
    Row row;
    for (int f = 0; f < itemimport::kFieldCount; ++f)
        row << QString();
    return row;
}

bool isRowEmpty(const Row& row)
{
    for (const auto& c : columns()) {
        if (c.field == Field::serialNo || c.kind == CellKind::taxTypeDisabled)
            continue;
        if (!row.value(int(c.field)).trimmed().isEmpty())
            return false;
    }
    return true;
}

QString cellOf(const Row& row, Field f)
{
    return row.value(int(f));
}

bool conversionDisabled(const Row& row)
{
    return cellOf(row, Field::secondaryUnit).trimmed().isEmpty();
}

} // namespace bulkedit

BulkItemEditorModel::BulkItemEditorModel(BulkItemEditor& editor)
    : ItemGridModel(&editor)
    , m_editor(editor)
{
}

std::optional<Field> BulkItemEditorModel::fieldAt(int column) const
{
    int at = 0;
    for (const auto& c : columns()) {
        if (m_editor.hiddenColumns().contains(c.field))
            continue;
        if (at == column)
            return c.field;
        ++at;
    }
    return std::nullopt;
}

int BulkItemEditorModel::columnFor(Field field) const
{
    int at = 0;
    for (const auto& c : columns()) {
        if (m_editor.hiddenColumns().contains(c.field))
            continue;
        if (c.field == field)
            return at;
        ++at;
    }
    return -1;
}

int BulkItemEditorModel::deleteColumn() const
{
    return kColumnCount - int(m_editor.hiddenColumns().size());
}

int BulkItemEditorModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_editor.rows().size());
}

int BulkItemEditorModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : deleteColumn() + 1;
}

QVariant BulkItemEditorModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= m_editor.rows().size())
        return {};
    const int row = index.row();
    const auto field = fieldAt(index.column());
    if (!field) {
        if (role == Qt::DecorationRole)
            return invIcon(InvIcon::bin, QColor(0xD3, 0x2F, 0x2F), 18);
        if (role == Qt::ToolTipRole)
            return loc("deleteRow");
        return {};
    }
    const Row& cells = m_editor.rows()[std::size_t(row)];
    const QString text = cellOf(cells, *field);
    const Column& column = bulkedit::columnOf(*field);
    const bool disabled = column.kind == CellKind::taxTypeDisabled || (*field == Field::conversionRate && conversionDisabled(cells));
    const QString error = disabled ? QString() : m_editor.error(row, *field);
    const QString warning = disabled || !error.isEmpty() ? QString() : m_editor.warning(row, *field);
    // What the cell shows: the stored value's label for the pick lists, a hint when blank.
    bool placeholder = false;
    bool unknownRate = false;
    auto shown = [&]() -> QString {
        const QString t = text.trimmed();
        if (column.kind == CellKind::taxTypeDisabled)
            return loc("itemImportWithoutTax");
        if (*field == Field::conversionRate && disabled)
            return QStringLiteral("—");
        switch (column.kind) {
        case CellKind::itemType:
            if (t.isEmpty()) {
                placeholder = true;
                return loc("bulkEdSelect");
            }
            return itemimport::itemTypeOf(t) == 2 ? loc("itemFormService") : loc("itemFormProduct");
        case CellKind::discountType:
            return itemimport::discountTypeOf(t) == QLatin1String("percentage") ? loc("bulkEdPercentage") : loc("itemFormFixed");
        case CellKind::taxRate: {
            if (t.isEmpty()) {
                placeholder = true;
                return loc("bulkEdNone");
            }
            bool known = false;
            for (const auto& g : m_editor.lookups().taxGroups())
                known = known || realText(g.rate) == t;
            unknownRate = !known;
            return t + QLatin1Char('%');
        }
        case CellKind::category:
        case CellKind::unit:
        case CellKind::secondaryUnit:
            if (t.isEmpty()) {
                placeholder = true;
                return loc("bulkEdNone");
            }
            return text;
        default:
            return text;
        }
    };
    switch (role) {
    case Qt::DisplayRole:
        return shown();
    case Qt::EditRole:
        return text;
    case Qt::ToolTipRole:
        return messageTip(error, warning);
    case Qt::BackgroundRole:
        if (disabled)
            return QColor(0xF6, 0xF8, 0xFA);
        if (column.kind == CellKind::discountType)
            return {};
        return messageTint(error, warning);
    case Qt::ForegroundRole: {
        (void)shown();
        if (disabled || placeholder)
            return QColor(0x8F, 0x9B, 0xB3);
        if (!error.isEmpty() && column.kind != CellKind::discountType)
            return kErrorText;
        if (unknownRate)
            return QColor(0xE6, 0x7E, 0x00);
        return QColor(0x22, 0x2B, 0x45);
    }
    default:
        return {};
    }
}

QVariant BulkItemEditorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return rowNumber(section, role);
    const auto field = fieldAt(section);
    if (role == Qt::DisplayRole) {
        if (!field)
            return QStringLiteral("⋯");
        return bulkedit::columnLabel(*field) + (bulkedit::columnOf(*field).required ? QStringLiteral(" *") : QString());
    }
    if (role == Qt::TextAlignmentRole)
        return int(field ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    return {};
}

Qt::ItemFlags BulkItemEditorModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const auto field = fieldAt(index.column());
    if (!field || std::size_t(index.row()) >= m_editor.rows().size())
        return f;
    const Column& column = bulkedit::columnOf(*field);
    if (column.kind == CellKind::taxTypeDisabled)
        return f & ~Qt::ItemIsSelectable;
    if (*field == Field::conversionRate && conversionDisabled(m_editor.rows()[std::size_t(index.row())]))
        return f;
    return f | Qt::ItemIsEditable;
}

bool BulkItemEditorModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const auto field = fieldAt(index.column());
    if (role != Qt::EditRole || !field)
        return false;
    m_editor.setCell(index.row(), *field, value.toString());
    return true;
}
