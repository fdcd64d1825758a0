#include "widgets/common/data_tables.h"

#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/frame_icons.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

CommonDataTable::CommonDataTable(std::vector<DataTableColumn> columns, std::shared_ptr<DataTableSource> source, QWidget* parent)
    : QWidget(parent)
    , m_columns(std::move(columns))
    , m_source(std::move(source))
{
    setObjectName(QStringLiteral("commonDataTable"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#commonDataTable{background:white;border:1px solid %1;border-radius:8px;}").arg(cssColor(AppColors::border)));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(1, 1, 1, 1);
    col->setSpacing(0);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("commonDataTableGrid"));
    m_table->setColumnCount(int(m_columns.size()));
    QStringList labels;
    for (const auto& c : m_columns)
        labels << c.label;
    m_table->setHorizontalHeaderLabels(labels);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(48);
    m_table->horizontalHeader()->setFixedHeight(40);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setShowGrid(false);
    m_table->setMinimumWidth(300);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setStyleSheet(QStringLiteral("QTableWidget{background:%1;border:none;}"
                                          "QTableWidget::item{border-bottom:1px solid %2;padding:0 12px;}"
                                          "QHeaderView::section{background:%1;border:none;border-bottom:1px solid %2;padding:0 12px;font-weight:600;}")
                               .arg(cssColor(AppColors::secondaryBlue), cssColor(AppColors::border)));
    int totalWeight = 0;
    for (const auto& c : m_columns)
        totalWeight += int(c.size);
    // Relative widths over the 600-pixel minimum; wider tables stretch the last column.
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_table->setColumnWidth(int(i), std::max(60, 600 * int(m_columns[i].size) / std::max(1, totalWeight)));
    m_table->horizontalHeader()->setStretchLastSection(true);
    col->addWidget(m_table, 1);
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(12, 4, 12, 4);
    row->addStretch(1);
    m_footer = new QLabel(footer);
    m_footer->setObjectName(QStringLiteral("commonDataTableRange"));
    m_footer->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    row->addWidget(m_footer);
    m_prev = new QToolButton(footer);
    m_prev->setObjectName(QStringLiteral("commonDataTablePrevious"));
    m_prev->setAutoRaise(true);
    m_prev->setIcon(FrameIcons::icon(FrameIcons::Icon::arrowLeft, 18, AppColors::textDark));
    m_next = new QToolButton(footer);
    m_next->setObjectName(QStringLiteral("commonDataTableNext"));
    m_next->setAutoRaise(true);
    m_next->setIcon(FrameIcons::icon(FrameIcons::Icon::arrowRight, 18, AppColors::textDark));
    connect(m_prev, &QToolButton::clicked, this, [this] { setPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { setPage(m_page + 1); });
    row->addWidget(m_prev);
    row->addWidget(m_next);
    col->addWidget(footer);
    render();
}

void CommonDataTable::setPage(int page)
{
    const int pages = std::max(1, (m_source->rowCount() + rowsPerPage - 1) / rowsPerPage);
    m_page = std::clamp(page, 0, pages - 1);
    render();
}

QString CommonDataTable::footerText() const
{
    return m_footer->text();
}

void CommonDataTable::render()
{
    const int total = m_source->rowCount();
    const int first = m_page * rowsPerPage;
    const int count = std::max(0, std::min(rowsPerPage, total - first));
    m_table->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        const QStringList cells = m_source->getRow(first + r);
        for (int c = 0; c < m_table->columnCount(); ++c)
            m_table->setItem(r, c, new QTableWidgetItem(c < cells.size() ? cells[c] : QString()));
    }
    m_footer->setText(total == 0 ? QStringLiteral("0-0 of 0")
                                 : QStringLiteral("%1-%2 of %3").arg(first + 1).arg(first + count).arg(total));
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(first + count < total);
}

StickyHeaderTable::StickyHeaderTable(QWidget* header, int itemCount, std::function<QWidget*(int index)> itemBuilder,
                                     std::optional<QColor> headerColor, std::optional<QColor> rowColor, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stickyHeaderTable"));
    auto* col = bareLayout<QVBoxLayout>(this, 0);
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("stickyHeader"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    m_header->setFixedHeight(44);
    m_header->setStyleSheet(QStringLiteral("#stickyHeader{background:%1;}").arg(cssColor(headerColor.value_or(AppColors::secondaryBlue))));
    auto* hl = new QHBoxLayout(m_header);
    hl->setContentsMargins(0, 0, 0, 0);
    header->setParent(m_header);
    hl->addWidget(header);
    auto* shadow = new QGraphicsDropShadowEffect(m_header);
    shadow->setBlurRadius(0);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 60));
    m_header->setGraphicsEffect(shadow);
    col->addWidget(m_header);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* inner = new QWidget;
    inner->setAutoFillBackground(true);
    QPalette pal = inner->palette();
    pal.setColor(QPalette::Window, rowColor.value_or(QColor(Qt::white)));
    inner->setPalette(pal);
    auto* rows = bareLayout<QVBoxLayout>(inner, 0);
    for (int i = 0; i < itemCount; ++i) {
        if (QWidget* w = itemBuilder(i))
            rows->addWidget(w);
    }
    rows->addStretch(1);
    m_scroll->setWidget(inner);
    col->addWidget(m_scroll, 1);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, shadow](int v) {
        m_shadow = v > 0;
        shadow->setBlurRadius(m_shadow ? 6 : 0);
    });
}
