#include "screens/pos/desktop/widgets/pos_product_grid.h"

#include "cubit/pos/pos_cubit.h"
#include "generated/app_localizations.h"
#include "screens/pos/desktop/widgets/pos_ui.h"
#include "utils/app_colors.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/tap_frame.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

PosProductCard::PosProductCard(ItemWithRelational item, double availableQuantity, std::function<void()> onTap, QWidget* parent)
    : QFrame(parent)
    , m_item(std::move(item))
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("posProductCard"));
    setProperty("stock", availableQuantity);
    setFixedHeight(150);
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_item.item.name);
    auto* col = bareLayout<QVBoxLayout>(this, 0);
    auto* picture = new QWidget(this);
    picture->setObjectName(QStringLiteral("posCardPicture"));
    picture->setStyleSheet(QStringLiteral("#posCardPicture { background: rgba(34,87,191,0.08); border-top-left-radius: 8px; border-top-right-radius: 8px; }"));
    auto* pg = new QGridLayout(picture);
    pg->setContentsMargins(6, 6, 6, 6);
    auto* icon = new QLabel(picture);
    icon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::store, 34, QColor(34, 87, 191, 140)));
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background: transparent;"));
    pg->addWidget(icon, 0, 0, 2, 2, Qt::AlignCenter);
    const bool inStock = availableQuantity > 0;
    auto* stock = pos_ui::badge(inStock ? QString::number(qint64(std::floor(availableQuantity))) + QStringLiteral(" ") + loc("posUiInStock")
                                        : loc("posUiOutOfStock"),
                                inStock ? AppColors::successGreen : AppColors::errorRed, true, picture);
    stock->setObjectName(QStringLiteral("posCardStock"));
    pg->addWidget(stock, 0, 1, Qt::AlignRight | Qt::AlignTop);
    col->addWidget(picture, 3);
    auto* lower = new QWidget(this);
    auto* lc = new QVBoxLayout(lower);
    lc->setContentsMargins(8, 4, 8, 6);
    lc->setSpacing(2);
    auto* name = pos_ui::label(m_item.item.name, 9, AppColors::textDark, true, lower);
    name->setObjectName(QStringLiteral("posCardName"));
    name->setWordWrap(true);
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lc->addWidget(name, 1);
    auto* priceRow = new QHBoxLayout();
    auto* price = pos_ui::label(Utils::formatAmount(m_item.item.sellingPrice), 10, AppColors::primaryBlue, true, lower);
    price->setObjectName(QStringLiteral("posCardPrice"));
    priceRow->addWidget(price);
    priceRow->addStretch(1);
    m_cartIcon = new QLabel(lower);
    m_cartIcon->setFixedSize(24, 24);
    m_cartIcon->setAlignment(Qt::AlignCenter);
    priceRow->addWidget(m_cartIcon);
    lc->addLayout(priceRow);
    col->addWidget(lower, 2);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 1);
    setGraphicsEffect(shadow);
    applyHover();
}

QString PosProductCard::stockText() const
{
    auto* l = findChild<QLabel*>(QStringLiteral("posCardStock"));
    return l ? l->text() : QString();
}

void PosProductCard::applyHover()
{
    setStyleSheet(QStringLiteral("#posProductCard { background: white; border: %1px solid %2; border-radius: 8px; }")
                      .arg(m_hover ? QStringLiteral("1.5") : QStringLiteral("1"))
                      .arg(m_hover ? AppColors::primaryBlue.name() : AppColors::border.name()));
    if (auto* s = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect())) {
        s->setBlurRadius(m_hover ? 14 : 3);
        s->setColor(QColor(0, 0, 0, m_hover ? 60 : 25));
    }
    m_cartIcon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::shoppingCart, 16, m_hover ? Qt::white : AppColors::primaryBlue));
    m_cartIcon->setStyleSheet(m_hover ? QStringLiteral("background: ") + AppColors::primaryBlue.name() + QStringLiteral("; border-radius: 12px;")
                                      : QStringLiteral("background: rgba(34,87,191,0.10); border-radius: 12px;"));
}

void PosProductCard::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    applyHover();
    QFrame::enterEvent(event);
}

void PosProductCard::leaveEvent(QEvent* event)
{
    m_hover = false;
    applyHover();
    QFrame::leaveEvent(event);
}

void PosProductCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (isTapRelease(this, event) && m_onTap)
        m_onTap();
    QFrame::mouseReleaseEvent(event);
}

PosProductGrid::PosProductGrid(std::shared_ptr<PosCubit> cubit, QWidget* parent)
    : QWidget(parent)
    , m_cubit(std::move(cubit))
{
    setObjectName(QStringLiteral("posProductGrid"));
    auto* col = bareLayout<QVBoxLayout>(this, 0);
    auto* busy = new QProgressBar(this);
    busy->setObjectName(QStringLiteral("posGridBusy"));
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedHeight(3);
    busy->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: transparent; } QProgressBar::chunk { background: ") + AppColors::primaryBlue.name() + QStringLiteral("; }"));
    // Kept in the layout while hidden, so the grid does not jump when it shows.
    QSizePolicy keep = busy->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    busy->setSizePolicy(keep);
    busy->hide();
    m_busy = busy;
    col->addWidget(busy);
    m_stack = new QStackedWidget(this);
    auto* spinnerPage = progressPage(m_stack);
    m_stack->addWidget(spinnerPage);
    m_scroll = new QScrollArea(m_stack);
    m_scroll->setObjectName(QStringLiteral("posGridScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget(m_scroll);
    m_content->setObjectName(QStringLiteral("posGridContent"));
    m_grid = new QGridLayout(m_content);
    m_grid->setContentsMargins(10, 10, 10, 10);
    m_grid->setSpacing(6);
    m_grid->setAlignment(Qt::AlignTop);
    m_scroll->setWidget(m_content);
    m_stack->addWidget(m_scroll);
    m_empty = pos_ui::label(loc("posUiNoProducts"), 11, AppColors::textGrey, false, m_stack);
    m_empty->setObjectName(QStringLiteral("posNoProducts"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(new QWidget(m_stack));
    col->addWidget(m_stack, 1);
    m_more = new QWidget(m_content);
    auto* ml = new QVBoxLayout(m_more);
    ml->addWidget(new CircularProgressIndicator(m_more, 24), 0, Qt::AlignCenter);
    m_more->setFixedHeight(150);
    m_more->hide();
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { maybeLoadMore(); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { maybeLoadMore(); });
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { render(); });
    render();
}

void PosProductGrid::render()
{
    const auto& st = m_cubit->state();
    m_busy->setVisible(std::holds_alternative<PosLoading>(st) && m_generation >= 0);
    const auto* loaded = std::get_if<PosLoaded>(&st);
    if (!loaded) {
        if (m_generation < 0)
            m_stack->setCurrentIndex(std::holds_alternative<PosLoading>(st) || std::holds_alternative<PosInitial>(st) ? 0 : 3);
        return;
    }
    const bool sameSet = loaded->catalogueGeneration == m_generation && int(loaded->products.size()) >= m_cards.size();
    if (!sameSet) {
        for (PosProductCard* c : m_cards)
            c->deleteLater();
        m_cards.clear();
        m_scroll->verticalScrollBar()->setValue(0);
    }
    m_generation = loaded->catalogueGeneration;
    for (size_t i = size_t(m_cards.size()); i < loaded->products.size(); ++i) {
        const PosCatalogueRow& row = loaded->products[i];
        const ItemWithRelational item = row.item;
        QPointer<PosProductGrid> self(this);
        auto tap = [self, item] {
            if (!self)
                return;
            self->m_cubit->addToCart(item);
            emit self->productTapped();
        };
        auto* card = new PosProductCard(row.item, row.availableQuantity, tap, m_content);
        m_cards << card;
    }
    m_more->setVisible(loaded->hasMore);
    relayout();
    m_stack->setCurrentIndex(loaded->products.empty() ? 2 : 1);
    QTimer::singleShot(0, this, [self = QPointer<PosProductGrid>(this)] {
        if (self)
            self->maybeLoadMore();
    });
}

void PosProductGrid::relayout()
{
    m_columns = columnsFor(m_scroll->viewport()->width() > 0 ? m_scroll->width() : width());
    while (m_grid->count() > 0)
        m_grid->takeAt(0);
    int i = 0;
    for (PosProductCard* c : m_cards) {
        m_grid->addWidget(c, i / m_columns, i % m_columns);
        ++i;
    }
    if (m_more->isVisibleTo(m_content) || std::holds_alternative<PosLoaded>(m_cubit->state())) {
        const auto* loaded = std::get_if<PosLoaded>(&m_cubit->state());
        if (loaded && loaded->hasMore)
            m_grid->addWidget(m_more, i / m_columns, i % m_columns);
    }
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnStretch(c, c < m_columns ? 1 : 0);
}

void PosProductGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (columnsFor(m_scroll->width()) != m_columns)
        relayout();
}

void PosProductGrid::maybeLoadMore()
{
    const auto* loaded = std::get_if<PosLoaded>(&m_cubit->state());
    if (!loaded || !loaded->hasMore || !m_warehouseId || !isVisible())
        return;
    QScrollBar* bar = m_scroll->verticalScrollBar();
    if (bar->maximum() <= 0 || bar->value() >= 0.9 * bar->maximum())
        m_cubit->loadMoreProducts(*m_warehouseId);
}

PosCategoryFilter::PosCategoryFilter(std::shared_ptr<PosCubit> cubit, QWidget* parent)
    : QWidget(parent)
    , m_cubit(std::move(cubit))
{
    setObjectName(QStringLiteral("posCategoryFilter"));
    setFixedHeight(60);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; } QScrollBar:horizontal { height: 4px; }"));
    m_strip = new QWidget(scroll);
    m_row = new QHBoxLayout(m_strip);
    m_row->setContentsMargins(10, 10, 10, 10);
    m_row->setSpacing(8);
    m_row->addStretch(1);
    scroll->setWidget(m_strip);
    col->addWidget(scroll);
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { render(); });
    render();
}

void PosCategoryFilter::render()
{
    const auto* loaded = std::get_if<PosLoaded>(&m_cubit->state());
    if (!loaded)
        return; // the chips of the last list stay while a search runs
    QString key = loaded->selectedCategoryId.value_or(QStringLiteral("<all>"));
    for (const CategoryModel& c : loaded->categories)
        key += QLatin1Char('|') + c.id.value_or(QString()) + c.name;
    if (key == m_shownKey)
        return;
    m_shownKey = key;
    while (m_row->count() > 1) {
        QLayoutItem* item = m_row->takeAt(0);
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    auto chip = [this, loaded](const QString& text, const std::optional<QString>& id) {
        auto* b = new QPushButton(text, m_strip);
        b->setObjectName(QStringLiteral("posCategoryChip"));
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        const bool selected = loaded->selectedCategoryId == id;
        b->setProperty("selected", selected);
        b->setStyleSheet(selected ? QStringLiteral("QPushButton { background: ") + AppColors::primaryBlue.name() + QStringLiteral("; color: white; font-weight: bold; border: none; border-radius: 16px; padding: 6px 14px; }")
                                  : QStringLiteral("QPushButton { background: white; color: #222B45; border: 1px solid #E3E8F0; border-radius: 16px; padding: 6px 14px; }"
                                                   "QPushButton:hover { border-color: ") + AppColors::primaryBlue.name() + QStringLiteral("; }"));
        connect(b, &QPushButton::clicked, this, [this, id, selected] {
            if (selected || !m_warehouseId)
                return;
            m_cubit->filterByCategory(*m_warehouseId, id);
            emit categoryChosen();
        });
        m_row->insertWidget(m_row->count() - 1, b);
    };
    chip(loc("posAllCategories"), std::nullopt);
    for (const CategoryModel& c : loaded->categories)
        chip(c.name, c.id);
}
