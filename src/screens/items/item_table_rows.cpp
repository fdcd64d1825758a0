/*
 * Builds the widgets of an item row and carries out what its buttons ask for: details, edit, stock
 * adjustment and delete. buildCellsForItem returns eight cells in the order of headers, placeCells
 * puts them into the table, and the stock cell keeps itself current through a watch on the item
 * cubit. The buttons hold copies of the item data and the holders, plus a QPointer to the calling
 * widget, since a click can come long after the row was built. itemListView turns the cubit's
 * state into what a screen can draw.
 */
#include "screens/items/item_table_rows.h"

#include "platform/layout_mode.h"
#include "screens/items/mobile/item_detail_screen_mobile.h"
#include "screens/items/mobile/item_form_mobile.h"

#include "cubit/item/item_cubit.h"
#include "cubit/stock_transaction/stock_transaction_cubit.h"
#include "cubit/unit_conversation/unit_conversation_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "generated/app_localizations.h"
#include "screens/inventory/adjustment/adjust_stock_desktop.h"
#include "screens/items/item_detail_screen_desktop.h"
#include "screens/items/item_form_desktop.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/right_side_modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

struct ItemStockWatch {
    db::WatchSubscription subscription;
};

// Shows 0 at once and then follows the stock the cubit reports, so an item with a minimum of 5 is
// red until the first report says otherwise. If the watch cannot be set up, the error is logged
// and the cell stays at 0.
ItemStockCell::ItemStockCell(const QString& itemId, std::optional<QString> warehouseId, std::optional<double> minStock, QWidget* parent)
    : QWidget(parent)
    , m_min(minStock)
    , m_watch(std::make_unique<ItemStockWatch>())
{
    setObjectName(QStringLiteral("itemStockCell"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("itemStockValue"));
    row->addWidget(m_label);
    show(0);
    try {
        // A redraw replaces the cells, so a report could come in for one that is gone; the
        // callback goes through a QPointer for that reason.
        QPointer<ItemStockCell> self(this);
        m_watch->subscription = getIt().get<ItemCubit>()->watchItemStock(
            itemId, warehouseId, [self](double total) {
                if (self)
                    self->show(total);
            });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] stock cell error:") + QString::fromUtf8(e.what()));
    }
}

// Defined here, where ItemStockWatch is a complete type, because unique_ptr needs the full type to
// delete it.
ItemStockCell::~ItemStockCell() = default;

// Low means strictly under the minimum: with a minimum of 5, a stock of 4 is red and 5 is not.
// Without a minimum the value is not marked, and the style is cleared again when the stock
// recovers.
void ItemStockCell::show(double value)
{
    m_value = value;
    m_label->setText(realText(value));
    const bool low = m_min && *m_min > value;
    m_label->setStyleSheet(low ? QStringLiteral("color: #D32F2F; font-weight: 600;") : QString());
}

// The order is a contract: buildCellsForItem returns its cells in it and
// ItemScreenDesktop::renderTable indexes its widths by it, so a new column has to be added in all
// three places.
QStringList ItemTableDataSource::headers()
{
    return {loc("name"), loc("category"), loc("itemsUnits"), loc("itemsStockColumn"), loc("minStock"), loc("purchasePrice"),
            loc("sellingPrice"), loc("actions")};
}

QWidget* ItemTableDataSource::unitTag(const QString& text, const QColor& color)
{
    auto* l = new QLabel(text);
    l->setObjectName(QStringLiteral("unitTag"));
    l->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    QColor fill = color;
    fill.setAlphaF(0.10);
    l->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 6px; padding: 2px 8px; font-weight: 500; }")
                         .arg(fill.name(QColor::HexArgb), color.name()));
    return l;
}

namespace {

QLabel* plain(const QString& text)
{
    auto* l = new QLabel(text);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

} // namespace

// The holder gives the cell its side margins and, through its layout, becomes the cell's parent.
// The table in turn owns the holder, so removing it deletes both.
void ItemTableDataSource::placeCells(QTableWidget* table, int tableRow, const std::vector<QWidget*>& cells)
{
    for (int c = 0; c < int(cells.size()); ++c) {
        auto* holder = new QWidget;
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(6, 0, 6, 0);
        h->addWidget(cells[size_t(c)]);
        table->setCellWidget(tableRow, c, holder);
    }
}

// Returns widgets without a parent, so the caller must hand them on, as placeCells does. An item
// that is not a product still gets eight cells, with a dash for stock and minimum stock, so the
// columns do not shift.
std::vector<QWidget*> ItemTableDataSource::buildCellsForItem(QWidget* context, const ItemHolders& holders, const ItemWithRelational& row,
                                                             const std::optional<QString>& warehouseId, bool conflictBadge)
{
    const ItemModel& item = row.item;
    // A missing type counts as 1, a product. Type 2 gets neither a live stock cell nor the adjust
    // button.
    const bool product = item.itemType.value_or(1) != 2;
    std::vector<QWidget*> cells;

    auto* name = new QWidget;
    auto* ncol = bareLayout<QVBoxLayout>(name, 1);
    auto* nrow = new QHBoxLayout();
    auto* title = plain(item.name);
    title->setObjectName(QStringLiteral("itemRowName"));
    title->setToolTip(item.name);
    title->setMinimumWidth(40);
    // Ignored keeps a long name from forcing its width on the column; the text is cut off instead,
    // and the tooltip has it in full.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nrow->addWidget(title, 1);
    if (conflictBadge && item.hasConflict) {
        auto* badge = new QLabel(QStringLiteral("Conflict"));
        badge->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 11px; font-weight: bold; border: 1px solid #D32F2F;"
                                            " background: rgba(211,47,47,0.12); border-radius: 9px; padding: 2px 8px;"));
        nrow->addWidget(badge);
    }
    ncol->addLayout(nrow);
    if (item.description && !item.description->isEmpty()) {
        auto* d = plain(*item.description);
        d->setStyleSheet(QStringLiteral("color: #8F9BB3; font-size: 11px;"));
        d->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        ncol->addWidget(d);
    }
    cells.push_back(name);
    cells.push_back(plain(row.category ? row.category->name : QStringLiteral("-")));

    auto* units = new QWidget;
    auto* urow = bareLayout<QHBoxLayout>(units, 6);
    std::optional<UnitConversationWithUnit> conversion;
    if (!row.unit) {
        urow->addWidget(plain(QStringLiteral("-")));
    } else {
        urow->addWidget(unitTag(row.unit->name, AppColors::primaryBlue));
        // The lookup may throw or find nothing; the row then shows the base unit alone, and edit
        // is started without a conversion.
        if (item.unitConversationId && !item.unitConversationId->isEmpty()) {
            try {
                conversion = holders.conversions->storedConversation(*item.unitConversationId);
            } catch (const std::exception&) {
            }
            if (conversion)
                urow->addWidget(unitTag(conversion->unit.name + QStringLiteral(" (1:") + realText(conversion->conversation.conversationRate)
                                            + QStringLiteral(")"),
                                        AppColors::errorRed));
        }
    }
    urow->addStretch(1);
    cells.push_back(units);
    if (product)
        cells.push_back(new ItemStockCell(item.id, warehouseId, item.minStock && *item.minStock > 0 ? item.minStock : item.minStock));
    else
        cells.push_back(plain(QStringLiteral("-")));
    cells.push_back(plain(product && item.minStock ? realText(*item.minStock) : QStringLiteral("-")));
    cells.push_back(plain(Utils::formatAmount(item.purchasePrice.value_or(0.0))));
    cells.push_back(plain(Utils::formatAmount(item.sellingPrice)));

    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("itemRowActions"));
    auto* arow = bareLayout<QHBoxLayout>(actions, 2);
    // The calling widget may be destroyed before a click is handled, so the handlers test ctx.
    // They capture the row by value because the one passed in belongs to the cubit's state, which
    // the next change can replace.
    QPointer<QWidget> ctx(context);
    auto* detail = invIconButton(InvIcon::info, AppColors::primaryBlue, loc("itemsDetail"), actions);
    detail->setObjectName(QStringLiteral("itemDetailButton"));
    QObject::connect(detail, &QToolButton::clicked, actions, [ctx, holders, row] {
        if (ctx)
            showItemDetail(ctx, holders, row);
    });
    arow->addWidget(detail);
    if (itemsHasRight(QStringLiteral("edit_item"))) {
        auto* edit = invIconButton(InvIcon::pencil, AppColors::primaryBlue, loc("itemsEdit"), actions);
        edit->setObjectName(QStringLiteral("itemEditButton"));
        QObject::connect(edit, &QToolButton::clicked, actions, [ctx, holders, row, conversion] {
            if (ctx)
                editItem(ctx, holders, row, conversion);
        });
        arow->addWidget(edit);
    }
    if (product && itemsHasRight(QStringLiteral("stock_adjustment"))) {
        auto* adjust = invIconButton(InvIcon::sliders, AppColors::primaryBlue, loc("itemsAdjustStock"), actions);
        adjust->setObjectName(QStringLiteral("itemAdjustButton"));
        QObject::connect(adjust, &QToolButton::clicked, actions, [ctx, holders, item] {
            if (ctx)
                adjustStock(ctx, holders, item);
        });
        arow->addWidget(adjust);
    }
    if (itemsHasRight(QStringLiteral("delete_item"))) {
        auto* del = invIconButton(InvIcon::bin, AppColors::errorRed, loc("delete"), actions);
        del->setObjectName(QStringLiteral("itemDeleteButton"));
        QObject::connect(del, &QToolButton::clicked, actions, [ctx, holders, row] {
            if (ctx)
                deleteItem(ctx, holders, row);
        });
        arow->addWidget(del);
    }
    arow->addStretch(1);
    cells.push_back(actions);
    return cells;
}

// A list that has rows stays visible while more are loading or after a failed load: an error with
// 20 rows gives shown, an error with none gives failed. A state that carries no list returns v as
// it was created. rows points into state, so the view must not be used after that state is
// replaced.
ItemListView itemListView(const ItemState& state)
{
    ItemListView v;
    auto take = [&v](const std::vector<ItemWithRelational>& rows, int total, ItemListView::Kind whenEmpty) {
        v.rows = &rows;
        v.total = total;
        v.kind = rows.empty() ? whenEmpty : ItemListView::shown;
    };
    if (const auto* l = std::get_if<PaginatedItemsLoading>(&state))
        take(l->rows, l->totalCount, ItemListView::loading);
    else if (const auto* e = std::get_if<PaginatedItemsError>(&state))
        take(e->rows, e->totalCount, ItemListView::failed);
    else if (const auto* d = std::get_if<PaginatedItemsLoaded>(&state))
        take(d->rows, d->totalCount, ItemListView::shown);
    return v;
}

void ItemTableDataSource::showItemDetail(QWidget* context, const ItemHolders& holders, const ItemWithRelational& item)
{
    if (LayoutMode::instance().isPhone()) {
        ItemDetailScreenMobile::open(context, item, holders);
        return;
    }
    showRightSideModal([holders, item] { return new ItemDetailScreenDesktop(item, holders); }, context, 0.8);
}

// The parameters are taken by value because a coroutine keeps such copies in its frame, while
// references could dangle once it suspends. On a phone the page's result decides about the reload;
// the desktop form gets a callback for it, so the panel's own result is ignored.
QCoro::Task<void> ItemTableDataSource::editItem(QWidget* context, ItemHolders holders, ItemWithRelational item,
                                                std::optional<UnitConversationWithUnit> conversion)
{
    if (!itemsEnsureRight(QStringLiteral("edit_item")))
        co_return;
    auto items = holders.items;
    if (LayoutMode::instance().isPhone()) {
        // The phone layout's item form is a page of its own; the list reloads after a save.
        auto opening = ItemFormMobile::open(context, holders, item, conversion);
        if (co_await opening)
            items->loadInitialItems(items->searchQuery(), items->categoryFilter());
        co_return;
    }
    std::function<QWidget*()> builder = [holders, item, conversion, items] {
        return new ItemFormDesktop(holders, item, conversion, [items] { items->loadInitialItems(items->searchQuery(), items->categoryFilter()); });
    };
    QCoro::Task<QVariant> shown = showRightSideModal(std::move(builder), context, 0.82);
    co_await std::move(shown);
}

void ItemTableDataSource::adjustStock(QWidget* context, const ItemHolders& holders, const ItemModel& item)
{
    if (!itemsEnsureRight(QStringLiteral("stock_adjustment")))
        return;
    AdjustStockData data;
    data.item = item;
    AdjustStockDesktop::show(context, data, holders.warehouses, holders.movements, {});
}

// Refuses if the item is on bills, asks, deletes, and then reads the item back to learn the
// outcome. The usage check comes first, so the user is not asked to confirm a delete that will be
// refused.
QCoro::Task<void> ItemTableDataSource::deleteItem(QWidget* context, ItemHolders holders, ItemWithRelational item)
{
    if (!itemsEnsureRight(QStringLiteral("delete_item")))
        co_return;
    QPointer<QWidget> ctx(context);
    bool inSales = false;
    bool inPurchases = false;
    // If the usage check fails, nothing is deleted, since the item might be on a bill; the error
    // is logged and the method ends.
    try {
        inSales = holders.items->isUsedInSales(item.item.id);
        inPurchases = holders.items->isUsedInPurchases(item.item.id);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] deleteItem usage check error:") + QString::fromUtf8(e.what()));
        co_return;
    }
    if (!ctx)
        co_return;
    if (inSales || inPurchases) {
        QStringList kinds;
        if (inSales)
            kinds << QStringLiteral("sale bills");
        if (inPurchases)
            kinds << QStringLiteral("purchase bills");
        CommonSnackbar::showError(QStringLiteral("\"") + item.item.name + QStringLiteral("\" is used in ") + kinds.join(QStringLiteral(" and "))
                                  + QStringLiteral(" and cannot be deleted."));
        co_return;
    }
    QCoro::Task<bool> asked = invConfirmDelete(ctx, loc("deleteItem"), loc("deleteItemMessage"), false);
    if (!co_await std::move(asked))
        co_return;
    co_await holders.items->deleteItem(item.item.id);
    // Success is judged from storage: the item counts as gone when no record is left or its
    // deletedAt is set. A read that throws leaves gone false, so the failure message is shown.
    bool gone = false;
    try {
        const auto stored = holders.items->storedItem(item.item.id);
        gone = !stored || stored->deletedAt.has_value();
    } catch (const std::exception&) {
    }
    if (gone)
        CommonSnackbar::showSuccess(loc("itemDeletedSuccessfully"));
    else
        CommonSnackbar::showError(loc("itemsDeleteFailed"));
}
