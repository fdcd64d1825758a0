/*
 * Shows the expense categories next to the expenses and recurring templates of the selected one,
 * and opens the sheets and dialogs that change them. The category cubit holds the selection and
 * the expense cubit holds the list. A tap goes to the cubits, and their `changed` signals come
 * back through onCategoryState and onExpenseState, which bring the two into line and redraw.
 * Content is rebuilt from the cubits' states, while the open tab, the expanded main categories and
 * the user's rights are kept here. The actions are coroutines that wait for a right, an answer or
 * a sheet, so the screen may be closed before they go on.
 */
#include "screens/expenses/expanse_screen_desktop.h"

#include "cubit/account/account_cubit.h"
#include "cubit/expense/expense_cubit.h"
#include "cubit/expense_category/expense_category_cubit.h"
#include "generated/app_localizations.h"
#include "mixins/permission_mixin.h"
#include "platform/layout_mode.h"
#include "screens/expenses/add_expanse_category_desktop.h"
#include "screens/expenses/add_expanse_screen.h"
#include "screens/expenses/expense_category_pane.h"
#include "screens/expenses/expense_icons.h"
#include "screens/expenses/expense_list_view.h"
#include "screens/expenses/expense_rights.h"
#include "screens/expenses/expense_tree.h"
#include "screens/expenses/recurring_expense_action_dialog.h"
#include "screens/expenses/recurring_expense_list_widget.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/custom_button_with_icon.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/common/tab_switcher.h"
#include "widgets/empty_state_message.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// None stands for "All", the same value loadExpenses gets when no category is selected.
std::optional<QString> selectedIdOf(const ExpenseCategoryLoaded& loaded)
{
    return loaded.selectedCategory ? std::optional(loaded.selectedCategory->id) : std::nullopt;
}

// A loaded list's filter: none for every category.
std::optional<QString> nonEmptyId(const std::optional<QString>& id)
{
    // An empty id becomes none, so a list loaded for "" compares equal to the "All" selection,
    // which is none too.
    return id && !id->isEmpty() ? id : std::nullopt;
}

// Starts `change` and tells whether the holder published a failure meanwhile (its text in
// `message`). The watch is set up first: a holder may fail before its first wait.
template <typename Holder, typename Failure>
QCoro::Task<bool> runWatched(std::shared_ptr<Holder> holder, std::function<QCoro::Task<void>()> change, QString* message)
{
    // The slot and this coroutine share the flag. The slot holds the holder as a plain pointer: a
    // shared one, stored in the holder's own connection, would keep the holder alive for as long
    // as the connection lasts. The by-value `holder` parameter keeps it alive until the change
    // ends.
    auto failed = std::make_shared<std::optional<QString>>();
    QMetaObject::Connection watch = QObject::connect(holder.get(), &CubitBase::changed, holder.get(), [failed, h = holder.get()] {
        if (const auto* f = std::get_if<Failure>(&h->state()))
            *failed = f->message;
    });
    // `change` is a parameter of this coroutine, so the function and what it captured live in the
    // coroutine's frame until the awaited task is done.
    QCoro::Task<void> running = change();
    co_await std::move(running);
    QObject::disconnect(watch);
    if (*failed && message)
        *message = **failed;
    // One failure is enough: if the holder publishes an error and then a loaded list, the flag
    // stays set and the result is false. With several failures the last text wins. The watch can't
    // tell whose failure it saw, which is why callers first check that the holder isn't busy.
    co_return !failed->has_value();
}

} // namespace

// Builds the fixed frame once; the header and the tabs' contents are put into host layouts later
// and replaced on redraws. The cubits are held by shared_ptr because the expense form, the list
// callbacks and running deletions take their own reference and can outlast this screen.
ExpanseScreenDesktop::ExpanseScreenDesktop(QWidget* parent)
    : QWidget(parent)
    , m_categoryCubit(std::shared_ptr<ExpenseCategoryCubit>(getIt().create<ExpenseCategoryCubit>().release()))
    , m_expenseCubit(std::shared_ptr<ExpenseCubit>(getIt().create<ExpenseCubit>().release()))
    , m_accountCubit(std::shared_ptr<AccountCubit>(getIt().create<AccountCubit>().release()))
{
    setObjectName(QStringLiteral("expanseScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#expanseScreen { background: white; }"));
    // A phone window is too narrow for the two panes side by side: the categories stand above the
    // expenses, each the window's width.
    const bool phone = LayoutMode::instance().isPhone();
    // One branch needs the cast because the two layout pointers have no common type for the
    // conditional operator; the other then converts to QBoxLayout by itself.
    QBoxLayout* root = phone ? static_cast<QBoxLayout*>(bareLayout<QVBoxLayout>(this, 0)) : bareLayout<QHBoxLayout>(this, 0);

    // The pane only reports taps. What they do is decided here, so the pane needs no access to the
    // cubits.
    ExpenseCategoryPane::Callbacks c;
    c.onAll = [this] { onAll(); };
    c.onMain = [this](const ExpenseCategoryModel& m) { onMainTap(m); };
    c.onSub = [this](const ExpenseCategoryModel& s) { onCategoryTap(s); };
    c.onOrphan = [this](const ExpenseCategoryModel& o) { onCategoryTap(o); };
    c.onAddUnder = [this](const ExpenseCategoryModel& m) { showAddCategoryDialog(std::nullopt, m.id); };
    c.onEditSub = [this](const ExpenseCategoryModel& s) { showAddCategoryDialog(s, std::nullopt); };
    c.onDeleteSub = [this](const ExpenseCategoryModel& s) { showCategoryDeleteConfirmation(s); };
    c.onMove = [this](const ExpenseCategoryModel& o) { onMoveOrphan(o); };
    c.onAddFromHeader = [this] { showAddCategoryDialog(std::nullopt, std::nullopt); };
    m_pane = new ExpenseCategoryPane(std::move(c), this);
    // Stacked panes take the full width, so any width limits on the pane are lifted.
    if (phone) {
        m_pane->setMinimumWidth(0);
        m_pane->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // On a phone the stretch factors 2 here and 3 for the expense pane share the height: of 1000
    // free pixels the categories get 400 and the expenses 600, if their size limits allow.
    // Elsewhere 0 against 1 gives the spare width to the expenses.
    root->addWidget(m_pane, phone ? 2 : 0);
    auto* divider = new QFrame(this);
    if (phone)
        divider->setFixedHeight(1);
    else
        divider->setFixedWidth(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(AppColors::border)));
    root->addWidget(divider);

    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("expensePane"));
    auto* col = bareLayout<QVBoxLayout>(pane, 0);
    // An empty slot above the content: renderExpensePane puts a new header here each time, and the
    // slot keeps it on top.
    m_headerHost = new QVBoxLayout();
    col->addLayout(m_headerHost);
    m_empty = new EmptyStateMessage(expense_icons::pixmap(expense_icons::Glyph::receipt, 56, AppColors::primaryBlue), loc("expenseNoCategorySelected"),
                                    loc("expenseSelectCategoryToView"), pane);
    m_empty->setObjectName(QStringLiteral("expenseNoCategorySelected"));
    col->addWidget(m_empty, 1);
    m_tabsArea = new QWidget(pane);
    auto* tcol = bareLayout<QVBoxLayout>(m_tabsArea, 0);
    m_tabs = new TabSwitcher({loc("menuExpenses"), loc("expenseTabRecurring")}, 0, [this](int i) { selectTab(i); }, m_tabsArea);
    m_tabs->setObjectName(QStringLiteral("expenseTabs"));
    // A phone window's tabs are a finger high.
    m_tabs->setFixedHeight(LayoutMode::instance().isPhone() ? 48 : 45);
    tcol->addWidget(m_tabs);
    auto* rule = new QFrame(m_tabsArea);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(AppColors::border)));
    tcol->addWidget(rule);
    m_stack = new QStackedWidget(m_tabsArea);
    auto* expensesPage = new QWidget(m_stack);
    m_expensesHost = new QVBoxLayout(expensesPage);
    m_expensesHost->setContentsMargins(0, 0, 0, 0);
    auto* recurringPage = new QWidget(m_stack);
    m_recurringHost = new QVBoxLayout(recurringPage);
    m_recurringHost->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(expensesPage);
    m_stack->addWidget(recurringPage);
    tcol->addWidget(m_stack, 1);
    col->addWidget(m_tabsArea, 1);
    root->addWidget(pane, phone ? 3 : 1);

    // The signals are connected before the loads start, since a cubit may publish a state before
    // its first wait and that change would otherwise be missed.
    connect(m_categoryCubit.get(), &CubitBase::changed, this, &ExpanseScreenDesktop::onCategoryState);
    connect(m_expenseCubit.get(), &CubitBase::changed, this, &ExpanseScreenDesktop::onExpenseState);
    m_categoryCubit->loadCategories();
    m_accountCubit->loadAccounts();
    fetchPermission();
    // Draws the state as it is now. Later states, and the rights once they are known, cause
    // redraws of their own.
    render();
}

// Closes the cubits explicitly: dropping the members need not destroy them, as an open form or a
// running deletion may still hold a reference.
ExpanseScreenDesktop::~ExpanseScreenDesktop()
{
    m_categoryCubit->close();
    m_expenseCubit->close();
    m_accountCubit->close();
}

// Reads the rights once, at construction. The constructor doesn't wait for the task, so the screen
// may be drawn before the rights are in.
QCoro::Task<void> ExpanseScreenDesktop::fetchPermission()
{
    QPointer<ExpanseScreenDesktop> self(this);
    PermissionMixin mixin;
    auto service = mixin.permissionService();
    // Initializing may take a while and the screen can be destroyed meanwhile, so `self` is
    // checked before any member is touched. An initialized service goes straight on without a
    // wait.
    if (getIt().isRegistered<StaffPermissionService>() && !service->isInitialized()) {
        QCoro::Task<void> loading = service->initialize();
        co_await std::move(loading);
        if (!self)
            co_return;
    }
    auto may = [&mixin](const char* key, const char* name) {
        return mixin.hasPermissionFor(AppModule{QString::fromLatin1(key), QString::fromLatin1(name), {}, {}, {}});
    };
    m_rights.editCategory = may("edit_expenses_category", "Edit Expanse Category");
    m_rights.deleteCategory = may("delete_expenses_category", "Delete Expanse Category");
    m_rights.editExpense = may("edit_expenses", "Edit Expanse");
    m_rights.deleteExpense = may("delete_expenses", "Delete Expanse");
    m_rights.addExpense = may("add_expenses", "Add Expanse");
    m_rights.addCategory = may("add_expenses_category", "Add Expanse Category");
    loggerDavuveZaz().debug(QStringLiteral("canAddExpanse--->") + (m_rights.addExpense ? QStringLiteral("true") : QStringLiteral("false")));
    // The add button, the pane's actions and the lists' edit and delete options depend on the
    // rights, so everything is drawn again.
    render();
}

// Any index other than 1 falls back to the first tab. The choice is stored in m_tab because
// renderTabs applies it again after replacing the contents.
void ExpanseScreenDesktop::selectTab(int tab)
{
    m_tab = tab == 1 ? 1 : 0;
    m_tabs->setSelectedIndex(m_tab);
    m_stack->setCurrentIndex(m_tab);
}

// Returns an empty string both for "All" and while no categories are loaded, so callers can't tell
// the two apart by it.
QString ExpanseScreenDesktop::selectedCategoryId() const
{
    if (const auto* loaded = std::get_if<ExpenseCategoryLoaded>(&m_categoryCubit->state()); loaded && loaded->selectedCategory)
        return loaded->selectedCategory->id;
    return QString();
}

// Loads the expenses when the categories have just arrived or another one is selected. A renamed
// category keeps its id, so it causes a redraw but no load.
void ExpanseScreenDesktop::onCategoryState()
{
    const ExpenseCategoryState& next = m_categoryCubit->state();
    const auto* now = std::get_if<ExpenseCategoryLoaded>(&next);
    const auto* before = std::get_if<ExpenseCategoryLoaded>(&m_lastCategoryState);
    // Must be worked out before the next line: `before` points into m_lastCategoryState, which is
    // overwritten there. The new state is stored before loadExpenses, so that a handler entered
    // again from that call compares with the current selection.
    const bool react = now && (!before || selectedIdOf(*now) != selectedIdOf(*before));
    m_lastCategoryState = next;
    // The list may hold that category already (the holder loaded it after a save).
    const auto* listed = std::get_if<ExpenseLoaded>(&m_expenseCubit->state());
    // Covers a reload of the categories: going from loaded to loading and back makes `react` true
    // although the selection is the same, and a list already showing it is then not fetched twice.
    // While the list is loading or has failed, `listed` is null and `shown` is false.
    const bool shown = now && listed && nonEmptyId(listed->categoryId) == selectedIdOf(*now);
    if (react && !shown)
        m_expenseCubit->loadExpenses(selectedIdOf(*now));
    render();
}

// Makes the selection follow the list. If the list now belongs to another category, for instance
// after an expense was saved under one picked in the form, that category gets selected; otherwise
// just the tabs are redrawn.
void ExpanseScreenDesktop::onExpenseState()
{
    const auto* listed = std::get_if<ExpenseLoaded>(&m_expenseCubit->state());
    const auto* categories = std::get_if<ExpenseCategoryLoaded>(&m_categoryCubit->state());
    const std::optional<QString> wanted = listed ? nonEmptyId(listed->categoryId) : std::nullopt;
    if (!listed || !categories || wanted == selectedIdOf(*categories)) {
        renderTabs();
        return;
    }
    // With `wanted` empty nothing matches and `found` is the end, which further down means
    // selecting "All". With an id that isn't among the loaded categories the selection stays as it
    // is.
    const auto found = std::find_if(categories->categories.begin(), categories->categories.end(),
                                    [&](const ExpenseCategoryModel& c) { return wanted && c.id == *wanted; });
    if (wanted && found == categories->categories.end()) {
        renderTabs();
        return;
    }
    // The tree opens the main category of a sub-category it now selects.
    if (found != categories->categories.end() && found->parentCategoryId)
        m_expanded.insert(*found->parentCategoryId);
    // The resulting change runs onCategoryState, which redraws the tree, header and tabs. It
    // starts no second load, because the list already holds this category, and so the two handlers
    // don't keep calling each other. m_expanded has to be filled before this for the redraw to
    // show the open branch.
    m_categoryCubit->selectCategory(found != categories->categories.end() ? std::optional<ExpenseCategoryModel>(*found) : std::nullopt);
}

// The full redraw: tree, header and tabs. A change of the expense list alone goes to renderTabs
// and leaves the tree and header in place.
void ExpanseScreenDesktop::render()
{
    ExpenseCategoryPane::Rights r;
    r.addCategory = m_rights.addCategory;
    r.editCategory = m_rights.editCategory;
    r.deleteCategory = m_rights.deleteCategory;
    r.addExpense = m_rights.addExpense;
    m_pane->render(m_categoryCubit->state(), r, m_expanded);
    renderExpensePane();
}

// Decides whether the header offers "add expense" and what the form gets; none means no button. A
// selected sub-category gives its id and no choices. A selected category without a parent gives
// none. "All" gives an empty id plus the whole category list, provided at least one active
// category is a sub-category or a system one.
std::optional<ExpanseScreenDesktop::AddTarget> ExpanseScreenDesktop::addExpenseTarget() const
{
    const auto* loaded = std::get_if<ExpenseCategoryLoaded>(&m_categoryCubit->state());
    if (!loaded || !m_rights.addExpense)
        return std::nullopt;
    if (loaded->selectedCategory) {
        if (loaded->selectedCategory->parentCategoryId)
            return AddTarget{loaded->selectedCategory->id, std::nullopt};
        return std::nullopt;
    }
    // "All": the form lets the user choose the category. A new company has only the two seeded
    // main categories, and an expense can be filed under one of them.
    for (const auto& c : loaded->categories)
        if (c.isActive && (c.parentCategoryId || c.isSystem))
            return AddTarget{QString(), loaded->categories};
    return std::nullopt;
}

void ExpanseScreenDesktop::renderExpensePane()
{
    // deleteLater keeps the old header alive until control is back in the event loop, since a
    // redraw may be reached from a handler of its own button. Hiding it keeps it from showing
    // beside the new one until then.
    if (m_header) {
        m_headerHost->removeWidget(m_header);
        m_header->hide();
        m_header->deleteLater();
        m_header = nullptr;
    }
    const auto* loaded = std::get_if<ExpenseCategoryLoaded>(&m_categoryCubit->state());
    // Until the categories are loaded the message replaces the tabs, and the early return leaves
    // the header slot empty.
    m_empty->setVisible(!loaded);
    m_tabsArea->setVisible(loaded != nullptr);
    if (!loaded)
        return;
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("expensePaneHeader"));
    m_header->setFixedHeight(60);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(16, 12, 16, 12);
    auto* icon = new QLabel(m_header);
    icon->setPixmap(expense_icons::pixmap(expense_icons::Glyph::receipt, 22, AppColors::primaryBlue));
    row->addWidget(icon);
    auto* title = new QLabel(loaded->selectedCategory ? expense_codes::displayName(*loaded->selectedCategory) : loc("expenseAll"), m_header);
    title->setObjectName(QStringLiteral("expensePaneTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: %1;").arg(cssColor(AppColors::textDark)));
    row->addWidget(title, 1);
    if (const auto target = addExpenseTarget()) {
        CustomButtonWithIcon::Options o;
        o.height = 35;
        o.compact = true;
        QFont f = font();
        f.setPixelSize(14);
        f.setBold(true);
        o.textStyle = f;
        // The handler keeps its own copy of the target, as the local one ends with this method. It
        // stays current because the header is rebuilt whenever the category state changes.
        auto* add = new CustomButtonWithIcon(loc("expenseAddExpense"), expense_icons::icon(expense_icons::Glyph::add, 16, Qt::white),
                                             [this, t = *target] { showAddExpenseDialog(t.categoryId, t.selectable); }, o, m_header);
        add->setObjectName(QStringLiteral("expenseAddButton"));
        row->addWidget(add);
    }
    m_headerHost->addWidget(m_header);
    renderTabs();
}

// Builds new contents for both tabs from the expense cubit's state. Both come from one state, so a
// load or a failure shows in both, while an empty list is judged for each tab separately: there
// may be templates but no expenses.
void ExpanseScreenDesktop::renderTabs()
{
    // `current` is a reference to the member pointer, so the member points to the new widget at
    // once. The old one is deleted later because the redraw may come from one of its own
    // callbacks, such as a delete press.
    auto replace = [](QVBoxLayout* host, QWidget*& current, QWidget* next) {
        if (current) {
            host->removeWidget(current);
            current->hide();
            current->deleteLater();
        }
        current = next;
        host->addWidget(next);
    };
    const auto& state = m_expenseCubit->state();
    const QString categoryId = selectedCategoryId();
    QWidget* expenses = nullptr;
    QWidget* recurring = nullptr;
    if (std::holds_alternative<ExpenseLoading>(state)) {
        expenses = new CircularProgressIndicator(this);
        recurring = new CircularProgressIndicator(this);
    } else if (const auto* failed = std::get_if<ExpenseError>(&state)) {
        const QPixmap error = AppIcons::pixmap(AppIcons::Icon::errorOutline, 48, AppColors::errorRed);
        expenses = new EmptyStateMessage(error, loc("expenseErrorLoadingExpenses"), failed->message, this);
        recurring = new EmptyStateMessage(error, loc("expenseErrorLoadingRecurring"), failed->message, this);
    } else if (const auto* loaded = std::get_if<ExpenseLoaded>(&state)) {
        if (loaded->expenses.empty()) {
            expenses = new EmptyStateMessage(expense_icons::pixmap(expense_icons::Glyph::receipt, 48, AppColors::primaryBlue), loc("expenseNoExpensesFound"),
                                             loc("expenseAddToGetStarted"), this);
        } else {
            ExpenseListView::Options o;
            o.expenses = loaded->expenses;
            o.canEdit = m_rights.editExpense;
            o.canDelete = m_rights.deleteExpense;
            // Captures the cubit rather than `this`, so looking up a status doesn't depend on the
            // screen and the view keeps the cubit alive.
            o.recurringStatus = [cubit = m_expenseCubit](const QString& id) { return cubit->getRecurringExpenseStatus(id); };
            o.onEdit = [this, categoryId](const ExpenseModel& e) { showEditExpenseDialog(e, categoryId); };
            o.onDelete = [this](const ExpenseModel& e) { confirmDeleteExpense(e); };
            expenses = new ExpenseListView(std::move(o), this);
        }
        if (loaded->recurringExpenses.empty()) {
            recurring = new EmptyStateMessage(expense_icons::pixmap(expense_icons::Glyph::repeat, 48, AppColors::primaryBlue), loc("expenseNoRecurringFound"),
                                              loc("expenseCreateRecurringToStart"), this);
        } else {
            RecurringExpenseListWidget::Options o;
            o.recurringExpenses = loaded->recurringExpenses;
            o.canEdit = m_rights.editExpense;
            o.canDelete = m_rights.deleteExpense;
            o.onEdit = [this, categoryId](const ExpenseModel& t) { showEditExpenseDialog(t, categoryId); };
            // These three pass an empty callback because nothing is left to do here: a list the
            // cubit publishes after the change redraws the tabs through onExpenseState.
            o.onPause = [this](const ExpenseModel& t) { RecurringExpenseActionDialog::showPause(this, m_expenseCubit, [] {}, t.id); };
            o.onResume = [this](const ExpenseModel& t) { RecurringExpenseActionDialog::showResume(this, m_expenseCubit, [] {}, t.id); };
            o.onStop = [this](const ExpenseModel& t) { RecurringExpenseActionDialog::showStop(this, m_expenseCubit, [] {}, t.id); };
            o.onDelete = [this](const ExpenseModel& t) { confirmDeleteRecurring(t); };
            recurring = new RecurringExpenseListWidget(std::move(o), this);
        }
    } else {
        // For a state that is neither loading, failed nor loaded. `replace` and the naming below
        // need a real widget for both tabs, so blank ones are used.
        expenses = new QWidget(this);
        recurring = new QWidget(this);
    }
    // A content widget that has named itself keeps its name; the others get the general one.
    expenses->setObjectName(expenses->objectName().isEmpty() ? QStringLiteral("expenseTabContent") : expenses->objectName());
    replace(m_expensesHost, m_expensesContent, expenses);
    replace(m_recurringHost, m_recurringContent, recurring);
    m_stack->setCurrentIndex(m_tab);
}

// The list is loaded directly too: if "All" is selected already, onCategoryState sees no new id
// and starts no load, yet the press still refreshes.
void ExpanseScreenDesktop::onAll()
{
    m_categoryCubit->selectCategory(std::nullopt);
    m_expenseCubit->loadExpenses(std::nullopt);
}

// A press both toggles the branch and selects the category. The first press on a closed one opens
// and selects it; the second closes it and leaves it selected.
void ExpanseScreenDesktop::onMainTap(const ExpenseCategoryModel& main)
{
    if (m_expanded.contains(main.id))
        m_expanded.remove(main.id);
    else
        m_expanded.insert(main.id);
    // Draws the toggled branch here, because selecting a category that is selected already need
    // not lead to a redraw.
    render();
    onCategoryTap(main);
}

void ExpanseScreenDesktop::onCategoryTap(const ExpenseCategoryModel& category)
{
    m_categoryCubit->selectCategory(category);
    m_expenseCubit->loadExpenses(category.id);
}

// Edits `category` if given, otherwise adds one, under `parentId` if that is set. The arguments
// are taken by value because the caller has returned long before the sheet closes.
QCoro::Task<void> ExpanseScreenDesktop::showAddCategoryDialog(std::optional<ExpenseCategoryModel> category, std::optional<QString> parentId)
{
    QPointer<ExpanseScreenDesktop> self(this);
    // The right is asked again at the press; m_rights, read once at construction, only decides
    // which actions are shown.
    QCoro::Task<bool> checking = expense_rights::allowsHere(category ? ModuleKey::editExpensesCategory : ModuleKey::addExpensesCategory, this);
    if (!co_await std::move(checking))
        co_return;
    QCoro::Task<QVariant> sheet = showRightSideModal([category, parentId] { return new AddExpanseCategoryDesktop(category, parentId); }, this, 0.4);
    const QVariant result = co_await std::move(sheet);
    // Just a bool true counts as saved. The type is checked first because QVariant::toBool also
    // turns other values, such as a non-empty string, into true.
    if (self && result.typeId() == QMetaType::Bool && result.toBool())
        m_categoryCubit->loadCategories();
}

// The order is question, right, busy check, deletion, toast. Nothing is changed before the user
// has agreed.
QCoro::Task<void> ExpanseScreenDesktop::showCategoryDeleteConfirmation(ExpenseCategoryModel category)
{
    QPointer<ExpanseScreenDesktop> self(this);
    const DeleteAlertDialog::Options o{.title = loc("itemsDeleteCategory"), .message = loc("itemsDeleteCategoryMessage"),
                                       .confirmText = loc("delete"), .cancelText = loc("cancel"), .confirmColor = AppColors::primaryBlue};
    QCoro::Task<bool> asking = DeleteAlertDialog::confirmed(this, o);
    const bool answer = co_await std::move(asking);
    if (!self || !answer)
        co_return;
    QCoro::Task<bool> checking = expense_rights::allowsHere(ModuleKey::deleteExpensesCategory, this);
    if (!co_await std::move(checking))
        co_return;
    std::shared_ptr<ExpenseCategoryCubit> cubit = m_categoryCubit;
    // A change already running could publish a failure that runWatched would take for this
    // deletion's, so the request is refused instead.
    if (cubit->isBusy()) {
        CommonSnackbar::showError(loc("expenseBusy"));
        co_return;
    }
    QString message;
    QCoro::Task<bool> deleting = runWatched<ExpenseCategoryCubit, ExpenseCategoryError>(cubit, [cubit, id = category.id] { return cubit->deleteCategory(id); }, &message);
    bool ok = co_await std::move(deleting);
    // If the screen was closed meanwhile, the deletion has still run to its end on the local
    // `cubit` reference; just the toast is dropped.
    if (!self)
        co_return;
    // A category the holder could not find is not reported as deleted either.
    if (const auto* loaded = std::get_if<ExpenseCategoryLoaded>(&cubit->state()); ok && loaded)
        for (const auto& c : loaded->categories)
            if (c.id == category.id)
                ok = false;
    // `message` is empty when no failure was published but the category is still listed. The toast
    // then shows the plain text without a colon and reason.
    if (ok)
        CommonSnackbar::showSuccess(loc("itemsCategoryDeleted"));
    else
        CommonSnackbar::showError(message.isEmpty() ? loc("expenseCategoryDeleteFailed") : loc("expenseCategoryDeleteFailed") + QStringLiteral(": ") + message);
}

QCoro::Task<void> ExpanseScreenDesktop::onMoveOrphan(ExpenseCategoryModel orphan)
{
    QPointer<ExpanseScreenDesktop> self(this);
    QCoro::Task<bool> checking = expense_rights::allowsHere(ModuleKey::editExpensesCategory, this);
    if (!co_await std::move(checking))
        co_return;
    std::vector<ExpenseCategoryModel> mains;
    if (const auto* loaded = std::get_if<ExpenseCategoryLoaded>(&m_categoryCubit->state()))
        mains = ExpenseCategoryTree::build(loaded->categories).mains;
    QCoro::Task<std::optional<QString>> asking = MoveCategoryDialog::show(orphan, this, mains);
    const std::optional<QString> target = co_await std::move(asking);
    if (!self || !target)
        co_return;
    std::shared_ptr<ExpenseCategoryCubit> cubit = m_categoryCubit;
    if (cubit->isBusy()) {
        CommonSnackbar::showError(loc("expenseBusy"));
        co_return;
    }
    // The whole model goes to updateCategory, so the copy keeps the orphan's other fields and
    // changes the parent alone.
    ExpenseCategoryModel moved = orphan;
    moved.parentCategoryId = *target;
    QString message;
    QCoro::Task<bool> moving = runWatched<ExpenseCategoryCubit, ExpenseCategoryError>(cubit, [cubit, moved] { return cubit->updateCategory(moved); }, &message);
    bool ok = co_await std::move(moving);
    if (!self)
        co_return;
    // Success needs proof in the loaded list: the orphan's id with the chosen parent. If the cubit
    // publishes no error but the parent is unchanged, or no list is loaded, the move is reported
    // as failed.
    bool placed = false;
    if (const auto* loaded = std::get_if<ExpenseCategoryLoaded>(&cubit->state()))
        for (const auto& c : loaded->categories)
            placed = placed || (c.id == orphan.id && c.parentCategoryId == *target);
    if (ok && placed)
        CommonSnackbar::showSuccess(loc("expenseCategoryMoved"));
    else
        CommonSnackbar::showError(message.isEmpty() ? loc("expenseCategoryMoveFailed") : loc("expenseCategoryMoveFailed") + QStringLiteral(": ") + message);
}

// Not a coroutine itself: it returns openExpenseForm's task, and the arguments are moved into that
// coroutine, where they live as long as the form needs them.
QCoro::Task<void> ExpanseScreenDesktop::showAddExpenseDialog(QString categoryId, std::optional<std::vector<ExpenseCategoryModel>> selectableCategories)
{
    return openExpenseForm(ModuleKey::addExpenses, std::move(categoryId), std::nullopt, std::move(selectableCategories));
}

QCoro::Task<void> ExpanseScreenDesktop::showEditExpenseDialog(ExpenseModel expense, QString categoryId)
{
    return openExpenseForm(ModuleKey::editExpenses, std::move(categoryId), std::move(expense), std::nullopt);
}

QCoro::Task<void> ExpanseScreenDesktop::openExpenseForm(ModuleKey right, QString categoryId, std::optional<ExpenseModel> expense,
                                                        std::optional<std::vector<ExpenseCategoryModel>> selectable)
{
    QCoro::Task<bool> checking = expense_rights::allowsHere(right, this);
    if (!co_await std::move(checking))
        co_return;
    // Local copies, so that the [=] lambda below captures the shared pointers. Naming the members
    // there would capture `this` instead.
    auto accounts = m_accountCubit;
    auto expenses = m_expenseCubit;
    // The holder reloads its list after a save, so the sheet's result is not needed.
    QCoro::Task<QVariant> sheet = showRightSideModal(
        [=] { return new AddExpanseScreen(categoryId, expense, selectable, accounts, expenses); }, this, 0.4);
    co_await std::move(sheet);
}

// The deletion runs after this method has returned and `expense` is gone, so the lambda carries
// its own cubit reference and id.
QCoro::Task<void> ExpanseScreenDesktop::confirmDeleteExpense(ExpenseModel expense)
{
    std::shared_ptr<ExpenseCubit> cubit = m_expenseCubit;
    return deleteAfterConfirmation(loc("expenseDeleteTitle"), loc("expenseDeleteMessage"),
                                   [cubit, id = expense.id] { return cubit->deleteExpense(id); });
}

QCoro::Task<void> ExpanseScreenDesktop::confirmDeleteRecurring(ExpenseModel tmpl)
{
    std::shared_ptr<ExpenseCubit> cubit = m_expenseCubit;
    return deleteAfterConfirmation(loc("expenseDeleteRecurringTitle"), loc("expenseDeleteRecurringMessage"),
                                   [cubit, id = tmpl.id] { return cubit->deleteRecurringExpense(id); });
}

// The shared path for expenses and templates. `deletion` is merely passed along and gets called
// inside runWatched, after the user has agreed and the cubit is free; cancelling never starts it.
QCoro::Task<void> ExpanseScreenDesktop::deleteAfterConfirmation(QString title, QString message, std::function<QCoro::Task<void>()> deletion)
{
    QPointer<ExpanseScreenDesktop> self(this);
    const DeleteAlertDialog::Options o{.title = title, .message = message, .confirmText = loc("delete"), .cancelText = loc("cancel")};
    QCoro::Task<bool> asking = DeleteAlertDialog::confirmed(this, o);
    const bool answer = co_await std::move(asking);
    if (!self || !answer)
        co_return;
    std::shared_ptr<ExpenseCubit> cubit = m_expenseCubit;
    if (cubit->isBusy()) {
        CommonSnackbar::showError(loc("expenseBusy"));
        co_return;
    }
    // The holder checks the right, deletes and reports its success itself.
    QString failure;
    // When `ok` is false, `failure` has been filled with the text of the published error, so the
    // toast can use it as it is.
    QCoro::Task<bool> deleting = runWatched<ExpenseCubit, ExpenseError>(cubit, std::move(deletion), &failure);
    const bool ok = co_await std::move(deleting);
    if (self && !ok)
        CommonSnackbar::showError(failure);
}
