/*
 * Lets the user tick items for the dairy card and returns their ids on Save. The page is built
 * first with a spinner, then loadItems() reads the company's items and fillList() switches to the
 * list. From then on typing and clicking change only m_searchQuery or m_selected, and fillList()
 * redraws the rows from them.
 */
#include "screens/printer_settings/milk_collection_items_dialog.h"

#include "cubit/printer_settings/printer_settings_data.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/desktop_search_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

MilkCollectionItemsDialog::MilkCollectionItemsDialog(QStringList selectedItemIds, QWidget* parent)
    : SidePanelDialog(parent)
    , m_selected(std::move(selectedItemIds))
{
    setObjectName(QStringLiteral("milkCollectionItemsDialog"));
    // The page comes first, because loadItems() ends in fillList(), which draws into its widgets.
    rebuild();
    // The query runs after the first paint, so the spinner shows while it runs.
    QTimer::singleShot(0, this, [this] { loadItems(); });
}

void MilkCollectionItemsDialog::loadItems()
{
    try {
        const std::optional<QString> company = SessionManager::getCompanyId();
        // Without a company id the query is skipped and the list stays empty.
        if (company && !company->isEmpty())
            for (const ItemModel& item : getIt().get<PrinterSettingsData>()->items(*company))
                m_items.push_back({item.id, item.name});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Settings] Items of the dairy card cannot be read: ") + QString::fromUtf8(e.what()));
    }
    // Reached after a caught exception too, so the spinner gives way to the list page even when
    // reading failed.
    m_loading = false;
    fillList();
}

// An empty query returns all items. Otherwise both sides are lowered and compared by substring, so
// "GHE" finds "Cow Ghee". The loaded order is kept.
std::vector<MilkCollectionItemsDialog::Item> MilkCollectionItemsDialog::filteredItems() const
{
    if (m_searchQuery.isEmpty())
        return m_items;
    std::vector<Item> shown;
    const QString query = m_searchQuery.toLower();
    for (const Item& item : m_items)
        if (item.name.toLower().contains(query))
            shown.push_back(item);
    return shown;
}

void MilkCollectionItemsDialog::toggle(const QString& itemId)
{
    // Removal is tested first, so an item can be unticked at the limit. New ids go to the end:
    // unticking the first of three and ticking it again makes it the third in the saved list.
    if (m_selected.contains(itemId))
        m_selected.removeAll(itemId);
    else if (m_selected.size() < kLimit)
        m_selected.push_back(itemId);
    else
        CommonSnackbar::showError(QStringLiteral("Maximum 5 items allowed."), true);
    // Runs after a refusal as well; the tick marks come from m_selected, so the refused row stays
    // unticked.
    fillList();
}

QWidget* MilkCollectionItemsDialog::buildLayout(bool narrow)
{
    auto* page = new QWidget;
    auto* col = bareLayout<QVBoxLayout>(page, 0);
    QPushButton* save = actionButton(QStringLiteral("milkItemsSave"), QStringLiteral("Save"), QStyle::SP_DialogSaveButton, true);
    connect(save, &QPushButton::clicked, this, [this] { finish(QVariant(m_selected)); });
    const QString title = QStringLiteral("Dairy Card Items");
    col->addWidget(narrow ? narrowAppBar(title, {save}) : desktopTitleBar(title, {save}));

    // fillList() picks pages by number, so the spinner must be added first as 0 and the body
    // second as 1.
    m_states = new QStackedWidget;
    auto* spinner = new QWidget;
    auto* sc = new QVBoxLayout(spinner);
    sc->addWidget(new CircularProgressIndicator(nullptr, 36), 0, Qt::AlignCenter);
    m_states->addWidget(spinner);

    auto* body = new QWidget;
    auto* bc = new QVBoxLayout(body);
    bc->setContentsMargins(16, 12, 16, 12);
    bc->setSpacing(10);
    auto* hint = new QLabel(QStringLiteral("Select up to 5 items to show as columns on the Dairy Card (e.g. Cow, Buffalo, Ghee, Buttermilk)."));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color:#8F9BB3;font-size:12px;"));
    bc->addWidget(hint);
    m_search = new DesktopSearchField(QStringLiteral("Search items"), [this](const QString& text) {
        m_searchQuery = text;
        fillList();
    });
    m_search->setObjectName(QStringLiteral("milkItemsSearch"));
    bc->addWidget(m_search);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("milkItemsList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setStyleSheet(QStringLiteral("QListWidget{background:white;border-radius:6px;} QListWidget::item{padding:8px 6px;}"));
    // The row object is gone once toggle() redraws the list, so only its id, read out beforehand,
    // is passed on.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* row) { toggle(row->data(Qt::UserRole).toString()); });
    bc->addWidget(m_list, 1);
    m_empty = new QLabel;
    m_empty->setObjectName(QStringLiteral("milkItemsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(QStringLiteral("color:#8F9BB3;"));
    bc->addWidget(m_empty, 1);
    m_states->addWidget(body);
    col->addWidget(m_states, 1);
    // Puts the current query into the newly created field. It comes after the list and the empty
    // label exist, because the field's callback runs fillList(), which uses both.
    m_search->setText(m_searchQuery);
    fillList();
    return page;
}

void MilkCollectionItemsDialog::fillList()
{
    // Before buildLayout() has made the page there is nothing to draw into.
    if (!m_states)
        return;
    m_states->setCurrentIndex(m_loading ? 0 : 1);
    if (m_loading)
        return;
    m_search->setVisible(!m_items.empty());
    const std::vector<Item> shown = filteredItems();
    // Clearing the list loses the scroll position, so it is read first and restored once the rows
    // are back; otherwise ticking an item far down would jump to the top.
    const int scroll = m_list->verticalScrollBar() ? m_list->verticalScrollBar()->value() : 0;
    m_list->clear();
    for (const Item& item : shown) {
        auto* row = new QListWidgetItem(item.name, m_list);
        row->setData(Qt::UserRole, item.id);
        // Enabled is the only flag: Qt then does not flip the check mark itself, and a click
        // anywhere on the row goes through toggle() once.
        row->setFlags(Qt::ItemIsEnabled);
        row->setCheckState(m_selected.contains(item.id) ? Qt::Checked : Qt::Unchecked);
    }
    m_list->verticalScrollBar()->setValue(scroll);
    // Tells an empty item list from a search without a match. With rows to show, the old text may
    // stay, since the label is hidden below.
    if (m_items.empty())
        m_empty->setText(QStringLiteral("No items found. Add items first."));
    else if (shown.empty())
        m_empty->setText(QStringLiteral("No items match your search."));
    m_list->setVisible(!shown.empty());
    m_empty->setVisible(shown.empty());
}
