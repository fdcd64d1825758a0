#include "widgets/document_editor/line_grid_adapter.h"

#include "cubit/order_item_table/grid_columns.h"
#include "widgets/line_items/order_item_table.h"

#include <QVBoxLayout>

LineGridAdapter::LineGridAdapter(OrderItemTableParams params, std::vector<QString> columnKeys, QVBoxLayout* host, RowsChanged onRows)
    : m_params(std::move(params))
    , m_columnKeys(std::move(columnKeys))
    , m_host(host)
    , m_onRows(std::move(onRows))
{
    makeTable();
}

LineGridAdapter::~LineGridAdapter()
{
    if (m_table)
        m_table->setOnChanged({});
}

void LineGridAdapter::makeTable()
{
    if (m_table) {
        // The old grid keeps its own settings; the new one takes those of the moment.
        m_params = m_table->state()->params();
        m_table->setOnChanged({});
        m_table->hide();
        m_table->deleteLater();
    }
    m_table = new OrderItemTable(m_params, m_columnKeys, m_host ? m_host->parentWidget() : nullptr);
    m_table->setObjectName(QStringLiteral("orderItemTable"));
    if (m_host)
        m_host->addWidget(m_table);
    m_table->setOnChanged([this](std::vector<DocumentLine> lines) {
        if (m_onRows)
            m_onRows(line_rows::toList(std::move(lines)));
    });
}

void LineGridAdapter::setColumnKeys(std::vector<QString> keys)
{
    if (keys == m_columnKeys)
        return;
    m_columnKeys = std::move(keys);
    if (m_table)
        m_table->setColumnKeys(m_columnKeys.empty() ? grid_columns::defaultEnabledKeys() : m_columnKeys);
}

OrderItemTableState* LineGridAdapter::state() const
{
    return m_table ? m_table->state() : nullptr;
}

QWidget* LineGridAdapter::questionContext() const
{
    return m_table.data();
}

void LineGridAdapter::setInitialRows(const QList<DocumentLine>& rows, const std::vector<QString>& itemIds)
{
    if (!m_table)
        return;
    m_table->state()->setInitialItems(line_rows::toVector(rows), itemIds);
    // The grid loads quietly: the editor is told what it now shows, so that a report the grid
    // made before the hand-over does not stand for the loaded rows.
    if (!rows.isEmpty() && m_onRows)
        m_onRows(line_rows::toList(m_table->state()->buildRowData()));
}

void LineGridAdapter::clearRows()
{
    makeTable();
}
