/*
 * Lets the user pick one category, a sort column and a direction for the item list, working on a
 * private copy, m_w, that reaches the caller only when a button closes the panel. Picks go through
 * the choose methods, which change m_w and then set the widgets from it; render() also runs when
 * the category holder reports a change, since the chosen category may be gone by then. show() puts
 * the panel in a dialog, waits, and returns the emitted result, or nothing when the dialog ended
 * without one.
 */
#include "screens/items/item_filter_modal.h"

#include "cubit/category/category_cubit.h"
#include "generated/app_localizations.h"
#include "screens/items/items_support.h"
#include "utils/app_colors.h"
#include "widgets/common/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The order here is the order in the sort list. A column added here also needs a case in
// sortLabel(), or it is listed with an empty label.
const std::vector<ItemSortColumn> kColumns = {ItemSortColumn::name, ItemSortColumn::sellingPrice, ItemSortColumn::purchasePrice,
                                              ItemSortColumn::updatedAt};
// The pick list works with text ids, so a column travels as its enum number: a column with value 2
// becomes "2", and the pick callback turns it back with toInt().
QString columnId(ItemSortColumn c) { return QString::number(int(c)); }
} // namespace

ItemFilterModal::ItemFilterModal(std::optional<QString> categoryId, QString categoryName, ItemSortColumn sortBy, ItemSortDirection direction,
                                 std::shared_ptr<CategoryCubit> categories, QWidget* parent)
    : QWidget(parent)
    , m_w{std::move(categoryId), std::move(categoryName), sortBy, direction}
    , m_categories(std::move(categories))
{
    setObjectName(QStringLiteral("itemFilterModal"));
    setMinimumWidth(380);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 18, 20, 18);
    col->setSpacing(10);
    col->addWidget(invTitle(loc("itemsFilterItems"), 15, AppColors::textDark, this));
    auto caption = [this](const QString& t) {
        auto* l = new QLabel(t, this);
        l->setStyleSheet(QStringLiteral("color: #222B45; font-weight: 600;"));
        return l;
    };
    col->addWidget(caption(loc("category")));
    m_categoryPick = new IdPickList(QString(), loc("category"), [this](std::optional<QString> name) { chooseCategory(name); }, true, {}, this);
    m_categoryPick->setObjectName(QStringLiteral("filterCategory"));
    col->addWidget(m_categoryPick);
    col->addWidget(caption(loc("itemsSortBy")));
    m_sortPick = new IdPickList(QString(), loc("itemsSortBy"), [this](std::optional<QString> id) {
        if (!id)
            return chooseSort(std::nullopt);
        chooseSort(ItemSortColumn(id->toInt()));
    }, true, {}, this);
    m_sortPick->setObjectName(QStringLiteral("filterSortBy"));
    std::vector<IdPickList::Entry> sorts;
    for (auto c : kColumns)
        sorts.push_back({columnId(c), sortLabel(c)});
    m_sortPick->setEntries(sorts, columnId(m_w.sortBy));
    col->addWidget(m_sortPick);
    col->addWidget(caption(loc("itemsSortOrder")));
    auto* toggle = new QHBoxLayout();
    m_ascending = new QPushButton(QStringLiteral("↑ ") + loc("itemsAscending"), this);
    m_ascending->setObjectName(QStringLiteral("filterAscending"));
    m_descending = new QPushButton(QStringLiteral("↓ ") + loc("itemsDescending"), this);
    m_descending->setObjectName(QStringLiteral("filterDescending"));
    for (auto* b : {m_ascending, m_descending}) {
        b->setCheckable(true);
        b->setMinimumHeight(40);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid #E3E8F0; border-radius: 8px; color: #222B45; }"
                                        "QPushButton:checked { background: #EAF0FB; border: 1px solid ") + AppColors::primaryBlue.name() + QStringLiteral("; color: ") + AppColors::primaryBlue.name() + QStringLiteral("; font-weight: 600; }"));
        toggle->addWidget(b, 1);
    }
    connect(m_ascending, &QPushButton::clicked, this, [this] { chooseDirection(ItemSortDirection::ascending); });
    connect(m_descending, &QPushButton::clicked, this, [this] { chooseDirection(ItemSortDirection::descending); });
    col->addLayout(toggle);
    col->addSpacing(8);
    auto* buttons = new QHBoxLayout();
    auto* clear = new QPushButton(loc("itemsClear"), this);
    clear->setObjectName(QStringLiteral("filterClear"));
    clear->setMinimumHeight(44);
    clear->setStyleSheet(QStringLiteral("QPushButton { background: #F6F8FA; color: ") + AppColors::primaryBlue.name() + QStringLiteral("; border: none; border-radius: 4px; font-weight: 600; }"));
    auto* apply = new QPushButton(loc("itemsApplyFilters"), this);
    apply->setObjectName(QStringLiteral("filterApply"));
    apply->setMinimumHeight(44);
    apply->setStyleSheet(QStringLiteral("QPushButton { background: ") + AppColors::primaryBlue.name() + QStringLiteral("; color: white; border: none; border-radius: 6px; font-weight: bold; }"));
    buttons->addWidget(clear, 1);
    buttons->addWidget(apply, 1);
    col->addLayout(buttons);
    // The result is emitted before the dialog closes, because show() reads it once the close
    // resumes it. Clear sends defaults() and leaves m_w alone.
    connect(clear, &QPushButton::clicked, this, [this] {
        emit finished(defaults());
        closeInvDialog(this, QVariant(true));
    });
    connect(apply, &QPushButton::clicked, this, [this] {
        emit finished(m_w);
        closeInvDialog(this, QVariant(false));
    });

    // Listening starts before the fetch, so a state change during the fetch is not missed. The
    // render() at the end draws whatever is known already.
    connect(m_categories.get(), &CubitBase::changed, this, [this] { render(); });
    if (!std::holds_alternative<CategoryLoaded>(m_categories->state()))
        m_categories->fetchCategories();
    render();
}

ItemFilterResult ItemFilterModal::defaults()
{
    return {std::nullopt, kAllCategories, ItemSortColumn::updatedAt, ItemSortDirection::descending};
}

QString ItemFilterModal::sortLabel(ItemSortColumn column)
{
    switch (column) {
    case ItemSortColumn::name: return loc("name");
    case ItemSortColumn::sellingPrice: return loc("sellingPrice");
    case ItemSortColumn::purchasePrice: return loc("purchasePrice");
    case ItemSortColumn::updatedAt: return loc("itemsLastUpdated");
    }
    return QString();
}

// Rebuilds the category list from the holder and corrects m_w where it no longer fits. Entries use
// the category name as their id, so a second category with the same name is left out: Food, Food
// and Tools give All Categories, Food, Tools.
void ItemFilterModal::render()
{
    std::vector<IdPickList::Entry> entries{{kAllCategories, kAllCategories}};
    if (const auto* loaded = std::get_if<CategoryLoaded>(&m_categories->state())) {
        bool found = m_w.categoryName == kAllCategories;
        for (const auto& c : loaded->categories) {
            if (std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e.id == c.name; }))
                entries.push_back({c.name, c.name});
            found = found || c.name == m_w.categoryName;
        }
        // A category deleted or renamed since the filter was set falls back to all categories.
        if (!found) {
            m_w.categoryName = kAllCategories;
            m_w.categoryId.reset();
        }
    } else if (m_w.categoryName != kAllCategories) {
        // While the list is not loaded, the category in use stays selectable, so its filter is not
        // reset before the names can be compared.
        entries.push_back({m_w.categoryName, m_w.categoryName});
    }
    m_categoryPick->setEntries(entries, m_w.categoryName);
    // Both buttons are checkable and not grouped, so a click on the checked one unchecks it;
    // setting both from m_w leaves exactly one checked.
    m_ascending->setChecked(m_w.sortDirection == ItemSortDirection::ascending);
    m_descending->setChecked(m_w.sortDirection == ItemSortDirection::descending);
}

void ItemFilterModal::chooseCategory(const std::optional<QString>& name)
{
    m_w.categoryName = name.value_or(kAllCategories);
    // No id stands for all categories, so the id goes when that entry is picked. Before the list
    // is loaded the id is kept, as the only other entry on offer is the category already in use.
    if (m_w.categoryName == kAllCategories) {
        m_w.categoryId.reset();
    } else if (const auto* loaded = std::get_if<CategoryLoaded>(&m_categories->state())) {
        m_w.categoryId.reset();
        for (const auto& c : loaded->categories)
            if (c.name == m_w.categoryName) {
                m_w.categoryId = c.id;
                break;
            }
        if (!m_w.categoryId && !loaded->categories.empty())
            m_w.categoryId = loaded->categories.front().id;
    }
    render();
}

// No column leaves the sort unchanged, but the list selection is set again either way, so a
// cleared pick does not leave the list empty while m_w still holds a column.
void ItemFilterModal::chooseSort(std::optional<ItemSortColumn> column)
{
    if (column)
        m_w.sortBy = *column;
    m_sortPick->setSelectedItem(columnId(m_w.sortBy));
}

void ItemFilterModal::chooseDirection(ItemSortDirection direction)
{
    m_w.sortDirection = direction;
    render();
}

QCoro::Task<std::optional<ItemFilterResult>> ItemFilterModal::show(QWidget* context, const ItemFilterResult& current,
                                                                 std::shared_ptr<CategoryCubit> categories)
{
    auto* modal = new ItemFilterModal(current.categoryId, current.categoryName, current.sortBy, current.sortDirection, std::move(categories));
    // Shared by the coroutine and the signal handler, so it stays valid whichever ends first. The
    // modal pointer is not used after the wait.
    auto result = std::make_shared<std::optional<ItemFilterResult>>();
    QObject::connect(modal, &ItemFilterModal::finished, modal, [result](const ItemFilterResult& r) { *result = r; });
    const QVariant v = co_await showInvDialog(context, modal, 420);
    // Both buttons close with a valid QVariant, true or false, so an invalid one means that
    // neither was used.
    if (!v.isValid())
        co_return std::nullopt;
    co_return *result;
}
