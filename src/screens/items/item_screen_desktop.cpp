/*
 * Drives a paged item table over the cubits in m_h, while the screen itself keeps the page, the
 * filter and the warehouse choice. A user action stores its choice here and, where new data is
 * needed, asks the item cubit for it; the cubit's changed signal leads to render, which picks one
 * of four stacked pages and hands loaded rows to renderTable. That cuts out ten rows and rebuilds
 * cells, column widths and pager. The panels run as coroutines that may outlast the screen, so a
 * QPointer is tested before members are touched after a wait.
 */
#include "screens/items/item_screen_desktop.h"

#include "platform/layout_mode.h"
#include "screens/items/mobile/item_form_mobile.h"

#include "screens/items/bulk_item_editor.h"
#include "screens/items/item_import_wizard.h"
#include <QMenu>

#include "cubit/category/category_cubit.h"
#include "cubit/item/item_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "generated/app_localizations.h"
#include "screens/items/item_form_desktop.h"
#include "screens/printer_settings/barcode_generator_screen.h"
#include "screens/items/item_table_rows.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/desktop_search_field.h"
#include "widgets/common/horizontal_strip.h"
#include "widgets/common/narrow_layout_switch.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/common/table_pagination_footer.h"
#include "widgets/empty_state_message.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kPage = 10;

// The header's buttons: 40 px high on a desktop; on a phone a finger's 48, with less room
// around the text, so the row of them fits a 360 px phone.
QPushButton* primaryButton(const QString& text, const QIcon& icon, QWidget* parent)
{
    const bool phone = LayoutMode::instance().isPhone();
    QPushButton* b = invFilledButton(text, parent, AppColors::primaryBlue.name(), phone ? 48 : 40, icon);
    if (phone)
        b->setStyleSheet(b->styleSheet() + QStringLiteral(" QPushButton { padding: 0 10px; }"));
    return b;
}
} // namespace

ItemScreenDesktop::ItemScreenDesktop(ItemHolders holders, QWidget* parent)
    : QWidget(parent)
    , m_h(std::move(holders))
{
    setObjectName(QStringLiteral("itemScreenDesktop"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(8, 8, 8, 8);
    // The header is one row on a desktop; in a phone-wide window the search and the warehouse
    // take a row each and the buttons the row under them, so the add button stays in sight.
    auto* header = new QBoxLayout(QBoxLayout::LeftToRight);
    auto* lead = new QBoxLayout(QBoxLayout::LeftToRight);
    lead->setSpacing(16);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(0);
    auto* filterBox = new QWidget(this);
    // On a phone the filter button inside the search field is a finger's size.
    const bool phone = LayoutMode::instance().isPhone();
    filterBox->setFixedSize(phone ? 48 : 34, phone ? 48 : 30);
    m_filterButton = invIconButton(InvIcon::filter, AppColors::primaryBlue, loc("itemsFilterItems"), filterBox);
    m_filterButton->setObjectName(QStringLiteral("itemFilterButton"));
    m_filterButton->move(0, 0);
    m_filterBadge = new QLabel(filterBox);
    m_filterBadge->setObjectName(QStringLiteral("itemFilterBadge"));
    m_filterBadge->setPixmap(AppIcons::pixmap(AppIcons::Icon::checkCircle, 14, AppColors::primaryBlue));
    // The box has no layout, so its children are placed by hand. The 14 px badge starts at 34 of
    // 48 px on a phone and at 20 of 34 px on a desktop, which puts its right edge on the box's
    // either way.
    m_filterBadge->move(phone ? 34 : 20, 0);
    connect(m_filterButton, &QToolButton::clicked, this, [this] { openFilter(); });
    // Both callbacks reset the page before they change the query, so a render set off by the
    // change cuts the first page. Otherwise a search with 12 hits made from page index 4 would be
    // pulled back just to index 1 and show hits 11 and 12.
    m_search = new DesktopSearchField(loc("itemsSearchItemHint"), [this](const QString& t) {
        m_page = 0;
        m_h.items->setSearchQuery(t);
    }, [this] {
        m_search->setText(QString());
        m_page = 0;
        m_h.items->setSearchQuery(QString());
    }, filterBox, 8, this);
    m_search->setObjectName(QStringLiteral("itemSearch"));
    m_search->setFixedWidth(320);
    lead->addWidget(m_search);
    m_warehousePick = new IdPickList(QString(), loc("selectWarehouse"), [this](std::optional<QString> id) { setWarehouseChoice(id.value_or(QStringLiteral("all"))); },
                                     true, {}, this);
    m_warehousePick->setObjectName(QStringLiteral("itemWarehouseChoice"));
    m_warehousePick->setFixedWidth(220);
    lead->addWidget(m_warehousePick);
    header->addLayout(lead);
    header->addStretch(1);
    buttons->addStretch(1);
    // The rights are read once, while the header is built, and decide whether a button exists; the
    // handlers ask again through itemsEnsureRight at the click.
    if (itemsHasRight(QStringLiteral("generate_bulk_barcode"))) {
        auto* barcode = primaryButton(loc("items2GenerateBarcode"), invIcon(InvIcon::code, Qt::white, 18), this);
        barcode->setObjectName(QStringLiteral("generateBarcodeButton"));
        connect(barcode, &QPushButton::clicked, this, [this] { openBarcodeGenerator(); });
        buttons->addWidget(barcode);
        buttons->addSpacing(phone ? 8 : 16);
    }
    if (itemsHasRight(QStringLiteral("add_item"))) {
        auto* add = primaryButton(loc("itemsAddItem"), invIcon(InvIcon::plus, Qt::white, 18), this);
        add->setObjectName(QStringLiteral("addItemButton"));
        connect(add, &QPushButton::clicked, this, [this] { openAddItem(); });
        buttons->addWidget(add);
        // More ways to create items; they create items too, so they need the same right.
        buttons->addSpacing(8);
        auto* more = new QToolButton(this);
        more->setObjectName(QStringLiteral("itemsMoreButton"));
        more->setIcon(invIcon(InvIcon::dots, Qt::white, 18));
        more->setToolTip(loc("itemImportMoreActions"));
        more->setFixedSize(40, 40);
        more->setPopupMode(QToolButton::InstantPopup);
        more->setStyleSheet(QStringLiteral("QToolButton { background: ") + AppColors::primaryBlue.name() + QStringLiteral("; border-radius: 8px; } QToolButton::menu-indicator { image: none; }"));
        auto* menu = new QMenu(more);
        QAction* fromCsv = menu->addAction(invIcon(InvIcon::download, AppColors::primaryBlue, 18), loc("itemImportUploadFromCsv"));
        fromCsv->setObjectName(QStringLiteral("importCsvAction"));
        connect(fromCsv, &QAction::triggered, this, [this] { openImportWizard(); });
        QAction* bulk = menu->addAction(invIcon(InvIcon::layers, AppColors::primaryBlue, 18), loc("bulkEdTitle"));
        bulk->setObjectName(QStringLiteral("bulkEditorAction"));
        connect(bulk, &QAction::triggered, this, [this] { openBulkEditor(); });
        more->setMenu(menu);
        buttons->addWidget(more);
    }
    header->addLayout(buttons);
    new NarrowLayoutSwitch(this, [this, header, lead](bool narrow) {
        header->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        header->setSpacing(narrow ? 8 : -1);
        lead->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        lead->setSpacing(narrow ? 8 : 16);
        for (auto [field, width] : {std::pair<QWidget*, int>{m_search, 320}, std::pair<QWidget*, int>{m_warehousePick, 220}}) {
            // setFixedWidth pins the minimum and the maximum alike, so both must be released
            // before a field can stretch over a narrow row.
            if (narrow) {
                field->setMinimumWidth(0);
                field->setMaximumWidth(QWIDGETSIZE_MAX);
            } else {
                field->setFixedWidth(width);
            }
        }
    });
    col->addLayout(header);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: #E3E8F0;"));
    col->addWidget(rule);

    // render selects these pages by number, in the order they are added: 0 progress, 1 error, 2
    // empty list, 3 table. A page inserted in between shifts the numbers used there.
    m_content = new QStackedWidget(this);
    m_content->addWidget(progressPage(m_content));
    m_error = new QLabel(loc("itemsFailedToLoadItems"), m_content);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    m_content->addWidget(m_error);
    m_content->addWidget(invEmptyPage(InvIcon::layers, loc("itemsNoItemsFound"), loc("itemsAddItemsHint"), m_content));
    auto* tableBox = new QWidget(m_content);
    auto* tcol = new QVBoxLayout(tableBox);
    tcol->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(0, ItemTableDataSource::ColumnCount, tableBox);
    m_table->setObjectName(QStringLiteral("itemsTable"));
    m_table->setHorizontalHeaderLabels(ItemTableDataSource::headers());
    invStyleTable(m_table, 44);
    m_table->setStyleSheet(QStringLiteral("QTableWidget { border: none; } QTableWidget::item { border-bottom: 1px solid #EDF1F7; }"));
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tcol->addWidget(m_table, 1);
    m_pager = new TablePaginationFooter({}, tableBox);
    m_pager->setObjectName(QStringLiteral("itemsPager"));
    // The page numbers scroll sideways in a phone-wide window instead of widening the screen.
    tcol->addWidget(new HorizontalStrip(m_pager, tableBox));
    m_content->addWidget(tableBox);
    col->addWidget(m_content, 1);

    connect(m_h.items.get(), &CubitBase::changed, this, [this] { render(); });
    connect(m_h.warehouses.get(), &CubitBase::changed, this, [this] { renderWarehouses(); });
    QPointer<ItemScreenDesktop> self(this);
    // The search field starts empty, so any query the cubit still holds is cleared to match it.
    // The call waits for the next event loop turn, after the constructor has finished, and is
    // dropped if the screen is destroyed before.
    QTimer::singleShot(0, this, [this] { m_h.items->setSearchQuery(QString()); });
    renderWarehouses();
    render();
}

// Decides whether the badge shows: a category, or a sort other than updatedAt descending, counts
// as a filter. Sorting by updatedAt ascending lights the badge; a search text or a warehouse does
// not.
bool ItemScreenDesktop::hasItemFilter() const
{
    return m_filter.categoryId || m_filter.sortBy != ItemSortColumn::updatedAt || m_filter.sortDirection != ItemSortDirection::descending;
}

// Stores the result and resets the page before calling the cubit, since its signal may lead
// straight into render, which reads both. The closing render updates the badge even if the cubit
// reports no change.
void ItemScreenDesktop::applyFilter(const ItemFilterResult& result)
{
    m_filter = result;
    m_page = 0;
    m_h.items->applyFilters(result.sortDirection == ItemSortDirection::ascending, result.categoryId.value_or(QString()), result.sortBy);
    render();
}

// Asks for the categories without waiting for them, then opens the modal with the current filter
// as its starting point. A modal that returns no result leaves the filter as it was.
QCoro::Task<void> ItemScreenDesktop::openFilter()
{
    QPointer<ItemScreenDesktop> self(this);
    m_h.categories->fetchCategories();
    const auto result = co_await ItemFilterModal::show(this, m_filter, m_h.categories);
    if (self && result)
        applyFilter(*result);
}

// Both layouts end in one flag, saved, so the reload below is written once. It repeats the current
// search, category and sort, and just the page goes back to the first.
QCoro::Task<void> ItemScreenDesktop::openAddItem()
{
    if (!itemsEnsureRight(QStringLiteral("add_item")))
        co_return;
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemScreenDesktop _buildHeader addItem"));
    QPointer<ItemScreenDesktop> self(this);
    auto holders = m_h;
    // The builder and the task are named: g++ 12 destroys a lambda (and its captured holders)
    // twice when it is a temporary of the awaited expression.
    bool saved = false;
    if (LayoutMode::instance().isPhone()) {
        // The phone layout's item form is a page of its own.
        auto opening = ItemFormMobile::open(this, holders);
        saved = co_await opening;
    } else {
        std::function<QWidget*()> builder = [holders] { return new ItemFormDesktop(holders); };
        QCoro::Task<QVariant> shown = showRightSideModal(std::move(builder), this, 0.82);
        const QVariant r = co_await std::move(shown);
        saved = r.toBool();
    }
    if (self && saved) {
        m_page = 0;
        m_h.items->loadInitialItems(m_h.items->searchQuery(), m_h.items->categoryFilter(), m_filter.sortBy,
                                    m_filter.sortDirection == ItemSortDirection::ascending);
    }
}

QCoro::Task<void> ItemScreenDesktop::openImportWizard()
{
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemScreenDesktop _buildHeader importFromCsv"));
    auto opening = openAddingPanel([] { return new ItemImportWizard(); });
    co_await std::move(opening);
}

QCoro::Task<void> ItemScreenDesktop::openBulkEditor()
{
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemScreenDesktop _buildHeader bulkUploadEditor"));
    auto opening = openAddingPanel([] { return new BulkItemEditor(); });
    co_await std::move(opening);
}

// Shared path of the CSV wizard and the bulk editor. The right is checked before the builder runs,
// so without it the panel's widget is not even made; a panel result that does not read as true
// reloads nothing.
QCoro::Task<void> ItemScreenDesktop::openAddingPanel(std::function<QWidget*()> builder)
{
    if (!itemsEnsureRight(QStringLiteral("add_item")))
        co_return;
    QPointer<ItemScreenDesktop> self(this);
    QCoro::Task<QVariant> shown = showRightSideModal(std::move(builder), this, 1.0);
    const QVariant r = co_await std::move(shown);
    // The items are stored by the time the panel closes (the send to the server follows).
    if (self && r.toBool()) {
        m_page = 0;
        m_h.items->loadInitialItems(m_h.items->searchQuery(), m_h.items->categoryFilter(), m_filter.sortBy,
                                    m_filter.sortDirection == ItemSortDirection::ascending);
    }
}

QCoro::Task<void> ItemScreenDesktop::openBarcodeGenerator()
{
    if (!itemsEnsureRight(QStringLiteral("generate_bulk_barcode")))
        co_return;
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemScreenDesktop _buildHeader generateBarcode"));
    std::function<QWidget*()> builder = [] { return new BarcodeGeneratorScreen(); };
    QCoro::Task<QVariant> shown = showRightSideModal(std::move(builder), this, 0.82);
    co_await std::move(shown);
}

// The item list is not queried again and the page stays; render rebuilds the cells, so that new
// stock cells watch the chosen warehouse. An empty id means all.
void ItemScreenDesktop::setWarehouseChoice(const QString& id)
{
    m_warehouse = id.isEmpty() ? QStringLiteral("all") : id;
    render();
}

// Pages count from 0. Page 3 needs 3 * 10 + 10 = 40 rows, so with 20 loaded and more to come the
// cubit is asked to load up to 40. The closing render does not wait for them: until they arrive,
// renderTable clamps the slice to the rows at hand.
void ItemScreenDesktop::goToPage(int page)
{
    m_page = std::max(0, page);
    const int need = m_page * kPage + kPage;
    const auto* loaded = std::get_if<PaginatedItemsLoaded>(&m_h.items->state());
    if (loaded && int(loaded->rows.size()) < need && m_h.items->hasMoreItems())
        m_h.items->loadItemsUpToIndex(need);
    render();
}

// In the initial state this starts the fetch and lists just the entry for all warehouses; the
// changed signal brings it back here once they are loaded. A warehouse without a name is listed by
// its id.
void ItemScreenDesktop::renderWarehouses()
{
    const auto& st = m_h.warehouses->state();
    std::vector<IdPickList::Entry> entries{{QStringLiteral("all"), loc("allWarehouses")}};
    if (std::holds_alternative<WarehouseInitial>(st))
        m_h.warehouses->getWarehouses();
    else if (const auto* loaded = std::get_if<WarehouseLoaded>(&st))
        for (const auto& w : loaded->warehouses)
            entries.push_back({w.id, w.name.isEmpty() ? w.id : w.name});
    m_warehousePick->setEntries(entries, m_warehouse);
}

// itemListView reports loading and failed just for lists without rows, so a reload or an error
// does not blank rows that are already on screen.
void ItemScreenDesktop::render()
{
    m_filterBadge->setVisible(hasItemFilter());
    const auto& st = m_h.items->state();
    const ItemListView view = itemListView(st);
    if (view.kind == ItemListView::loading)
        return m_content->setCurrentIndex(0);
    if (view.kind == ItemListView::failed)
        return m_content->setCurrentIndex(1);
    if (view.kind == ItemListView::notAList) {
        m_content->setCurrentIndex(0);
        if (std::holds_alternative<ItemInitial>(st)) {
            // Put off to the next event loop turn because render may be running inside the cubit's
            // changed signal, and a load started here could change the state in the middle of it.
            QTimer::singleShot(0, this, [this] { m_h.items->loadInitialItems(); });
        } else if (std::holds_alternative<ItemSaved>(st) || std::holds_alternative<ItemSaveError>(st)) {
            // Read now and captured, as the state may be another one when the timer fires. A save
            // returns to the first page; a failed save keeps the page.
            const bool toFirst = std::holds_alternative<ItemSaved>(st);
            QTimer::singleShot(0, this, [this, toFirst] {
                if (toFirst)
                    m_page = 0;
                m_h.items->loadInitialItems(m_h.items->searchQuery(), m_h.items->categoryFilter(), m_filter.sortBy,
                                            m_filter.sortDirection == ItemSortDirection::ascending);
            });
        }
        return;
    }
    if (view.rows->empty())
        return m_content->setCurrentIndex(2);
    m_content->setCurrentIndex(3);
    renderTable(*view.rows, view.total);
}

// rows holds what has been loaded so far, while total is the cubit's count and may be larger. The
// page count therefore comes from total and the slice from rows.
void ItemScreenDesktop::renderTable(const std::vector<ItemWithRelational>& rows, int total)
{
    // Rounds up: 41 items give (41 + 9) / 10 = 5 pages, 40 give 4.
    const int pages = (total + kPage - 1) / kPage;
    // When the total shrinks, as after a delete, the page may no longer exist. With 21 items and
    // page index 2, deleting one leaves 20 items and 2 pages, so the index steps back to 1. The
    // comparison must come before m_lastTotal is overwritten.
    if (m_lastTotal >= 1 && total < m_lastTotal && m_page >= pages && pages > 0)
        m_page = pages - 1;
    m_lastTotal = total;
    // Both ends are clamped to the loaded rows: with 23 loaded, page index 2 draws rows 20 to 22,
    // and index 3 gives start = end = 23, an empty table instead of a read past the end.
    const int start = std::clamp(m_page * kPage, 0, int(rows.size()));
    const int end = std::clamp(start + kPage, 0, int(rows.size()));
    const std::optional<QString> warehouse = m_warehouse == QStringLiteral("all") ? std::nullopt : std::optional<QString>(m_warehouse);

    m_table->clearContents();
    m_table->setRowCount(end - start);
    const QFontMetrics fm(font());
    auto measure = [&](const QString& t) { return fm.horizontalAdvance(t) + 32; };
    const QStringList heads = ItemTableDataSource::headers();
    // Natural widths of the seven data columns: the largest of a minimum, the heading and the
    // texts on this page. Stock, index 3, is not measured from the rows, as its value arrives
    // later through ItemStockCell.
    std::vector<int> w(7);
    const int mins[7] = {120, 80, 80, 100, 80, 100, 100};
    for (int c = 0; c < 7; ++c)
        w[size_t(c)] = std::max(mins[c], measure(heads[c]));
    for (int i = start; i < end; ++i) {
        const auto& r = rows[size_t(i)];
        w[0] = std::max(w[0], std::min(300, measure(r.item.name)));
        w[1] = std::max(w[1], measure(r.category ? r.category->name : QStringLiteral("-")));
        // The unit is drawn as a tag with 8 px of padding left and right, hence 16. The
        // conversion's tag gets a flat 126 px, as its text is not looked up here.
        if (r.unit)
            w[2] = std::max(w[2], measure(r.unit->name) + 16 + (r.item.unitConversationId ? 126 : 0));
        w[4] = std::max(w[4], measure(r.item.minStock ? realText(*r.item.minStock) : QStringLiteral("-")));
        w[5] = std::max(w[5], measure(Utils::formatAmount(r.item.purchasePrice.value_or(0))));
        w[6] = std::max(w[6], measure(Utils::formatAmount(r.item.sellingPrice)));
        ItemTableDataSource::placeCells(m_table, i - start, ItemTableDataSource::buildCellsForItem(this, m_h, r, warehouse));
        m_table->setRowHeight(i - start, LayoutMode::instance().isPhone() ? 72 : 60);
    }
    const int natural = w[0] + w[1] + w[2] + w[3] + w[4] + w[5] + w[6] + 180 + 14;
    const int available = m_table->viewport()->width() > 0 ? m_table->viewport()->width() : width();
    // Spare width is shared by weight, and the weights below add up to 7.5. With 1050 px available
    // and 900 natural, extra is 20, so the name column gains 40 px and stock 10. With too little
    // room extra is 0 and the table can scroll sideways.
    const double extra = available > natural ? (available - natural) / 7.5 : 0.0;
    const double weights[7] = {2.0, 1.5, 1.0, 0.5, 0.5, 1.0, 1.0};
    for (int c = 0; c < 7; ++c)
        m_table->setColumnWidth(c, int(w[size_t(c)] + weights[c] * extra));
    // The row's four action buttons, each a finger's size on a phone.
    m_table->setColumnWidth(7, LayoutMode::instance().isPhone() ? 4 * 48 + 3 * 2 + 16 : 180);
    m_pager->setOptions({m_page, total, kPage, m_page > 0, m_page < pages - 1, pages, [this](int p) { goToPage(p); }});
}
