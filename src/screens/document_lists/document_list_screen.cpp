#include "screens/document_lists/document_list_screen.h"
#include "composition/service_locator.h"

#include "generated/app_localizations.h"
#include "platform/layout_mode.h"
#include "screens/document_lists/document_cell_delegate.h"
#include "screens/document_lists/document_list_filter_bar.h"
#include "screens/document_lists/document_list_menus.h"
#include "screens/document_lists/document_list_model.h"
#include "screens/document_lists/document_list_payment_panels.h"
#include "screens/document_lists/document_list_pdf_service.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/horizontal_strip.h"
#include "widgets/common/party_rows.h"
#include "widgets/common/styled_frame.h"
#include "widgets/common/table_pagination_footer.h"
#include "widgets/empty_state_message.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using K = DocumentKind;
using Column = DocumentListModel::Column;

namespace {

int minimumTableWidth(K kind)
{
    // Below these the table scrolls sideways; they leave the actions column in view at 1366 wide.
    if (kind == K::quotation || kind == K::saleOrder || kind == K::purchaseOrder)
        return 900;
    return 800;
}

QString createText(K kind)
{
    switch (kind) {
    case K::saleOrder: return loc("docListNewSaleOrder");
    case K::saleBill: return loc("docListNewSaleBill");
    case K::saleReturn: return loc("docListNewSaleReturn");
    case K::quotation: return loc("docListNewQuotation");
    case K::purchaseOrder: return loc("docListNewPurchaseOrder");
    case K::purchaseBill: return loc("docListNewPurchaseBill");
    case K::purchaseReturn: return loc("docListNewPurchaseReturn");
    }
    return {};
}

struct EmptyTexts {
    DocIcon icon;
    QString title;
    QString subtitle;
};

EmptyTexts emptyTexts(K kind)
{
    switch (kind) {
    case K::saleOrder: return {DocIcon::cart, loc("docListNoSaleOrders"), loc("docListNoSaleOrdersHint")};
    case K::saleBill: return {DocIcon::receipt, loc("docListNoSaleBills"), loc("docListNoSaleBillsHint")};
    case K::saleReturn: return {DocIcon::receipt, loc("docListNoSaleReturns"), loc("docListNoSaleReturnsHint")};
    case K::quotation: return {DocIcon::description, loc("docListNoQuotations"), loc("docListNoQuotationsHint")};
    case K::purchaseOrder: return {DocIcon::cart, loc("docListNoPurchaseOrders"), loc("docListNoPurchaseOrdersHint")};
    case K::purchaseBill: return {DocIcon::receipt, loc("docListNoPurchaseBills"), loc("docListNoPurchaseBillsHint")};
    case K::purchaseReturn: return {DocIcon::receipt, loc("docListNoPurchaseReturns"), loc("docListNoPurchaseReturnsHint")};
    }
    return {};
}

QString failureTitle(K kind)
{
    switch (kind) {
    case K::saleBill: return loc("docListErrorSaleBills");
    case K::saleReturn: return loc("docListErrorSaleReturns");
    case K::purchaseBill: return loc("docListErrorPurchaseBills");
    case K::purchaseReturn: return loc("docListErrorPurchaseReturns");
    default: return {};
    }
}

// What stands where no page has arrived yet.
QWidget* otherStateView(K kind)
{
    switch (kind) {
    case K::saleOrder: return new EmptyStateMessage(docListPixmap(DocIcon::inbox, 64, AppColors::textGrey), loc("noData"), loc("docListNoSaleOrdersData"));
    case K::quotation: return new EmptyStateMessage(docListPixmap(DocIcon::inbox, 64, AppColors::textGrey), loc("noData"), loc("docListNoQuotationsData"));
    case K::purchaseOrder:
        return new EmptyStateMessage(docListPixmap(DocIcon::inbox, 64, AppColors::textGrey), loc("noData"), loc("docListNoPurchaseOrdersData"));
    default: break;
    }
    const char* key = kind == K::saleBill ? "docListLoadingSaleBills"
                      : kind == K::saleReturn ? "docListLoadingSaleReturns"
                      : kind == K::purchaseBill ? "docListLoadingPurchaseBills"
                                                 : "docListLoadingPurchaseReturns";
    auto* l = new QLabel(loc(key));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QToolButton* stripButton(DocIcon icon, const QString& tooltip, const QColor& color)
{
    auto* b = new QToolButton;
    b->setIcon(docListIcon(icon, 18, color));
    b->setIconSize(QSize(18, 18));
    b->setToolTip(tooltip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    // A finger's 48 on a phone.
    const int side = LayoutMode::instance().isPhone() ? 48 : 30;
    b->setFixedSize(side, side);
    return b;
}

QColor iconColor(const DocumentAction& a)
{
    return a.red ? QColor(0xD3, 0x2F, 0x2F) : QColor(0x45, 0x5A, 0x64);
}

} // namespace

QString DocumentListScreen::title(K kind)
{
    switch (kind) {
    case K::saleOrder: return loc("docListSaleOrders");
    case K::saleBill: return loc("docListSaleBills");
    case K::saleReturn: return loc("docListSaleReturns");
    case K::quotation: return loc("docListQuotations");
    case K::purchaseOrder: return loc("docListPurchaseOrders");
    case K::purchaseBill: return loc("docListPurchaseBills");
    case K::purchaseReturn: return loc("docListPurchaseReturns");
    }
    return {};
}

DocumentListScreen::DocumentListScreen(K kind, DocumentListController::PermissionCheck permissions, QWidget* parent)
    : QWidget(parent)
    , m_controller(new DocumentListController(kind, std::move(*getIt().create<DocumentListController::Parts>()), std::move(permissions), this))
    , m_flows(this, m_controller)
    , m_model(new DocumentListModel(kind, this))
{
    setObjectName(QStringLiteral("documentListScreen"));
    DocumentListPdfService::installDefault();
    DocumentListPaymentPanels::installDefault();
    const DocumentListProfile& profile = m_controller->profile();
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 12);
    col->setSpacing(12);

    auto* header = new QHBoxLayout;
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("documentListTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #222B45;"));
    header->addWidget(m_title);
    header->addStretch(1);
    if (kind == K::saleOrder) {
        m_combine = new QPushButton(docListIcon(DocIcon::merge, 18, AppColors::primaryBlue), QString());
        m_combine->setObjectName(QStringLiteral("documentListCombine"));
        auto restyleCombine = [combine = m_combine] {
            combine->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 6px;"
                                                  " padding: 8px 14px; background: white; }")
                                       .arg(AppColors::primaryBlue.name()));
            combine->setIcon(docListIcon(DocIcon::merge, 18, AppColors::primaryBlue));
        };
        restyleCombine();
        connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, m_combine, restyleCombine);
        connect(m_combine, &QPushButton::clicked, this, [this] { m_flows.combineOrders(); });
        header->addWidget(m_combine);
    }
    m_create = new QPushButton(docListIcon(DocIcon::add, 18, Qt::white), QString());
    m_create->setObjectName(QStringLiteral("documentListCreate"));
    auto restyleCreate = [create = m_create] {
        create->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border-radius: 6px; padding: 8px 16px;"
                                             " font-weight: 600; } QPushButton:hover { background: %2; }")
                                  .arg(AppColors::primaryBlue.name(), AppColors::primaryBlue.darker(120).name()));
    };
    restyleCreate();
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, m_create, restyleCreate);
    connect(m_create, &QPushButton::clicked, this, [this] { m_flows.createNew(); });
    header->addWidget(m_create);
    col->addLayout(header);

    m_filterBar = new DocumentListFilterBar(m_controller);
    // In a phone-wide window the filters and the summary cards scroll sideways, so the header
    // with its create button keeps the window's width.
    col->addWidget(new HorizontalStrip(m_filterBar));

    m_content = new QStackedWidget;
    m_content->setObjectName(QStringLiteral("documentListContent"));
    auto* loading = progressPage();
    m_content->addWidget(loading);

    m_failure = new QWidget;
    auto* fc = new QVBoxLayout(m_failure);
    fc->addStretch(1);
    auto* ficon = new QLabel;
    ficon->setPixmap(docListPixmap(DocIcon::error, profile.orderStyle || kind == K::saleReturn || kind == K::purchaseReturn ? 64 : 48,
                                   profile.hasSummary ? AppColors::textGrey : QColor(0xD3, 0x2F, 0x2F)));
    ficon->setAlignment(Qt::AlignCenter);
    fc->addWidget(ficon);
    if (!profile.orderStyle) {
        auto* ft = new QLabel(failureTitle(kind));
        ft->setAlignment(Qt::AlignCenter);
        ft->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600; color: #222B45;"));
        fc->addWidget(ft);
    }
    m_failureText = new QLabel;
    m_failureText->setObjectName(QStringLiteral("documentListFailure"));
    m_failureText->setAlignment(Qt::AlignCenter);
    m_failureText->setWordWrap(true);
    m_failureText->setStyleSheet(profile.orderStyle ? QString() : QStringLiteral("color: #8F9BB3;"));
    fc->addWidget(m_failureText);
    if (profile.orderStyle) {
        auto* retry = new QPushButton(loc("retry"));
        retry->setObjectName(QStringLiteral("documentListRetry"));
        connect(retry, &QPushButton::clicked, m_controller, &DocumentListController::loadData);
        fc->addWidget(retry, 0, Qt::AlignCenter);
    }
    fc->addStretch(1);
    m_content->addWidget(m_failure);

    const EmptyTexts empty = emptyTexts(kind);
    m_content->addWidget(new EmptyStateMessage(docListPixmap(empty.icon, 64, AppColors::textGrey), empty.title, empty.subtitle));

    auto* tablePage = new QWidget;
    auto* tc = bareLayout<QVBoxLayout>(tablePage, 12);
    if (profile.hasSummary) {
        m_summaryRow = new QWidget;
        auto* cards = bareLayout<QHBoxLayout>(m_summaryRow, 12);
        const std::vector<std::pair<QColor, DocIcon>> looks = {
            {QColor(0x38, 0x8E, 0x3C), DocIcon::check}, {QColor(0xD3, 0x2F, 0x2F), DocIcon::error}, {AppColors::primaryBlue, DocIcon::receipt}};
        for (const auto& [color, icon] : looks) {
            auto* card = styledFrame(nullptr, QStringLiteral("documentListCard"),
                                     QStringLiteral("#documentListCard { background: white; border: 1px solid #E3E8F0; border-radius: 10px; }"));
            auto* row = new QHBoxLayout(card);
            row->setContentsMargins(16, 12, 16, 12);
            auto* texts = new QVBoxLayout;
            auto* caption = new QLabel;
            caption->setStyleSheet(QStringLiteral("color: #8F9BB3; font-size: 13px;"));
            auto* amount = new QLabel;
            amount->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: %1;").arg(color.name()));
            texts->addWidget(caption);
            texts->addWidget(amount);
            row->addLayout(texts, 1);
            auto* badge = new QLabel;
            badge->setFixedSize(44, 44);
            badge->setAlignment(Qt::AlignCenter);
            badge->setPixmap(docListPixmap(icon, 24, color));
            QColor tint = color;
            tint.setAlphaF(0.1);
            badge->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,26); border-radius: 22px;").arg(tint.red()).arg(tint.green()).arg(tint.blue()));
            row->addWidget(badge);
            cards->addWidget(card, 1);
            m_cards.emplace_back(caption, amount);
        }
        tc->addWidget(new HorizontalStrip(m_summaryRow));
    }
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("documentListTableBox"));
    if (!profile.orderStyle)
        box->setStyleSheet(QStringLiteral("#documentListTableBox { background: white; border: 1px solid #E3E8F0; border-radius: 8px; }"));
    auto* bc = new QVBoxLayout(box);
    bc->setContentsMargins(profile.orderStyle ? 0 : 1, profile.orderStyle ? 0 : 1, profile.orderStyle ? 0 : 1, 0);
    bc->setSpacing(0);
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("documentListTable"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new DocumentCellDelegate(profile.orderStyle, m_table));
    m_table->verticalHeader()->hide();
    // A row keeps room around its action buttons (a phone's are 48 high).
    m_table->verticalHeader()->setDefaultSectionSize(LayoutMode::instance().isPhone() ? 64 : 52);
    m_table->horizontalHeader()->setFixedHeight(44);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setWordWrap(false);
    m_table->setMouseTracking(true);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->setStyleSheet(QStringLiteral(
        "QTableView { border: none; background: white; }"
        "QTableView::item { border-bottom: 1px solid #EEF1F6; padding-left: 8px; padding-right: 10px; }"
        "QTableView::item:hover { background: #F7F9FC; }"
        "QHeaderView::section { background: #F5F8FF; color: #222B45; font-weight: 600; border: none;"
        " border-bottom: 1px solid #E3E8F0; padding-left: 8px; }"));
    m_table->viewport()->installEventFilter(this);
    bc->addWidget(m_table, 1);
    m_pager = new TablePaginationFooter(TablePaginationFooter::Options{});
    m_pager->setObjectName(QStringLiteral("documentListPager"));
    bc->addWidget(new HorizontalStrip(m_pager));
    tc->addWidget(box, 1);
    m_content->addWidget(tablePage);
    m_content->addWidget(otherStateView(kind));
    col->addWidget(m_content, 1);

    m_clickTimer = new QTimer(this);
    m_clickTimer->setSingleShot(true);
    connect(m_clickTimer, &QTimer::timeout, this, [this] {
        if (const DocumentListRow* r = m_model->rowAt(m_pendingClickRow))
            m_flows.run(QStringLiteral("preview"), *r);
    });
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (Column(index.data(DocumentListModel::ColumnRole).toInt()) == Column::actions)
            return;
        m_pendingClickRow = index.row();
        m_clickTimer->start(QApplication::doubleClickInterval());
    });
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        m_clickTimer->stop();
        if (const DocumentListRow* r = m_model->rowAt(index.row()))
            m_flows.run(QStringLiteral("view_edit"), *r);
    });
    connect(m_table, &QTableView::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = m_table->indexAt(pos);
        const DocumentListRow* r = index.isValid() ? m_model->rowAt(index.row()) : nullptr;
        if (!r)
            return; // a right click beside the rows does nothing
        showMenu(DocumentListMenus::contextMenu(m_controller->kind(), m_controller->permissions(), *r),
                 m_table->viewport()->mapToGlobal(pos), *r);
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &DocumentListScreen::rebuildActionCells);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &DocumentListScreen::rebuildActionCells);
    connect(m_controller, &DocumentListController::changed, this, &DocumentListScreen::render);
    connect(m_controller, &DocumentListController::summaryChanged, this, &DocumentListScreen::renderSummary);

    retranslateUi();
    m_controller->start();
    render();
    renderSummary();
}

DocumentListScreen::~DocumentListScreen() = default;

void DocumentListScreen::retranslateUi()
{
    const K kind = m_controller->kind();
    m_title->setText(title(kind));
    m_create->setText(createText(kind));
    if (m_combine)
        m_combine->setText(loc("docListCombineOrders"));
}

int DocumentListScreen::contentIndex() const
{
    return m_content->currentIndex();
}

QString DocumentListScreen::failureText() const
{
    return m_failureText->text();
}

QStringList DocumentListScreen::summaryTexts() const
{
    QStringList out;
    for (const auto& [caption, amount] : m_cards)
        out << caption->text() << amount->text();
    return out;
}

void DocumentListScreen::render()
{
    const DocumentListView view = m_controller->view();
    const DocumentListPermissions& p = m_controller->permissions();
    m_create->setVisible(p.canCreate);
    if (m_combine)
        m_combine->setVisible(p.canConvertToBill);
    m_filterBar->sync();
    switch (view.phase) {
    case DocumentListView::Phase::loading: m_content->setCurrentIndex(0); return;
    case DocumentListView::Phase::failure:
        m_failureText->setText(m_controller->profile().orderStyle ? loc("docListErrorPrefix") + view.error : view.error);
        m_content->setCurrentIndex(1);
        return;
    case DocumentListView::Phase::initial: m_content->setCurrentIndex(4); return;
    case DocumentListView::Phase::loaded: break;
    }
    const bool empty = view.rows.empty();
    m_model->setRows(view.rows);
    rebuildActionCells();
    if (empty) {
        m_content->setCurrentIndex(2);
        return;
    }
    const int pages = view.pageCount();
    const int page = m_controller->profile().orderStyle ? view.page : m_controller->filters().page;
    TablePaginationFooter::Options o;
    o.currentPage = page;
    o.totalItems = int(view.totalCount);
    o.itemsPerPage = DocumentListController::pageSize;
    o.totalPages = pages;
    o.hasPreviousPage = page > 0;
    o.hasNextPage = page < pages - 1;
    o.onPageChanged = [this](int next) { m_controller->setPage(next); };
    m_pager->setOptions(o);
    m_content->setCurrentIndex(3);
    layoutColumns();
    renderSummary();
}

void DocumentListScreen::renderSummary()
{
    if (m_cards.size() != 3)
        return;
    const auto& s = m_controller->summary();
    auto caption = [&](const char* key, std::optional<qint64> count) {
        const QString word = count && *count == 1 ? loc("docListBillWordOne") : loc("docListBillsWord");
        return loc(key) + QStringLiteral(" (") + (count ? QString::number(*count) + QLatin1Char(' ') + word : QStringLiteral("…"))
               + QLatin1Char(')');
    };
    auto amount = [&](std::optional<double> v) { return v ? DocumentListModel::billsAmount(*v) : QStringLiteral("₹ …"); };
    m_cards[0].first->setText(caption("docListPaidBills", s ? std::optional(s->paidCount) : std::nullopt));
    m_cards[0].second->setText(amount(s ? std::optional(s->paidAmount) : std::nullopt));
    m_cards[1].first->setText(caption("docListUnpaidBills", s ? std::optional(s->unpaidCount) : std::nullopt));
    m_cards[1].second->setText(amount(s ? std::optional(s->unpaidAmount) : std::nullopt));
    m_cards[2].first->setText(caption("docListTotalBills", s ? std::optional(s->totalCount) : std::nullopt));
    m_cards[2].second->setText(amount(s ? std::optional(s->totalAmount) : std::nullopt));
}

void DocumentListScreen::rebuildActionCells()
{
    const int column = m_model->columnOf(Column::actions);
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_table->setIndexWidget(m_model->index(row, column), actionCell(row));
    layoutColumns();
}

QWidget* DocumentListScreen::actionCell(int rowIndex)
{
    const DocumentListRow* r = m_model->rowAt(rowIndex);
    if (!r)
        return nullptr;
    const DocumentListRow row = *r;
    const K kind = m_controller->kind();
    auto* cell = new QWidget;
    cell->setObjectName(QStringLiteral("documentListActions"));
    auto* strip = new QHBoxLayout(cell);
    strip->setContentsMargins(4, 0, 4, 0);
    strip->setSpacing(2);
    for (const DocumentAction& a : DocumentListMenus::strip(kind, m_controller->permissions(), row)) {
        auto* b = stripButton(a.icon, a.label, iconColor(a));
        b->setProperty("actionKey", a.key);
        if (kind == K::quotation && a.key == QStringLiteral("convert")) {
            connect(b, &QToolButton::clicked, this, [this, b, row] {
                showMenu(DocumentListMenus::convertMenu(m_controller->permissions()), b->mapToGlobal(QPoint(0, b->height())), row);
            });
        } else {
            connect(b, &QToolButton::clicked, this, [this, key = a.key, row] { m_flows.run(key, row); });
        }
        strip->addWidget(b);
    }
    auto* more = stripButton(DocIcon::more, loc("docListMoreActions"), QColor(0x45, 0x5A, 0x64));
    more->setProperty("actionKey", QStringLiteral("more"));
    connect(more, &QToolButton::clicked, this, [this, more, row] {
        // Built anew each time it opens, from the rights and the row as they are now.
        showMenu(DocumentListMenus::moreActions(m_controller->kind(), m_controller->permissions(), row),
                 more->mapToGlobal(QPoint(0, more->height())), row);
    });
    strip->addWidget(more);
    strip->addStretch(1);
    return cell;
}

void DocumentListScreen::showMenu(const std::vector<DocumentAction>& actions, const QPoint& globalPos, const DocumentListRow& row)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("documentListMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const DocumentAction& a : actions) {
        if (a.divider) {
            menu->addSeparator();
            continue;
        }
        QAction* act = menu->addAction(docListIcon(a.icon, 16, iconColor(a)), a.label);
        act->setData(a.key);
        if (a.red) {
            QFont f = act->font();
            act->setFont(f);
        }
        connect(act, &QAction::triggered, this, [this, key = a.key, row] { m_flows.run(key, row); });
    }
    if (menu->actions().isEmpty()) {
        menu->deleteLater();
        return;
    }
    menu->setStyleSheet(QStringLiteral("QMenu { background: white; border: 1px solid #E3E8F0; padding: 4px; }"
                                       " QMenu::item { padding: 8px 24px 8px 12px; } QMenu::item:selected { background: #F5F8FF; color: #222B45; }"
                                       " QMenu::separator { height: 1px; background: #E3E8F0; margin: 4px 8px; }"));
    menu->popup(globalPos);
}

void DocumentListScreen::layoutColumns()
{
    const int available = std::max(m_table->viewport()->width(), minimumTableWidth(m_controller->kind()));
    double sum = 0;
    for (int i = 0; i < m_model->columnCount(); ++i)
        sum += m_model->relativeWidth(i);
    // The actions column is never narrower than its buttons (a phone's finger-sized ones need
    // more than its share); the table then scrolls sideways a little further.
    const int actions = m_model->columnOf(Column::actions);
    int actionsNeed = 0;
    for (int row = 0; actions >= 0 && row < m_model->rowCount(); ++row)
        if (QWidget* cell = m_table->indexWidget(m_model->index(row, actions))) {
            cell->ensurePolished();
            actionsNeed = std::max(actionsNeed, cell->minimumSizeHint().width());
        }
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const int share = int(available * m_model->relativeWidth(i) / sum);
        m_table->setColumnWidth(i, i == actions ? std::max(share, actionsNeed) : share);
    }
}

bool DocumentListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        layoutColumns();
    return QWidget::eventFilter(watched, event);
}
