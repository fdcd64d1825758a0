#include "screens/reports/report_table_model.h"

#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "utils/utills.h"

#include <QBrush>
#include <QDate>
#include <QFont>

#include <algorithm>

using report_screens::ColumnSpec;
using reports::ColumnKind;

ReportTableModel::ReportTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ReportTableModel::setTable(const reports::ReportTable& table, const std::vector<ColumnSpec>& columns, bool totalsOnly)
{
    if (!totalsOnly) {
        setShared(std::make_shared<const reports::ReportTable>(table), columns, false);
        return;
    }
    // The totals row needs the columns and the totals alone.
    auto head = std::make_shared<reports::ReportTable>();
    head->columns = table.columns;
    head->totals = table.totals;
    setShared(std::move(head), columns, true);
}

void ReportTableModel::setTable(std::shared_ptr<const reports::ReportDocument> document, int tab, const std::vector<ColumnSpec>& columns,
                                bool totalsOnly)
{
    static const reports::ReportTable noTable;
    if (!document || tab < 0 || size_t(tab) >= document->tables.size()) {
        setTable(noTable, columns, totalsOnly);
        return;
    }
    // The table inside the document, kept alive by it.
    setShared(std::shared_ptr<const reports::ReportTable>(document, &document->tables[size_t(tab)]), columns, totalsOnly);
}

void ReportTableModel::setShared(std::shared_ptr<const reports::ReportTable> shared, const std::vector<ColumnSpec>& columns, bool totalsOnly)
{
    const reports::ReportTable& table = *shared;
    beginResetModel();
    m_totalsOnly = totalsOnly;
    m_columns = columns;
    if (m_columns.empty()) {
        for (int i = 0; i < int(table.columns.size()); ++i) {
            ColumnSpec c{i};
            const ColumnKind kind = table.columns[size_t(i)].kind;
            c.size = kind == ColumnKind::text ? report_screens::SizeClass::wide
                     : kind == ColumnKind::number ? report_screens::SizeClass::narrow
                                                  : report_screens::SizeClass::normal;
            m_columns.push_back(std::move(c));
        }
    }
    m_kinds.clear();
    m_headings.clear();
    QStringList shape;
    for (ColumnSpec& c : m_columns) {
        const bool known = c.source >= 0 && c.source < int(table.columns.size());
        m_kinds.push_back(known ? table.columns[size_t(c.source)].kind : ColumnKind::text);
        m_headings.push_back(!c.heading.isEmpty() ? c.heading : known ? table.columns[size_t(c.source)].title : QString());
        shape << QStringLiteral("%1|%2|%3").arg(c.source).arg(c.sortable).arg(m_headings.back());
    }
    // Another set of columns: the chosen order does not carry over.
    if (!totalsOnly && shape != m_sortedOn) {
        m_sortColumn = -1;
        m_sortedOn = shape;
    }
    m_order.clear();
    if (totalsOnly) {
        auto own = std::make_shared<reports::ReportTable>();
        if (!table.totals.empty()) {
            std::vector<QVariant> row = table.totals;
            // The row says what it is in its first cell when that cell carries no figure (and the
            // report did not name the row itself in another cell).
            bool named = false;
            for (QVariant& cell : row) {
                if (cell.typeId() != QMetaType::QString || cell.toString().trimmed().isEmpty())
                    continue;
                named = true;
                if (cell.toString() == QLatin1String("Total"))
                    cell = loc("reportScreensTotal");
            }
            if (!m_columns.empty() && named) {
                const int first = m_columns.front().source;
                if (first >= 0 && first < int(row.size()) && row[size_t(first)].typeId() == QMetaType::QString)
                    m_kinds.front() = ColumnKind::text;
            }
            if (!m_columns.empty() && !named) {
                const int first = m_columns.front().source;
                QVariant& cell = row[size_t(std::clamp(first, 0, int(row.size()) - 1))];
                if (m_kinds.front() == ColumnKind::number || m_kinds.front() == ColumnKind::text || cell.isNull()) {
                    cell = loc("reportScreensTotal");
                    m_kinds.front() = ColumnKind::text;
                }
            }
            own->rows.push_back(std::move(row));
        }
        m_table = std::move(own);
    } else {
        m_table = std::move(shared);
        orderShown();
    }
    endResetModel();
}

void ReportTableModel::orderShown()
{
    m_order.clear();
    if (!m_table || m_sortColumn < 0 || m_sortColumn >= int(m_columns.size()) || !m_columns[size_t(m_sortColumn)].sortable)
        return;
    const auto& rows = m_table->rows;
    m_order.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        m_order[i] = int(i);
    const int source = m_columns[size_t(m_sortColumn)].source;
    const bool numeric = isNumeric(m_sortColumn);
    const Qt::SortOrder order = m_sortOrder;
    std::stable_sort(m_order.begin(), m_order.end(),
                     [&](int a, int b) { return report_screens::rowBefore(rows[size_t(a)], rows[size_t(b)], source, numeric, order); });
}

bool ReportTableModel::hasSecondLines() const
{
    return !m_totalsOnly && std::any_of(m_columns.begin(), m_columns.end(), [](const ColumnSpec& c) { return c.secondLine >= 0; });
}

bool ReportTableModel::isNumeric(int column) const
{
    if (column < 0 || column >= int(m_kinds.size()))
        return false;
    return m_kinds[size_t(column)] != ColumnKind::text && m_kinds[size_t(column)] != ColumnKind::date;
}

QString ReportTableModel::cellText(const QVariant& value, ColumnKind kind)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind) {
    case ColumnKind::amount:
        return Utils::formatAmount(value.toDouble());
    case ColumnKind::quantity: {
        QString text = Utils::toFixed(value.toDouble(), 3);
        while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
            text.chop(1);
        return text;
    }
    case ColumnKind::number:
        return QString::number(value.toLongLong());
    case ColumnKind::percent:
        return Utils::toFixed(value.toDouble(), 2) + QLatin1Char('%');
    case ColumnKind::date:
        if (value.metaType().id() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (value.metaType().id() == QMetaType::QDateTime)
            return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
        return value.toString();
    case ColumnKind::text:
        break;
    }
    return value.toString();
}

const std::vector<QVariant>& ReportTableModel::rowAt(int row) const
{
    return m_table->rows[size_t(m_order.empty() ? row : m_order[size_t(row)])];
}

const QVariant& ReportTableModel::cell(int row, int column) const
{
    static const QVariant none;
    const int source = m_columns[size_t(column)].source;
    const auto& cells = rowAt(row);
    return source >= 0 && source < int(cells.size()) ? cells[size_t(source)] : none;
}

int ReportTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_table ? 0 : int(m_table->rows.size());
}

int ReportTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= int(m_columns.size()))
        return {};
    const ColumnSpec& column = m_columns[size_t(index.column())];
    if (column.source == report_screens::kRowPosition) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return m_totalsOnly ? QVariant() : QVariant(QString::number(index.row() + 1));
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }
    const QVariant& value = cell(index.row(), index.column());
    const auto secondLine = [&] {
        const auto& cells = rowAt(index.row());
        const int at = m_totalsOnly ? -1 : column.secondLine;
        return at >= 0 && at < int(cells.size()) ? cells[size_t(at)].toString().trimmed() : QString();
    };
    switch (role) {
    case Qt::DisplayRole:
        return column.format ? column.format(value) : cellText(value, m_kinds[size_t(index.column())]);
    case Qt::ToolTipRole: {
        const QString text = column.format ? column.format(value) : cellText(value, m_kinds[size_t(index.column())]);
        const QString second = secondLine();
        return second.isEmpty() ? text : text + QLatin1Char('\n') + second;
    }
    case kSecondLineRole:
        return secondLine();
    case Qt::TextAlignmentRole:
        if (column.alignment)
            return int(*column.alignment | Qt::AlignVCenter);
        return int((isNumeric(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::FontRole:
        if (column.bold) {
            QFont f;
            f.setWeight(QFont::DemiBold);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        if (column.colour) {
            if (const std::optional<QColor> colour = column.colour(value, rowAt(index.row())))
                return QBrush(*colour);
        }
        return {};
    case Qt::UserRole:
        return value;
    default:
        return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_headings.size()))
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_headings[size_t(section)];
    if (role == Qt::TextAlignmentRole) {
        if (const auto& align = m_columns[size_t(section)].alignment)
            return int(*align | Qt::AlignVCenter);
        return int((isNumeric(section) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // A first click on a column orders it ascending; the next one flips it.
    if (role == Qt::InitialSortOrderRole)
        return int(Qt::AscendingOrder);
    return {};
}

Qt::ItemFlags ReportTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ReportTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= int(m_columns.size()) || !m_columns[size_t(column)].sortable)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    beginResetModel();
    orderShown();
    endResetModel();
}

bool ReportTableModel::applySort(std::vector<std::vector<QVariant>>& rows) const
{
    if (m_sortColumn < 0 || m_sortColumn >= int(m_columns.size()) || !m_columns[size_t(m_sortColumn)].sortable)
        return false;
    report_screens::orderRows(rows, m_columns[size_t(m_sortColumn)].source, isNumeric(m_sortColumn), m_sortOrder);
    return true;
}

void ReportTableModel::arrange(reports::ReportTable& table) const
{
    applySort(table.rows);
}

bool report_screens::rowBefore(const std::vector<QVariant>& a, const std::vector<QVariant>& b, int source, bool numeric, Qt::SortOrder order)
{
    static const QVariant none;
    const QVariant& x = source >= 0 && source < int(a.size()) ? a[size_t(source)] : none;
    const QVariant& y = source >= 0 && source < int(b.size()) ? b[size_t(source)] : none;
    if (order == Qt::AscendingOrder)
        return numeric ? x.toDouble() < y.toDouble() : QVariant::compare(x, y) == QPartialOrdering::Less;
    return numeric ? y.toDouble() < x.toDouble() : QVariant::compare(y, x) == QPartialOrdering::Less;
}

void report_screens::orderRows(std::vector<std::vector<QVariant>>& rows, int source, bool numeric, Qt::SortOrder order)
{
    std::stable_sort(rows.begin(), rows.end(), [&](const std::vector<QVariant>& a, const std::vector<QVariant>& b) {
        return rowBefore(a, b, source, numeric, order);
    });
}
