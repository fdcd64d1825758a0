#include "widgets/line_items/mobile/line_items_section_mobile.h"

#include "cubit/order_item_table/order_item_table_state.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "utils/app_colors.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

namespace {

constexpr int kTouch = 48;

QToolButton* squareButton(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setText(text);
    b->setMinimumSize(kTouch, kTouch);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

LineItemsSectionMobile::LineItemsSectionMobile(OrderItemTableState* state, Options options, QWidget* parent)
    : QWidget(parent)
    , m_o(std::move(options))
{
    setObjectName(QStringLiteral("lineItemsSectionMobile"));
    auto* col = bareLayout<QVBoxLayout>(this, 10);

    auto* head = new QFrame(this);
    head->setObjectName(QStringLiteral("lineItemsHead"));
    head->setStyleSheet(QStringLiteral("QFrame#lineItemsHead{background:white;border:1px solid %1;border-radius:10px;}"
                                       "QLineEdit{min-height:46px;padding:0 8px;border:1px solid %1;border-radius:6px;}"
                                       "QToolButton{border:1px solid %1;border-radius:6px;background:white;}")
                            .arg(AppColors::border.name()));
    auto* h = new QVBoxLayout(head);
    h->setContentsMargins(12, 8, 12, 10);
    h->setSpacing(8);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(loc("menuItems"), head);
    title->setStyleSheet(QStringLiteral("font-size:16px;font-weight:600;color:%1;border:none;").arg(AppColors::textDark.name()));
    top->addWidget(title);
    top->addStretch(1);
    m_priceMode = new QComboBox(head);
    m_priceMode->setObjectName(QStringLiteral("phonePriceTaxType"));
    m_priceMode->addItem(loc("saleEdWithoutTax"), 2);
    m_priceMode->addItem(loc("saleEdWithTax"), 1);
    m_priceMode->setMinimumSize(120, kTouch);
    connect(m_priceMode, &QComboBox::activated, this, [this](int i) { emit priceTaxTypeChosen(m_priceMode->itemData(i).toInt()); });
    top->addWidget(m_priceMode);
    m_add = squareButton(QStringLiteral("+"), QStringLiteral("phoneAddItemRow"), head);
    m_add->setToolTip(loc("gridAddRow"));
    m_add->setStyleSheet(QStringLiteral("QToolButton{font-size:22px;color:%1;}").arg(AppColors::primaryBlue.name()));
    connect(m_add, &QToolButton::clicked, this, &LineItemsSectionMobile::addRowRequested);
    top->addWidget(m_add);
    h->addLayout(top);

    auto* scanRow = new QHBoxLayout;
    m_barcode = new QLineEdit(head);
    m_barcode->setObjectName(QStringLiteral("phoneBarcodeField"));
    m_barcode->setPlaceholderText(loc("saleEdScanBarcode"));
    m_barcode->setClearButtonEnabled(true);
    m_barcode->setMinimumHeight(kTouch);
    // A USB scanner types the code and Enter, as the keyboard's search key does.
    connect(m_barcode, &QLineEdit::returnPressed, this, [this] { emit barcodeSubmitted(m_barcode->text()); });
    scanRow->addWidget(m_barcode, 1);
    m_scan = squareButton(loc("phSaleScan"), QStringLiteral("phoneScanButton"), head);
    m_scan->setMinimumWidth(64);
    connect(m_scan, &QToolButton::clicked, this, &LineItemsSectionMobile::scanRequested);
    scanRow->addWidget(m_scan);
    h->addLayout(scanRow);
    col->addWidget(head);

    auto* cards = new QWidget(this);
    m_cardsLayout = new QVBoxLayout(cards);
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(10);
    col->addWidget(cards);

    setState(state);
}

LineItemsSectionMobile::~LineItemsSectionMobile()
{
    for (const auto& c : m_links)
        disconnect(c);
}

void LineItemsSectionMobile::setPriceTaxType(int priceTaxType)
{
    m_priceMode->setCurrentIndex(qint64(priceTaxType) == PriceTaxType::inclusive ? 1 : 0);
}

void LineItemsSectionMobile::setBatchRows(bool on)
{
    if (m_o.batchRows == on)
        return;
    m_o.batchRows = on;
    rebuildCards();
}

void LineItemsSectionMobile::setState(OrderItemTableState* state)
{
    for (const auto& c : m_links)
        disconnect(c);
    m_links.clear();
    m_state = state;
    if (state) {
        m_links.push_back(connect(state, &OrderItemTableState::rowUpdated, this, [this](int row) {
            if (LineItemCardMobile* c = card(row))
                c->refresh();
            if (m_state && m_state->params().groupByDate)
                relayout();
        }));
        m_links.push_back(connect(state, &OrderItemTableState::rowInserted, this, [this](int row) {
            if (row < 0 || row > cardCount()) {
                rebuildCards();
                return;
            }
            m_cards.insert(m_cards.begin() + row, makeCard(row));
            renumberFrom(row);
            relayout();
        }));
        m_links.push_back(connect(state, &OrderItemTableState::rowRemoved, this, [this](int row) {
            if (row < 0 || row >= cardCount()) {
                rebuildCards();
                return;
            }
            LineItemCardMobile* gone = m_cards[size_t(row)];
            m_cards.erase(m_cards.begin() + row);
            gone->hide();
            gone->deleteLater();
            renumberFrom(0);
            relayout();
        }));
        m_links.push_back(connect(state, &OrderItemTableState::rowsReset, this, [this] {
            if (cardCount() != m_state->rowCount()) {
                rebuildCards();
                return;
            }
            renumberFrom(0);
            relayout();
        }));
        m_links.push_back(connect(state, &OrderItemTableState::choicesChanged, this, [this] {
            for (LineItemCardMobile* c : m_cards)
                c->refreshChoices();
            // A stored row finds its item among the choices only now.
            for (LineItemCardMobile* c : m_cards)
                c->refresh();
        }));
        m_links.push_back(connect(state, &OrderItemTableState::taxGroupsChanged, this, [this] {
            for (LineItemCardMobile* c : m_cards)
                c->refreshTaxGroups();
        }));
    }
    rebuildCards();
}

LineItemCardMobile* LineItemsSectionMobile::makeCard(int row)
{
    auto* c = new LineItemCardMobile(m_state, row, m_o.cardTexts, m_o.batchRows, m_o.canAddItem, m_cardsLayout->parentWidget());
    connect(c, &LineItemCardMobile::removeRequested, this, &LineItemsSectionMobile::removeRequested);
    connect(c, &LineItemCardMobile::batchPickRequested, this, &LineItemsSectionMobile::batchPickRequested);
    connect(c, &LineItemCardMobile::addItemRequested, this, &LineItemsSectionMobile::addItemRequested);
    return c;
}

void LineItemsSectionMobile::rebuildCards()
{
    for (LineItemCardMobile* c : m_cards) {
        c->hide();
        c->deleteLater();
    }
    m_cards.clear();
    if (m_state)
        for (int i = 0; i < m_state->rowCount(); ++i)
            m_cards.push_back(makeCard(i));
    relayout();
}

void LineItemsSectionMobile::renumberFrom(int row)
{
    for (int i = std::max(0, row); i < cardCount(); ++i)
        m_cards[size_t(i)]->setRow(i);
    // The delete buttons show only while more than one row exists.
    for (int i = 0; i < std::min(row, cardCount()); ++i)
        m_cards[size_t(i)]->refresh();
}

// The cards in row order, with a date header over each run of rows of one date when the rows
// are grouped, and today's header with the "Add Item" row when today has no rows yet.
void LineItemsSectionMobile::relayout()
{
    while (QLayoutItem* item = m_cardsLayout->takeAt(0))
        delete item;
    for (QWidget* h : m_headers) {
        h->hide();
        h->deleteLater();
    }
    m_headers.clear();
    const bool grouped = m_state && m_state->params().groupByDate;
    std::map<QString, double> dayTotals;
    if (grouped)
        for (int i = 0; i < m_state->rowCount(); ++i)
            if (const auto& d = m_state->row(i).meta.groupDate; d && !d->isEmpty())
                dayTotals[*d] += m_state->rowTotal(i);
    auto header = [this](const QString& date, double total) {
        auto* band = new QFrame(m_cardsLayout->parentWidget());
        band->setObjectName(QStringLiteral("lineItemsDateHeader"));
        band->setStyleSheet(QStringLiteral("QFrame#lineItemsDateHeader{background:%1;border-radius:6px;}").arg(AppColors::lightBlue.name()));
        auto* l = new QHBoxLayout(band);
        l->setContentsMargins(10, 6, 10, 6);
        const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
        auto* dateLabel = new QLabel(QStringLiteral("📅 ") + (day.isValid() ? Utils::formatDate(day.startOfDay()) : date), band);
        dateLabel->setObjectName(QStringLiteral("dateHeaderDate"));
        auto* totalLabel = new QLabel(Utils::formatAmount(total), band);
        totalLabel->setObjectName(QStringLiteral("dateHeaderTotal"));
        totalLabel->setStyleSheet(QStringLiteral("font-weight:600;"));
        l->addWidget(dateLabel, 1);
        l->addWidget(totalLabel);
        m_headers.push_back(band);
        m_cardsLayout->addWidget(band);
        band->show();
    };
    QString lastDate;
    for (int i = 0; i < cardCount(); ++i) {
        if (grouped && i < m_state->rowCount()) {
            const QString d = m_state->row(i).meta.groupDate.value_or(QString());
            if (!d.isEmpty() && d != lastDate) {
                header(d, dayTotals[d]);
                lastDate = d;
            }
        }
        m_cardsLayout->addWidget(m_cards[size_t(i)]);
        m_cards[size_t(i)]->show();
    }
    if (grouped && !dayTotals.count(OrderItemTableState::todayKey())) {
        header(OrderItemTableState::todayKey(), 0);
        auto* add = new QPushButton(QStringLiteral("+ ") + loc("gridAddItem"), m_cardsLayout->parentWidget());
        add->setObjectName(QStringLiteral("lineItemsAddToday"));
        add->setMinimumHeight(kTouch);
        add->setFlat(true);
        connect(add, &QPushButton::clicked, this, &LineItemsSectionMobile::addRowRequested);
        m_headers.push_back(add);
        m_cardsLayout->addWidget(add);
        add->show();
    }
}

QStringList LineItemsSectionMobile::dateHeaderTexts() const
{
    QStringList out;
    for (QWidget* h : m_headers) {
        auto* d = h->findChild<QLabel*>(QStringLiteral("dateHeaderDate"));
        auto* t = h->findChild<QLabel*>(QStringLiteral("dateHeaderTotal"));
        if (d && t)
            out << d->text() + QStringLiteral(" | ") + t->text();
    }
    return out;
}
