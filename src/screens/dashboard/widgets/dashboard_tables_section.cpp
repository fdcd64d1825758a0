/*
 * Shows three cards side by side: recent invoices, low stock items and recent purchases, with up
 * to five rows in each. The constructor builds the fixed frames, and fill empties and rebuilds
 * their bodies from the stored lists and rights, both after setData and after a language change. A
 * row carries the id of its record and copies of the handlers, and a click or menu choice ends in
 * callIf with that id. The menu values are plain strings that link the value lists, the entry
 * texts, icons and colours, and the dispatch lambdas.
 */
#include "screens/dashboard/widgets/dashboard_tables_section.h"

#include "generated/app_localizations.h"
#include "screens/dashboard/widgets/dashboard_card.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "utils/utills.h"

#include "utils/shown_dates.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/tap_frame.h"
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kRed = QColor::fromRgb(0xD32F2F);
const QColor kGreen = QColor::fromRgb(0x43A047);
// The most rows a table shows; further records in the lists are left out.
constexpr int kRows = 5;

// One row of a table: light blue while the pointer is over it; a click outside the menu button
// runs `onClick`.
class DashboardRow : public InsideTapFrame {
public:
    DashboardRow(std::function<void()> onClick, QWidget* parent)
        : InsideTapFrame(std::move(onClick), parent)
    {
        setObjectName(QStringLiteral("dashboardRow"));
        setAttribute(Qt::WA_StyledBackground, true);
        setAttribute(Qt::WA_Hover, true);
        paint(false);
        // The hand cursor appears only on rows that react to a click; low stock rows are made
        // without a click handler.
        if (hasTap())
            setCursor(Qt::PointingHandCursor);
    }
    // Kept in step with the background by paint, so the hover state can be read from outside.
    bool hovered = false;

protected:
    void enterEvent(QEnterEvent*) override { paint(true); }
    void leaveEvent(QEvent*) override { paint(false); }

private:
    // Rewrites the whole sheet for the new state. The rule names the row, so the cells keep their
    // own transparent background and let the row colour show through.
    void paint(bool on)
    {
        hovered = on;
        setStyleSheet(QStringLiteral("#dashboardRow{background:%1;border:none;border-bottom:1px solid %2;}")
                          .arg(on ? cssColor(AppColors::lightBlue) : QStringLiteral("transparent"), cssColor(AppColors::border)));
    }
};

// Text for one column. Its colour and background are set here, so a caller that gives the label
// another sheet has to repeat the colour.
QLabel* cell(const QString& text, QWidget* parent, int weight = QFont::Normal, const QColor& color = AppColors::textDark)
{
    auto* l = new QLabel(text, parent);
    l->setFont(AppTheme::baseFont(12, weight));
    l->setStyleSheet(QStringLiteral("color:%1;border:none;background:transparent;").arg(cssColor(color)));
    // Replaces the label's own minimum, which would be the full text width. Long names are cut off
    // and do not push the columns out of line, and the tooltip still shows them in full.
    l->setMinimumWidth(10);
    l->setToolTip(text);
    return l;
}

struct MenuEntry {
    QString value;
    const char* key;
};

// Maps a menu value to its translation key. Whatever is not matched gets the stock adjustment
// text, so a new value needs its own branch here, in entryIcon and in the dispatch lambda of its
// table.
QString entryKey(const QString& value, bool item)
{
    if (value == QLatin1String("edit"))
        return QStringLiteral("dashMenuEdit");
    if (value == QLatin1String("duplicate"))
        return QStringLiteral("dashMenuDuplicate");
    if (value == QLatin1String("preview"))
        return QStringLiteral("dashMenuPreview");
    if (value == QLatin1String("print"))
        return QStringLiteral("dashMenuPrint");
    if (value == QLatin1String("download"))
        return QStringLiteral("dashMenuDownloadPdf");
    if (value == QLatin1String("detail"))
        return QStringLiteral("dashMenuDetail");
    (void)item;
    return QStringLiteral("dashMenuAdjustStock");
}

FrameIcons::Icon entryIcon(const QString& value)
{
    if (value == QLatin1String("edit"))
        return FrameIcons::Icon::edit;
    if (value == QLatin1String("duplicate"))
        return FrameIcons::Icon::file;
    if (value == QLatin1String("preview"))
        return FrameIcons::Icon::description;
    if (value == QLatin1String("print"))
        return FrameIcons::Icon::receipt;
    if (value == QLatin1String("download"))
        return FrameIcons::Icon::download;
    if (value == QLatin1String("detail"))
        return FrameIcons::Icon::list;
    // Reached by "adjust_stock", and by any value without a branch above.
    return FrameIcons::Icon::settings;
}

QColor entryColor(const QString& value)
{
    if (value == QLatin1String("edit"))
        return AppColors::accentOrange;
    if (value == QLatin1String("duplicate") || value == QLatin1String("detail") || value == QLatin1String("adjust_stock"))
        return AppColors::primaryBlue;
    // Preview, print and download take the plain text colour.
    return AppColors::textDark;
}

// The three-dots button with the row's menu; a choice runs `dispatch` with the entry's value.
QToolButton* menuButton(const QStringList& values, bool item, std::function<void(const QString&)> dispatch, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("rowMenuButton"));
    b->setText(QStringLiteral("⋮"));
    b->setFont(AppTheme::baseFont(16, QFont::Bold));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton{border:none;color:%1;padding:0 6px;} QToolButton::menu-indicator{image:none;}")
                         .arg(cssColor(AppColors::textGrey)));
    // The menu is a child of the button and goes away with the row.
    auto* menu = new QMenu(b);
    for (const QString& v : values) {
        // The temporary Latin-1 bytes last until the end of this statement, which is long enough
        // for the lookup.
        QAction* a = menu->addAction(FrameIcons::icon(entryIcon(v), 16, entryColor(v)), loc(entryKey(v, item).toLatin1().constData()));
        // The choice is recognised by this value and not by its text, so dispatching does not
        // depend on the language.
        a->setData(v);
    }
    QObject::connect(menu, &QMenu::triggered, b, [dispatch](QAction* a) { dispatch(a->data().toString()); });
    b->setMenu(menu);
    // Opens the menu as soon as the button is pressed; the button has no action of its own.
    b->setPopupMode(QToolButton::InstantPopup);
    return b;
}

// Empties a card body before it is refilled. The layout itself stays, and with it the card's title
// row, which lies outside the body.
void clear(QVBoxLayout* layout)
{
    while (QLayoutItem* it = layout->takeAt(0)) {
        // Out of the tree at once (lookups and layouts no longer see it), freed on the next turn
        // since the old row may be the sender of the click being handled.
        if (QWidget* w = it->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // A nested layout is its own layout item, so `l` and `it` are then the same object and
        // just one delete may run. For a widget, `it` is only the wrapper and is freed separately.
        if (QLayout* l = it->layout())
            delete l;
        delete it;
    }
}

// An unset handler is skipped, so the owner may leave out actions it does not offer.
void callIf(const DashboardTablesSection::Handler& h, const QString& id)
{
    if (h)
        h(id);
}

} // namespace

// Viewing actions are offered regardless of rights; edit and duplicate come in front when allowed.
// With edit false and duplicate true the list is duplicate, preview, print, download.
QStringList DashboardTablesSection::billMenuValues(bool edit, bool duplicate)
{
    QStringList v;
    if (edit)
        v << QStringLiteral("edit");
    if (duplicate)
        v << QStringLiteral("duplicate");
    v << QStringLiteral("preview") << QStringLiteral("print") << QStringLiteral("download");
    return v;
}

// The detail entry is always there, so the menu is never empty even for a user without rights.
QStringList DashboardTablesSection::itemMenuValues(bool edit, bool adjust)
{
    QStringList v{QStringLiteral("detail")};
    if (edit)
        v << QStringLiteral("edit");
    if (adjust)
        v << QStringLiteral("adjust_stock");
    return v;
}

DashboardTablesSection::DashboardTablesSection(Handlers handlers, QWidget* parent)
    : QWidget(parent)
    , m_handlers(std::move(handlers))
{
    setObjectName(QStringLiteral("dashboardTablesSection"));
    auto* col = bareLayout<QVBoxLayout>(this, 10);
    m_title = dashboardHeading(this);
    col->addWidget(m_title);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // The three arrays run in parallel: 0 is invoices, 1 low stock, 2 purchases. retranslateUi and
    // fill use the same numbers for m_cardTitles, m_cards and m_bodies, so a change of order has
    // to be made in all of them.
    const FrameIcons::Icon icons[3] = {FrameIcons::Icon::receipt, FrameIcons::Icon::hourglass, FrameIcons::Icon::shoppingCart};
    const QColor colors[3] = {AppColors::primaryBlue, kRed, kGreen};
    const char* names[3] = {"recentInvoicesCard", "lowStockCard", "recentPurchasesCard"};
    for (int i = 0; i < 3; ++i) {
        auto* card = new DashboardCard(this);
        card->setObjectName(QString::fromLatin1(names[i]));
        // The base class ties its sheet to its own object name. The card has just been renamed, so
        // the same look is set again under the new name.
        card->setStyleSheet(QStringLiteral("#%1{background:white;border:1px solid %2;border-radius:10px;}")
                                .arg(QString::fromLatin1(names[i]), cssColor(AppColors::border)));
        auto* cardCol = new QVBoxLayout(card);
        cardCol->setContentsMargins(0, 10, 0, 8);
        cardCol->setSpacing(0);
        auto* head = new QHBoxLayout;
        head->setContentsMargins(12, 0, 12, 8);
        auto* icon = new QLabel(card);
        icon->setPixmap(FrameIcons::pixmap(icons[i], 18, colors[i]));
        icon->setStyleSheet(QStringLiteral("border:none;"));
        head->addWidget(icon);
        m_cardTitles[i] = new QLabel(card);
        m_cardTitles[i]->setFont(AppTheme::baseFont(14, QFont::DemiBold));
        m_cardTitles[i]->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(AppColors::textDark)));
        head->addWidget(m_cardTitles[i], 1);
        cardCol->addLayout(head);
        // Only this inner layout is cleared and refilled; the title above it and the stretch below
        // stay.
        m_bodies[i] = new QVBoxLayout;
        m_bodies[i]->setSpacing(0);
        cardCol->addLayout(m_bodies[i]);
        cardCol->addStretch(1);
        m_cards[i] = card;
        // Aligned to the top, each card keeps the height of its own rows and is not stretched to
        // match the tallest one.
        row->addWidget(card, 1, Qt::AlignTop);
    }
    col->addLayout(row);
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &DashboardTablesSection::retranslateUi);
    // Also runs fill, so the cards show their "nothing here" texts until the first setData.
    retranslateUi();
}

// Copies the lists and rights, because a later language change has to rebuild the rows without the
// caller. The rights take effect through the rebuilt menus.
void DashboardTablesSection::setData(const std::vector<RecentInvoice>& recentInvoices, const std::vector<LowStockItem>& lowStockItems,
                                     const std::vector<RecentPurchase>& recentPurchases, const Rights& rights)
{
    m_invoices = recentInvoices;
    m_items = lowStockItems;
    m_purchases = recentPurchases;
    m_rights = rights;
    fill();
}

void DashboardTablesSection::retranslateUi()
{
    m_title->setText(loc("dashTablesTitle"));
    m_cardTitles[0]->setText(loc("dashRecentInvoices"));
    m_cardTitles[1]->setText(loc("dashLowStockItems"));
    m_cardTitles[2]->setText(loc("dashRecentPurchases"));
    // Column headings, empty texts and menu entries are translated while the rows are built, so
    // the rows are made again.
    fill();
}

// Rebuilds all three bodies from the members. The old rows are freed later and not at once, which
// allows a handler started by one of them to call setData.
void DashboardTablesSection::fill()
{
    // The grey band with the column names. Its stretch factors have to match those of the cells in
    // the rows, or headings and values drift apart.
    auto header = [](QWidget* parent, const QList<QPair<QString, int>>& columns) {
        auto* band = new QFrame(parent);
        band->setObjectName(QStringLiteral("tableHeader"));
        band->setAttribute(Qt::WA_StyledBackground, true);
        band->setStyleSheet(QStringLiteral("#tableHeader{background:#F3F5F9;border:none;}"));
        auto* h = new QHBoxLayout(band);
        h->setContentsMargins(12, 6, 12, 6);
        for (const auto& [text, stretch] : columns)
            h->addWidget(cell(text, band, QFont::DemiBold, AppColors::textGrey), stretch);
        return band;
    };
    // Stands in for the whole table, heading band included, when a list is empty.
    auto empty = [](QWidget* parent, const QString& text) {
        auto* l = cell(text, parent, QFont::Normal, AppColors::textGrey);
        l->setObjectName(QStringLiteral("emptyText"));
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumHeight(80);
        return l;
    };
    const QString number = loc("dashInvoiceNumberColumn");
    const QList<QPair<QString, int>> billColumns = {{number, 2}, {loc("date"), 2}, {loc("amount"), 2}, {loc("actions"), 1}};

    // Serves both bill tables: `rows` may be either list type, and `sale` picks the rights, the
    // handlers and the empty text.
    auto billRows = [&](int card, const auto& rows, bool sale) {
        QWidget* parent = m_cards[card];
        QVBoxLayout* body = m_bodies[card];
        clear(body);
        if (rows.empty()) {
            body->addWidget(empty(parent, loc(sale ? "dashNoRecentInvoices" : "dashNoRecentPurchases")));
            return;
        }
        body->addWidget(header(parent, billColumns));
        const bool edit = sale ? m_rights.editSaleBill : m_rights.editPurchaseBill;
        const bool duplicate = sale ? m_rights.createSaleBill : m_rights.createPurchaseBill;
        int shown = 0;
        for (const auto& r : rows) {
            // The counter is compared before it is raised, so five rows pass with 0 to 4 and the
            // sixth record ends the loop.
            if (shown++ == kRows)
                break;
            QString id = r.id;
            // Capturing this reference by value copies the handlers into the lambdas, so a row
            // does not depend on the section's member when it is clicked.
            const Handlers& hs = m_handlers;
            // A click on the row does the same as the preview entry of its menu.
            auto* row = new DashboardRow([hs, id, sale] { callIf(sale ? hs.onPreviewInvoice : hs.onPreviewPurchase, id); }, parent);
            row->setProperty("rowId", id);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(12, 4, 6, 4);
            QString text;
            // The two record types name their number differently. The test is made at compile time
            // for each list type, and the branch that does not fit is not compiled.
            if constexpr (requires { r.invoiceNumber; })
                text = r.invoiceNumber;
            else
                text = r.purchaseNumber;
            h->addWidget(cell(text, row, QFont::Medium), 2);
            h->addWidget(cell(ShownDates::format(r.date), row), 2);
            h->addWidget(cell(Utils::formatAmount(r.amount), row), 2);
            // Covers the values that billMenuValues can return; any other value does nothing.
            auto dispatch = [hs, id, sale](const QString& v) {
                if (v == QLatin1String("edit"))
                    callIf(sale ? hs.onEditInvoice : hs.onEditPurchase, id);
                else if (v == QLatin1String("duplicate"))
                    callIf(sale ? hs.onDuplicateInvoice : hs.onDuplicatePurchase, id);
                else if (v == QLatin1String("preview"))
                    callIf(sale ? hs.onPreviewInvoice : hs.onPreviewPurchase, id);
                else if (v == QLatin1String("print"))
                    callIf(sale ? hs.onPrintInvoice : hs.onPrintPurchase, id);
                else if (v == QLatin1String("download"))
                    callIf(sale ? hs.onDownloadInvoice : hs.onDownloadPurchase, id);
            };
            // The holder takes the stretch of the column, so the button keeps its natural size at
            // the left edge.
            auto* actions = new QWidget(row);
            auto* ah = new QHBoxLayout(actions);
            ah->setContentsMargins(0, 0, 0, 0);
            ah->addWidget(menuButton(billMenuValues(edit, duplicate), false, dispatch, actions), 0, Qt::AlignLeft);
            h->addWidget(actions, 1);
            body->addWidget(row);
        }
    };
    billRows(0, m_invoices, true);
    billRows(2, m_purchases, false);

    QWidget* parent = m_cards[1];
    QVBoxLayout* body = m_bodies[1];
    clear(body);
    if (m_items.empty()) {
        body->addWidget(empty(parent, loc("dashNoLowStockItems")));
        // Leaves fill altogether and not just this table, so the low stock part has to remain the
        // last step.
        return;
    }
    body->addWidget(header(parent, {{loc("dashItemNameColumn"), 3}, {loc("dashQtyRemainingColumn"), 2}, {loc("actions"), 1}}));
    int shown = 0;
    for (const auto& item : m_items) {
        if (shown++ == kRows)
            break;
        const QString id = item.itemId;
        const Handlers& hs = m_handlers;
        // The empty handler makes a row that only lights up under the pointer; item actions are
        // reached through the menu.
        auto* row = new DashboardRow({}, parent);
        row->setProperty("rowId", id);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(12, 4, 6, 4);
        h->addWidget(cell(item.itemName, row, QFont::Medium), 3);
        // Without the holder the pill would be stretched over the whole column; this way its
        // tinted background fits closely around the number.
        auto* qtyHolder = new QWidget(row);
        auto* qh = new QHBoxLayout(qtyHolder);
        qh->setContentsMargins(0, 0, 0, 0);
        auto* pill = cell(QString::number(item.quantity), qtyHolder, QFont::Bold, kRed);
        pill->setObjectName(QStringLiteral("qtyPill"));
        // Replaces the sheet set by cell, so the text colour is given again. The background is
        // kRed written out, D3 2F 2F being 211, 47, 47, at 10 percent opacity, so the two have to
        // be changed together.
        pill->setStyleSheet(QStringLiteral("color:%1;background:rgba(211,47,47,0.10);border:none;border-radius:8px;padding:1px 8px;")
                                .arg(cssColor(kRed)));
        qh->addWidget(pill, 0, Qt::AlignLeft);
        h->addWidget(qtyHolder, 2);
        // The counterpart for itemMenuValues; its strings have to stay the same as the ones built
        // there.
        auto dispatch = [hs, id](const QString& v) {
            if (v == QLatin1String("detail"))
                callIf(hs.onItemDetail, id);
            else if (v == QLatin1String("edit"))
                callIf(hs.onEditItem, id);
            else if (v == QLatin1String("adjust_stock"))
                callIf(hs.onAdjustStock, id);
        };
        auto* actions = new QWidget(row);
        auto* ah = new QHBoxLayout(actions);
        ah->setContentsMargins(0, 0, 0, 0);
        ah->addWidget(menuButton(itemMenuValues(m_rights.editItem, m_rights.stockAdjustment), true, dispatch, actions), 0, Qt::AlignLeft);
        h->addWidget(actions, 1);
        body->addWidget(row);
    }
}
