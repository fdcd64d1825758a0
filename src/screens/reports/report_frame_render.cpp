#include "screens/reports/report_frame.h"

#include "screens/reports/report_table_model.h"
#include "utils/app_colors.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/styled_frame.h"
#include "widgets/common/table_pagination_footer.h"
#include "widgets/empty_state_message.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// The report frame showing its holder's state: the message pages, the summary cards, and the
// table with its totals row and pager.

using report_screens::ShownReport;

namespace {

int reportColumnWidth(report_screens::SizeClass size)
{
    switch (size) {
    case report_screens::SizeClass::narrow:
        return 70;
    case report_screens::SizeClass::wide:
        return 180;
    case report_screens::SizeClass::normal:
        break;
    }
    return 115;
}

} // namespace

QString ReportFrame::messageText() const
{
    if (m_stack && m_line && m_stack->currentIndex() == linePage)
        return m_line->text();
    QStringList texts;
    if (m_message) {
        for (const QLabel* l : m_message->findChildren<QLabel*>())
            if (!l->text().isEmpty() && l->pixmap().isNull() && !l->isHidden())
                texts << l->text();
    }
    return texts.join(QLatin1Char('\n'));
}

void ReportFrame::showMessage(const report_screens::StateMessage& message)
{
    using Look = report_screens::StateMessage::Look;
    switch (message.look) {
    case Look::blank:
        m_stack->setCurrentIndex(blankPage);
        return;
    case Look::grey:
    case Look::red:
        m_line->setText(message.title);
        m_line->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;")
                                  .arg(message.look == Look::red ? QStringLiteral("#D32F2F") : AppColors::textGrey.name()));
        m_stack->setCurrentIndex(linePage);
        return;
    case Look::message:
        break;
    }
    m_message->setIcon(message.failureIcon ? AppIcons::pixmap(AppIcons::Icon::errorOutline, 56, QColor(0xD3, 0x2F, 0x2F))
                                           : AppIcons::pixmap(AppIcons::Icon::info, 56, AppColors::textGrey));
    m_message->setTitle(message.title);
    m_message->setSubtitle(message.subtitle);
    m_stack->setCurrentIndex(messagePage);
}

void ReportFrame::renderCards(const reports::ReportDocument& doc)
{
    auto* grid = static_cast<QGridLayout*>(m_cards->layout());
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    std::vector<report_screens::SummaryCard> cards;
    if (m_d.cards && m_d.cardsOf) {
        cards = m_d.cardsOf(doc);
    } else if (m_d.cards) {
        for (std::size_t i = 0; i < doc.summary.size(); ++i) {
            report_screens::SummaryCard card;
            card.title = doc.summary[i].first;
            for (const auto& [english, shown] : m_d.cardTitles)
                if (english == card.title)
                    card.title = shown;
            const QVariant& value = doc.summary[i].second;
            const bool numeric = value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float;
            card.figure = i < m_d.cardKinds.size() ? ReportTableModel::cellText(value, m_d.cardKinds[i])
                          : numeric                 ? ReportTableModel::cellText(value, reports::ColumnKind::amount)
                                                    : value.toString();
            cards.push_back(std::move(card));
        }
    }
    if (cards.empty()) {
        m_cards->hide();
        return;
    }
    // At most four cards a line (two in a phone window), each as wide as its neighbours, so no
    // title is cut.
    const int perLine = std::min<int>(m_phoneRows ? 2 : 4, int(cards.size()));
    for (std::size_t i = 0; i < cards.size(); ++i) {
        auto* card = styledFrame(m_cards, QStringLiteral("reportCard"),
                                 QStringLiteral("QFrame#reportCard { background: #F5F8FF; border: 1px solid #D6E0F5; border-radius: 6px; }"));
        auto* lines = new QVBoxLayout(card);
        lines->setContentsMargins(14, 8, 14, 8);
        lines->setSpacing(2);
        auto* title = new QLabel(cards[i].title, card);
        title->setObjectName(QStringLiteral("reportCardTitle"));
        title->setWordWrap(m_phoneRows != nullptr);
        title->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textGrey.name()));
        auto* figure = new QLabel(cards[i].figure, card);
        figure->setObjectName(QStringLiteral("reportCardValue"));
        QFont bold = figure->font();
        bold.setBold(true);
        figure->setFont(bold);
        if (cards[i].colour)
            figure->setStyleSheet(QStringLiteral("color: %1;").arg(cards[i].colour->name()));
        lines->addWidget(title);
        lines->addWidget(figure);
        grid->addWidget(card, int(i) / perLine, int(i) % perLine);
    }
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, c < perLine ? 1 : 0);
    m_cards->show();
}

void ReportFrame::render()
{
    if (!m_source || !m_stack)
        return;
    const report_screens::ReportMessages& says = m_d.messages;
    const ShownReport shown = m_source->shown();
    if ((m_d.filters & (report_screens::partyFilter | report_screens::itemFilter)) && m_filter.pickedId.isEmpty()) {
        m_cards->hide();
        showMessage(says.pick);
        return;
    }
    switch (shown.status) {
    case ShownReport::Status::idle:
        m_cards->hide();
        showMessage(says.initial.value_or(says.empty));
        return;
    case ShownReport::Status::loading:
        m_stack->setCurrentIndex(loadingPage);
        return;
    case ShownReport::Status::failed: {
        report_screens::StateMessage failure = says.failure;
        if (failure.title.isEmpty())
            failure.title = says.failurePrefix + shown.message;
        else
            failure.subtitle = shown.message;
        m_cards->hide();
        showMessage(failure);
        return;
    }
    case ShownReport::Status::loaded:
        break;
    }
    const reports::ReportDocument empty;
    const reports::ReportDocument& doc = shown.document ? *shown.document : empty;

    // The summary as cards above the table.
    renderCards(doc);

    int tab = 0;
    if (m_tabs) {
        const QSignalBlocker block(m_tabs);
        const int current = std::max(0, m_tabs->currentIndex());
        while (m_tabs->count() > 0)
            m_tabs->removeTab(0);
        for (const reports::ReportTable& t : doc.tables)
            m_tabs->addTab(t.caption);
        // Tabs added while the page is hidden do not ask the layout again: the row keeps the
        // height of a bar without tabs (none) unless it is given its own.
        m_tabs->setFixedHeight(doc.tables.empty() ? 0 : m_tabs->sizeHint().height());
        tab = std::min(current, int(doc.tables.size()) - 1);
        tab = std::max(tab, 0);
        m_tabs->setCurrentIndex(tab);
    }
    const bool tabbed = m_tabs && !doc.tables.empty();
    const bool hasRows = tabbed || (!doc.tables.empty() && !doc.tables.front().rows.empty());
    if (!hasRows) {
        report_screens::StateMessage nothing = says.empty;
        if (!says.searchEmpty.isEmpty() && !m_filter.search.trimmed().isEmpty())
            nothing.title = says.searchEmpty.arg(m_filter.search.trimmed());
        showMessage(nothing);
        return;
    }
    static const reports::ReportTable noTable;
    const reports::ReportTable& table = doc.tables.empty() ? noTable : doc.tables[size_t(tab)];
    // The model reads the shown document in place: a year of rows is not copied.
    m_model->setTable(shown.document, tab, m_d.columns);
    m_totalsModel->setTable(shown.document, tab, m_d.columns, true);
    // A tab without rows says so in place of the grid, and has no totals row.
    const bool tabEmpty = tabbed && table.rows.empty() && size_t(tab) < m_d.tabEmptyTexts.size();
    if (m_tabEmpty) {
        m_tabEmpty->setText(tabEmpty ? m_d.tabEmptyTexts[size_t(tab)] : QString());
        m_tabEmpty->setVisible(tabEmpty);
    }
    const bool totalsShown = !tabEmpty && (!m_d.cards || m_d.totalsWithCards) && !table.totals.empty();
    if (m_phoneRows) {
        m_phoneRows->setVisible(!tabEmpty);
        m_phoneTotals->setVisible(totalsShown);
        m_phoneTotals->updateGeometry();
    } else {
        m_table->setVisible(!tabEmpty);
        m_totals->setVisible(totalsShown);
    }
    bool sortable = false;
    for (int c = 0; c < m_model->columnCount(); ++c)
        sortable = sortable || m_model->columns()[size_t(c)].sortable;
    // The sort arrow is part of a heading's width.
    m_table->horizontalHeader()->setSortIndicatorShown(sortable && shown.pageSize == 0);
    m_table->horizontalHeader()->setSectionsClickable(sortable && shown.pageSize == 0);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // A column is never narrower than its heading (a heading may run to two lines).
        const int width = std::max(reportColumnWidth(m_model->columns()[size_t(c)].size), m_table->horizontalHeader()->sectionSizeHint(c));
        m_table->setColumnWidth(c, width);
        m_totals->setColumnWidth(c, width);
    }
    m_table->horizontalHeader()->setStretchLastSection(true);

    // The pager of the tab shown where each tab pages on its own, else of the report.
    std::int64_t count = shown.totalCount;
    int current = shown.page;
    if (size_t(tab) < shown.tablePages.size()) {
        count = shown.tablePages[size_t(tab)].totalCount;
        current = shown.tablePages[size_t(tab)].page;
    }
    const int pageSize = shown.pageSize > 0 ? shown.pageSize : std::max<int>(1, int(count));
    const int pages = shown.pageSize > 0 ? int((count + pageSize - 1) / pageSize) : 1;
    m_footer->setOptions({current, int(count), pageSize, current > 0, current + 1 < pages, pages, [this](int page) { goToPage(page); }});
    m_footer->setVisible(shown.pageSize > 0);
    // A first screenful shorter than the table asks for the next rows at once.
    QAbstractItemView* rows = m_phoneRows ? static_cast<QAbstractItemView*>(m_phoneRows) : m_table;
    if (shown.hasMore && rows->verticalScrollBar()->maximum() == 0)
        QTimer::singleShot(0, this, [self = QPointer<ReportFrame>(this)] {
            if (self && self->m_source && self->m_source->shown().hasMore)
                self->m_source->loadMore();
        });
    m_stack->setCurrentIndex(tablePage);
}
