/*
 * Shows product categories in a list on the left and the chosen category's totals and paged items
 * on the right, with dialogs to add, rename or delete a category. State lives in the cubits: their
 * changed signals lead to render() for the list and renderItems() for the table, so edits come
 * back to the screen as new states. select() joins the two sides by storing the category,
 * restarting the summary watch and setting the item filter. The dialogs answer through their close
 * value, which the awaiting coroutines addCategory() and editSelected() read. Those coroutines
 * hold the screen in a QPointer, because it can be destroyed while they are suspended.
 */
#include "screens/inventory/categories/category_screen.h"

#include "composition/holders_from_registry.h"
#include "cubit/category/category_cubit.h"
#include "cubit/item/item_cubit.h"
#include "generated/app_localizations.h"
#include "screens/items/item_table_rows.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/desktop_alert_dialogs.h"
#include "widgets/common/desktop_search_field.h"
#include "widgets/common/table_pagination_footer.h"
#include "widgets/empty_state_message.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

AddCategoryDialog::AddCategoryDialog(std::shared_ptr<CategoryCubit> cubit, QWidget* parent)
    : QWidget(parent)
    , m_cubit(std::move(cubit))
{
    setObjectName(QStringLiteral("addCategoryDialog"));
    setFixedWidth(560);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 16);
    col->addWidget(invTitle(loc("itemsAddCategory"), 14, AppColors::textDark, this));
    m_failure = invFailureLine(this);
    col->addWidget(m_failure);
    CommonTextField::Options o;
    o.maxLines = 1;
    o.autofocus = true;
    o.validator = invRequired("itemsEnterCategoryName");
    m_name = new CommonTextField(loc("itemsCategoryName"), o, this);
    m_name->setObjectName(QStringLiteral("categoryName"));
    connect(m_name, &CommonTextField::submitted, this, [this] { submit(); });
    col->addWidget(m_name);
    auto* ok = invFilledButton(loc("authSubmit"), this);
    ok->setObjectName(QStringLiteral("categorySubmit"));
    col->addLayout(invDialogButtons(this, ok));
    connect(ok, &QPushButton::clicked, this, [this] { submit(); });
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { onState(); });
}

// Returns true once the request has been handed to the cubit, not once the category is stored. The
// outcome arrives later in onState(), which closes the dialog or shows the failure.
bool AddCategoryDialog::submit()
{
    if (!m_name->validate())
        return false;
    if (!itemsEnsureRight(QStringLiteral("view_category")))
        return false;
    // Set before addCategory(), since onState() ignores states while the flag is false, and the
    // call may change the state before it returns.
    m_sent = true;
    m_failure->hide();
    m_cubit->addCategory(m_name->text().trimmed());
    return true;
}

void AddCategoryDialog::onState()
{
    // The cubit is shared with the screen, so it also changes for reasons such as a search or
    // reload. Without this check, such a CategoryLoaded would close the dialog before anything was
    // submitted.
    if (!m_sent)
        return;
    // Other states, such as loading, match neither branch and leave m_sent set, so the dialog goes
    // on waiting. An error clears it and keeps the dialog open with the typed name, ready for
    // another submit().
    if (const auto* e = std::get_if<CategoryError>(&m_cubit->state())) {
        m_sent = false;
        m_failure->setText(e->message);
        m_failure->show();
    } else if (std::holds_alternative<CategoryLoaded>(m_cubit->state())) {
        m_sent = false;
        closeInvDialog(this, true);
    }
}

QCoro::Task<bool> AddCategoryDialog::show(QWidget* context, std::shared_ptr<CategoryCubit> cubit)
{
    auto* dialog = new AddCategoryDialog(std::move(cubit));
    auto showing = showInvDialog(context, dialog, 600);
    const QVariant v = co_await std::move(showing);
    co_return v.toBool();
}

EditCategoryDialog::EditCategoryDialog(CategoryModel category, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("editCategoryDialog"));
    setFixedWidth(560);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 16);
    col->addWidget(invTitle(loc("itemsEditCategory"), 14, AppColors::textDark, this));
    auto* name = invTextField(loc("itemsCategoryName"), category.name, {}, this);
    name->setObjectName(QStringLiteral("editCategoryName"));
    col->addWidget(name);
    auto* row = new QHBoxLayout();
    auto* del = invFilledButton(loc("delete"), this, QStringLiteral("#D32F2F"));
    del->setObjectName(QStringLiteral("editCategoryDelete"));
    auto* upd = invFilledButton(loc("itemsUpdate"), this);
    upd->setObjectName(QStringLiteral("editCategoryUpdate"));
    row->addWidget(del, 1);
    row->addWidget(upd, 1);
    col->addLayout(row);
    // The current name is captured by value because the category parameter is gone once the
    // constructor returns, long before a click.
    connect(upd, &QPushButton::clicked, this, [this, name, current = category.name] {
        const QString t = name->text().trimmed();
        // A blank or unchanged name leaves the dialog open and sends nothing.
        if (t.isEmpty() || t == current)
            return;
        // The dialog has one string as its result, so the action is coded into it: "update:Drinks"
        // renames to Drinks, while a bare "delete" deletes. The prefix also keeps a category
        // renamed to "delete" apart from the delete action. editSelected() depends on this exact
        // format.
        closeInvDialog(this, QStringLiteral("update:") + t);
    });
    connect(del, &QPushButton::clicked, this, [this] {
        // The dialog is passed as a parameter, not captured: parameters are copied into the
        // coroutine frame, while captures live in the temporary lambda object, which is gone after
        // this statement. The QPointer turns null if the dialog is destroyed while the
        // confirmation is open.
        [](QPointer<EditCategoryDialog> self) -> QCoro::Task<void> {
            QCoro::Task<bool> asked = invConfirmDelete(self, loc("itemsDeleteCategory"), loc("itemsDeleteCategoryMessage"));
            const bool confirmed = co_await std::move(asked);
            if (self && confirmed)
                closeInvDialog(self, QStringLiteral("delete"));
        }(QPointer<EditCategoryDialog>(this));
    });
}

QCoro::Task<QString> EditCategoryDialog::show(QWidget* context, CategoryModel category)
{
    auto* dialog = new EditCategoryDialog(std::move(category));
    auto showing = showInvDialog(context, dialog, 600);
    const QVariant v = co_await std::move(showing);
    // A result that holds no string converts to an empty one, which editSelected() treats as no
    // action.
    co_return v.toString();
}

// Two item cubits are used: m_h.items feeds the table and carries the category filter, while
// m_countItems serves the per-category counts in the list. Filtering the table therefore leaves
// the counts alone.
CategoryScreen::CategoryScreen(QWidget* parent)
    : QWidget(parent)
    , m_h(itemHoldersFromRegistry(true))
    , m_countItems(std::make_shared<ItemCubit>(itemStoresOf(getIt())))
{
    setObjectName(QStringLiteral("categoryScreen"));
    const InvMasterDetail md = invMasterDetail(this, QStringLiteral("category"), loc("itemsSelectCategoryTitle"), loc("itemsEdit"));
    QWidget* left = md.left;
    QVBoxLayout* lcol = md.leftColumn;
    m_search = new DesktopSearchField(loc("itemsSearchCategory"), [this](const QString& t) { m_h.categories->searchCategories(t); }, {}, nullptr, 8, left);
    lcol->addWidget(m_search);
    // Page numbers follow the order of the addWidget() calls, and render() uses them as plain
    // numbers: 0 progress, 1 no categories, 2 the list, 3 a blank page for errors. A page inserted
    // in between would shift them.
    m_list = new QStackedWidget(left);
    m_list->addWidget(progressPage(m_list));
    m_list->addWidget(invEmptyPage(InvIcon::layers, loc("itemsNoCategoriesFound"), loc("itemsTryAddingCategory"), m_list));
    auto* listBox = new QWidget(m_list);
    auto* lb = new QVBoxLayout(listBox);
    lb->setContentsMargins(0, 0, 0, 0);
    auto* head = new QWidget(listBox);
    head->setStyleSheet(QStringLiteral("background: #F5F8FF; font-weight: bold;"));
    auto* hh = new QHBoxLayout(head);
    hh->addWidget(new QLabel(loc("name"), head), 2);
    auto* itemsHead = new QLabel(loc("menuItems"), head);
    itemsHead->setAlignment(Qt::AlignRight);
    hh->addWidget(itemsHead, 1);
    lb->addWidget(head);
    m_categories = invListWidget(QStringLiteral("categoryList"), listBox);
    lb->addWidget(m_categories, 1);
    m_list->addWidget(listBox);
    m_list->addWidget(new QWidget(m_list));
    lcol->addWidget(m_list, 1);
    auto* add = invFilledButton(loc("itemsAddCategory"), left, AppColors::primaryBlue.name(), 44, invIcon(InvIcon::plus, Qt::white, 18));
    add->setObjectName(QStringLiteral("addCategoryButton"));
    connect(add, &QPushButton::clicked, this, [this] { addCategory(); });
    lcol->addWidget(add);

    QWidget* right = md.right;
    QVBoxLayout* rcol = md.rightColumn;
    m_title = md.title;
    md.edit->setObjectName(QStringLiteral("editCategoryButton"));
    connect(md.edit, &QToolButton::clicked, this, [this] { editSelected(); });
    auto* cards = new QHBoxLayout();
    // This order fixes the meaning of the m_cards indexes: 0 value, 1 quantity, 2 item count.
    // render(), watchSummary() and summaryText() rely on it.
    const QString titles[3] = {loc("stockValue"), loc("itemsStockQty"), loc("itemsItemCount")};
    for (int i = 0; i < 3; ++i) {
        auto* card = new QFrame(right);
        card->setObjectName(QStringLiteral("summaryCard"));
        card->setMinimumHeight(80);
        card->setStyleSheet(QStringLiteral("#summaryCard { background: #F5F8FF; border: 1px solid #DCE6F8; border-radius: 8px; }"));
        auto* c = new QVBoxLayout(card);
        auto* t = new QLabel(titles[i], card);
        t->setStyleSheet(QStringLiteral("color: ") + AppColors::primaryBlue.name() + QStringLiteral("; font-size: 12px; border: none;"));
        m_cards[i] = new QLabel(card);
        m_cards[i]->setObjectName(QStringLiteral("summaryValue%1").arg(i));
        m_cards[i]->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; border: none;"));
        c->addWidget(t);
        c->addWidget(m_cards[i]);
        cards->addWidget(card, 1);
    }
    rcol->addLayout(cards);
    // Pages by number, as renderItems() selects them: 0 progress, 1 no items, 2 table with pager,
    // 3 blank while no category is selected, 4 load failure.
    m_items = new QStackedWidget(right);
    m_items->addWidget(progressPage(m_items));
    m_items->addWidget(invEmptyPage(InvIcon::layers, loc("itemsNoItemsFound"), loc("itemsAddItemsHint"), m_items));
    auto* tableBox = new QWidget(m_items);
    auto* tb = new QVBoxLayout(tableBox);
    tb->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(0, ItemTableDataSource::ColumnCount, tableBox);
    m_table->setObjectName(QStringLiteral("categoryItemsTable"));
    m_table->setHorizontalHeaderLabels(ItemTableDataSource::headers());
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    invStyleTable(m_table, 44);
    tb->addWidget(m_table, 1);
    m_pager = new TablePaginationFooter({}, tableBox);
    tb->addWidget(m_pager);
    m_items->addWidget(tableBox);
    m_items->addWidget(new QWidget(m_items));
    m_items->addWidget(new QLabel(loc("itemsFailedToLoadItems"), m_items));
    rcol->addWidget(m_items, 1);

    // The row number indexes the loaded categories directly, which holds because render() adds the
    // rows in that order. Qt reports -1 when there is no current row, so the range check drops
    // that case.
    connect(m_categories, &QListWidget::currentRowChanged, this, [this](int r) {
        const auto* loaded = std::get_if<CategoryLoaded>(&m_h.categories->state());
        if (loaded && r >= 0 && r < int(loaded->categories.size()))
            select(loaded->categories[size_t(r)]);
    });
    connect(m_h.categories.get(), &CubitBase::changed, this, [this] { render(); });
    connect(m_h.items.get(), &CubitBase::changed, this, [this] { renderItems(); });
    // The signals only report later changes, so the state the cubits already have is drawn once by
    // hand. For CategoryInitial this is also what starts the first fetch.
    render();
    renderItems();
}

CategoryScreen::~CategoryScreen()
{
    // The count callbacks capture a plain this and write to m_counts, so their subscriptions are
    // released here, before m_countItems is closed and the members are destroyed.
    m_countWatches.clear();
    m_summaryWatch.reset();
    m_h.items->close();
    m_countItems->close();
}

// Gives an empty string for an index outside 0 to 2.
QString CategoryScreen::summaryText(int index) const { return index >= 0 && index < 3 ? m_cards[index]->text() : QString(); }

void CategoryScreen::render()
{
    const auto& st = m_h.categories->state();
    if (std::holds_alternative<CategoryInitial>(st)) {
        m_list->setCurrentIndex(0);
        // Deferred to the event loop so that the state change made by the fetch does not re-enter
        // render() while this call is still running. With this as context, the timer does not fire
        // once the screen is destroyed.
        QTimer::singleShot(0, this, [this] { m_h.categories->fetchCategories(); });
    } else if (std::holds_alternative<CategoryLoading>(st)) {
        m_list->setCurrentIndex(0);
    } else if (std::holds_alternative<CategoryError>(st)) {
        m_list->setCurrentIndex(3);
    }
    const auto* loaded = std::get_if<CategoryLoaded>(&st);
    m_title->setText(m_selected ? m_selected->name : loc("itemsSelectCategoryTitle"));
    if (!m_selected) {
        m_cards[0]->setText(QStringLiteral("0.0"));
        m_cards[1]->setText(QStringLiteral("0.0"));
        m_cards[2]->setText(QStringLiteral("0"));
        m_items->setCurrentIndex(3);
    }
    // Loading and error states end here. The rows and their count subscriptions from the last load
    // stay in place behind the other page until the next loaded state rebuilds them.
    if (!loaded)
        return;
    if (loaded->categories.empty()) {
        m_list->setCurrentIndex(1);
        return;
    }
    m_list->setCurrentIndex(2);
    // clear() and setCurrentRow() would emit currentRowChanged, which calls select() and from
    // there render() again. The blocker lasts until the function returns, so it covers both calls.
    QSignalBlocker block(m_categories);
    m_categories->clear();
    m_countWatches.clear();
    int selectedRow = -1;
    for (int i = 0; i < int(loaded->categories.size()); ++i) {
        const auto& c = loaded->categories[size_t(i)];
        const QString id = c.id.value_or(QString());
        auto* item = new QListWidgetItem(m_categories);
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(8, 6, 8, 6);
        // The selection is matched by id, so it survives a rename or a new sort order.
        const bool sel = m_selected && m_selected->id == c.id;
        auto* name = new QLabel(c.name, w);
        // Starts with the last count received for this id, so a rebuild does not flash 0 until the
        // new subscription reports.
        auto* count = new QLabel(m_counts.count(id) ? QString::number(m_counts[id]) : QStringLiteral("0"), w);
        count->setObjectName(QStringLiteral("categoryCount"));
        count->setAlignment(Qt::AlignRight);
        const QString color = sel ? AppColors::primaryBlue.name() : QStringLiteral("#222B45");
        name->setStyleSheet(QStringLiteral("color: %1; %2").arg(color, sel ? QStringLiteral("font-weight: 600;") : QString()));
        count->setStyleSheet(QStringLiteral("color: %1;").arg(color));
        if (sel) {
            w->setObjectName(QStringLiteral("categoryRowSelected"));
            w->setStyleSheet(QStringLiteral("#categoryRowSelected { background: rgba(34,87,191,0.20); }"));
            selectedRow = i;
        }
        h->addWidget(name, 2);
        h->addWidget(count, 1);
        item->setSizeHint(QSize(0, 40));
        m_categories->setItemWidget(item, w);
        // The label goes away with its row at the next rebuild, so the callback checks it before
        // writing. The number is stored in m_counts either way.
        QPointer<QLabel> countLabel(count);
        auto sub = std::make_unique<db::WatchSubscription>(m_countItems->fetchItemsByCategory(id, [this, id, countLabel](qint64 n) {
            m_counts[id] = n;
            if (countLabel)
                countLabel->setText(QString::number(n));
        }));
        m_countWatches.push_back(std::move(sub));
    }
    // With signals blocked this only moves the highlight. If a search hides the selected category,
    // selectedRow stays -1 and the right side keeps showing that category.
    if (selectedRow >= 0)
        m_categories->setCurrentRow(selectedRow);
    // With nothing selected, at first load or after a deletion, the first category is chosen. This
    // waits for the event loop because select() calls render(). Both the state and m_selected are
    // read again then, as the list may have changed or the user may have clicked a row.
    if (!m_selected)
        QTimer::singleShot(0, this, [this] {
            const auto* l = std::get_if<CategoryLoaded>(&m_h.categories->state());
            if (!m_selected && l && !l->categories.empty())
                select(l->categories.front());
        });
}

void CategoryScreen::select(const CategoryModel& category)
{
    // Stored first because watchSummary(), renderItems() and render() read it. The page is reset
    // before the filter is set, so a redraw caused by the new filter starts on the first page.
    m_selected = category;
    m_page = 0;
    watchSummary();
    m_h.items->setCategoryFilter(category.id.value_or(QString()));
    render();
}

void CategoryScreen::watchSummary()
{
    // The old subscription is dropped before the zeros are shown, so that late figures of the
    // previous category do not overwrite them.
    m_summaryWatch.reset();
    m_summary = {{QStringLiteral("totalQuantity"), 0.0}, {QStringLiteral("totalValue"), 0.0}, {QStringLiteral("itemCount"), 0.0}};
    // Looking up a missing key with operator[] yields 0.0, so a summary without one of the three
    // entries shows zero for it.
    auto show = [this] {
        m_cards[0]->setText(realText(m_summary[QStringLiteral("totalValue")]));
        m_cards[1]->setText(realText(m_summary[QStringLiteral("totalQuantity")]));
        m_cards[2]->setText(QString::number(qint64(m_summary[QStringLiteral("itemCount")])));
    };
    show();
    if (!m_selected)
        return;
    // If the watch cannot be started, the error is logged and the cards stay at the zeros set
    // above.
    try {
        QPointer<CategoryScreen> self(this);
        m_summaryWatch = std::make_unique<db::WatchSubscription>(m_h.categories->watchStockSummary(
            m_selected->id.value_or(QString()), [self, show](const std::map<QString, double>& v) {
                if (!self)
                    return;
                self->m_summary = v;
                show();
            }));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Category] summary error:") + QString::fromUtf8(e.what()));
    }
}

void CategoryScreen::renderItems()
{
    if (!m_selected)
        return m_items->setCurrentIndex(3);
    const ItemListView view = itemListView(m_h.items->state());
    if (view.kind == ItemListView::loading)
        return m_items->setCurrentIndex(0);
    if (view.kind == ItemListView::failed)
        return m_items->setCurrentIndex(4);
    if (view.kind != ItemListView::shown)
        return m_items->setCurrentIndex(1);
    const std::vector<ItemWithRelational>* rows = view.rows;
    const int total = view.total;
    m_items->setCurrentIndex(2);
    // Rounds up to whole pages of ten: 23 items give (23 + 9) / 10 = 3 pages, and 0 items give 0.
    // The clamp then pulls m_page back when the list shrinks: at index 2 with 20 items left there
    // are 2 pages, so it becomes 1.
    const int pages = (total + 9) / 10;
    m_page = std::clamp(m_page, 0, std::max(0, pages - 1));
    const int start = m_page * 10;
    // total can exceed the rows loaded so far. With 15 rows loaded and start at 20, end is 15 and
    // end - start is -5, which max() turns into an empty table until more rows arrive.
    const int end = std::min(int(rows->size()), start + 10);
    m_table->clearContents();
    m_table->setRowCount(std::max(0, end - start));
    for (int i = start; i < end; ++i) {
        ItemTableDataSource::placeCells(m_table, i - start, ItemTableDataSource::buildCellsForItem(this, m_h, (*rows)[size_t(i)], std::nullopt, true));
        m_table->setRowHeight(i - start, 60);
    }
    // m_page is zero-based. Choosing page 2 asks for items up to index 2 * 10 + 10 = 30. The page
    // is stored before loading so that a redraw triggered by the load already uses it, and
    // renderItems() at once shows the rows already present.
    m_pager->setOptions({m_page, total, 10, m_page > 0, m_page < pages - 1, pages, [this](int p) {
                             m_page = p;
                             if (m_h.items->hasMoreItems())
                                 m_h.items->loadItemsUpToIndex(p * 10 + 10);
                             renderItems();
                         }});
}

// The right is checked before the dialog opens, and submit() checks it again. Nothing is redrawn
// here, because the changed signal of the shared cubit does that.
QCoro::Task<void> CategoryScreen::addCategory()
{
    if (!itemsEnsureRight(QStringLiteral("view_category")))
        co_return;
    QPointer<CategoryScreen> self(this);
    const bool ok = co_await AddCategoryDialog::show(this, m_h.categories);
    if (self && ok) {
        const QString title = loc("itemsCategoryCreated");
        const QString message = loc("itemsCategoryAdded");
        auto showing = SuccessAlertDialog::show(self, title, message);
        co_await std::move(showing);
    }
}

QCoro::Task<void> CategoryScreen::editSelected()
{
    if (!m_selected || !itemsEnsureRight(QStringLiteral("view_category")))
        co_return;
    QPointer<CategoryScreen> self(this);
    // A copy, since m_selected can change or be reset while the dialog is open. The edit then
    // still applies to the category it was opened for.
    const CategoryModel category = *m_selected;
    const QString answer = co_await EditCategoryDialog::show(this, category);
    if (!self || answer.isEmpty())
        co_return;
    // This local shared pointer keeps the cubit alive across the awaits below, even if the screen
    // and its m_h are destroyed meanwhile.
    auto cubit = m_h.categories;
    if (answer == QStringLiteral("delete")) {
        const QString id = category.id.value_or(QString());
        auto deleting = cubit->softDeleteCategory(id);
        co_await std::move(deleting);
        if (!self)
            co_return;
        // Success is judged from the state the cubit is in after the awaited call, so an error
        // there means the deletion failed and the selection is kept.
        if (const auto* e = std::get_if<CategoryError>(&cubit->state())) {
            CommonSnackbar::showError(e->message);
            co_return;
        }
        // Cleared before render(), which then resets the title and cards and queues the selection
        // of the first remaining category.
        m_selected.reset();
        render();
        const QString title = loc("itemsCategoryDeleted");
        const QString message = loc("itemsCategoryDeletedMessage");
        auto showing = SuccessAlertDialog::show(self, title, message);
        co_await std::move(showing);
        co_return;
    }
    CategoryModel changed = category;
    // Cuts off the seven characters of "update:". The new name goes into a copy, so m_selected
    // keeps the old one if the update fails.
    changed.name = answer.mid(7);
    changed.updatedAt = QDateTime::currentDateTime();
    co_await cubit->updateCategory(changed);
    if (!self)
        co_return;
    if (const auto* e = std::get_if<CategoryError>(&cubit->state())) {
        CommonSnackbar::showError(e->message);
        co_return;
    }
    // Redraws during the update still took the title from the old m_selected, so render() runs
    // again once the new name is stored.
    m_selected = changed;
    render();
    const QString title = loc("itemsCategoryUpdated");
    const QString message = loc("itemsCategoryUpdatedMessage");
    auto showing = SuccessAlertDialog::show(self, title, message);
    co_await std::move(showing);
}
