#include "screens/document_lists/mobile/phone_list_parts.h"

#include "generated/app_localizations.h"
#include "screens/document_lists/document_list_flows.h"
#include "screens/document_lists/document_list_pdf_service.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/drop_shadow.h"
#include "widgets/common/popup_placement.h"
#include "widgets/common/pull_to_refresh.h"
#include "widgets/common/search_field.h"
#include "widgets/common/tap_frame.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How far the cards and the search box stand from the list's sides.
constexpr int kListEdge = 12;

} // namespace

QWidget* phoneLabelOverValue(const QString& label, const QString& value, const QColor& valueColor, bool right, int valueSize,
                             QWidget* parent, const QString& valueObjectName)
{
    auto* box = new QWidget(parent);
    auto* col = bareLayout<QVBoxLayout>(box, 2);
    auto* l = new QLabel(label, box);
    l->setFont(AppTheme::baseFont(11));
    l->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    auto* v = new QLabel(value, box);
    if (!valueObjectName.isEmpty())
        v->setObjectName(valueObjectName);
    v->setFont(AppTheme::baseFont(valueSize, QFont::Bold));
    v->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(valueColor)));
    const Qt::Alignment a = right ? Qt::AlignRight : Qt::AlignLeft;
    l->setAlignment(a);
    v->setAlignment(a);
    col->addWidget(l);
    col->addWidget(v);
    return box;
}

QLabel* phoneStatusPill(const QString& text, const QColor& color, QWidget* parent)
{
    auto* pill = new QLabel(text, parent);
    pill->setObjectName(QStringLiteral("statusChip"));
    pill->setFont(AppTheme::baseFont(11, QFont::DemiBold));
    pill->setStyleSheet(QStringLiteral("QLabel{color:%1;background:rgba(%2,%3,%4,0.10);border-radius:10px;padding:2px 10px;}")
                            .arg(cssColor(color))
                            .arg(color.red())
                            .arg(color.green())
                            .arg(color.blue()));
    pill->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return pill;
}

QToolButton* phoneCardButton(DocIcon icon, const QColor& color, const QString& objectName, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setIcon(docListIcon(icon, 20, color));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(48, 48);
    return b;
}

QWidget* phoneSearchRow(SearchField* search, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* col = new QVBoxLayout(row);
    col->setContentsMargins(0, 10, 0, 6);
    col->addWidget(search);
    // The field's own side margins put its box where the cards start.
    if (QLayout* own = search->layout()) {
        QMargins m = own->contentsMargins();
        m.setLeft(kListEdge);
        m.setRight(kListEdge);
        own->setContentsMargins(m);
    }
    return row;
}

PhoneListSearch phoneListSearch(DocumentListController* controller, const QString& hint, std::function<void()> onFilter,
                                std::function<void()> onAdd, const QString& objectName, QWidget* parent)
{
    auto* filter = new PhoneFilterButton(parent);
    QObject::connect(filter, &QToolButton::clicked, parent, std::move(onFilter));
    SearchField::Options o;
    o.hintText = hint;
    o.onChanged = [controller](const QString& text) { controller->setSearchText(text); };
    o.onClear = [controller] { controller->setSearchText(QString()); };
    o.trailing = filter;
    o.onAdd = std::move(onAdd);
    auto* search = new SearchField(o, parent);
    search->setObjectName(objectName);
    return {search, filter};
}

PhoneListPage startPhoneListPage(QWidget* page, DocumentListController* controller, const QString& hint, std::function<void()> onFilter,
                                 const std::function<bool()>& canCreate, const QString& searchName)
{
    DocumentListPdfService::installDefault();
    controller->setAppending(true);
    auto flows = std::make_unique<DocumentListFlows>(page, controller, true);
    controller->start();

    auto* col = bareLayout<QVBoxLayout>(page, 0);
    std::function<void()> onAdd;
    if (canCreate())
        onAdd = [f = flows.get()] { f->createNew(); };
    const PhoneListSearch bar = phoneListSearch(controller, hint, std::move(onFilter), std::move(onAdd), searchName, page);
    col->addWidget(phoneSearchRow(bar.search, page));
    return {std::move(flows), col, bar};
}

QVBoxLayout* phoneCardColumn(PhoneCard* card)
{
    auto* col = new QVBoxLayout(card);
    // The header's 48 x 48 buttons carry their own padding, so the card's top and right edges are
    // narrow there; the rows under them keep their distance from the right edge.
    col->setContentsMargins(14, 4, 2, 12);
    col->setSpacing(8);
    return col;
}

QHBoxLayout* phoneCardHead(PhoneCard* card, const QString& titleText, const std::optional<QString>& subtitle, QWidget* badge,
                           std::function<void(QString)> onAction, std::function<std::vector<DocumentAction>()> entries)
{
    auto* head = new QHBoxLayout;
    head->setSpacing(0);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    auto* title = new QLabel(titleText, card);
    title->setObjectName(QStringLiteral("cardTitle"));
    title->setFont(AppTheme::baseFont(15, QFont::Bold));
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    names->addWidget(title);
    if (badge)
        names->addWidget(badge, 0, Qt::AlignLeft);
    if (subtitle) {
        auto* second = new QLabel(*subtitle, card);
        second->setObjectName(QStringLiteral("cardSubtitle"));
        second->setFont(AppTheme::baseFont(12));
        second->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
        second->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        names->addWidget(second);
    }
    head->addLayout(names, 1);
    auto* share = phoneCardButton(DocIcon::send, AppColors::primaryBlue, QStringLiteral("shareButton"), card);
    share->setToolTip(loc("phlShare"));
    QObject::connect(share, &QToolButton::clicked, card, [onAction] { onAction(QStringLiteral("share")); });
    auto* print = phoneCardButton(DocIcon::print, AppColors::primaryBlue, QStringLiteral("printButton"), card);
    print->setToolTip(loc("phlPrint"));
    QObject::connect(print, &QToolButton::clicked, card, [onAction] { onAction(QStringLiteral("print")); });
    auto* more = phoneCardButton(DocIcon::more, AppColors::textGrey, QStringLiteral("menuButton"), card);
    more->setToolTip(loc("shareMore"));
    more->setAccessibleName(loc("shareMore"));
    QObject::connect(more, &QToolButton::clicked, card, [onAction, more, entries = std::move(entries)] {
        // The entries are worked out as the menu opens. The menu belongs to the window, not to
        // this button: the list may replace its cards while the menu is open.
        QMenu* menu = popup_placement::menuFor(more);
        menu->setObjectName(QStringLiteral("cardMenu"));
        for (const DocumentAction& a : entries()) {
            QAction* act = menu->addAction(docListIcon(a.icon, 18, a.red ? AppColors::errorRed : AppColors::textDark), a.label);
            act->setData(a.key);
        }
        popup_placement::popupFrom(menu, more, [onAction](const QVariant& chosen) { onAction(chosen.toString()); });
    });
    head->addWidget(share);
    head->addWidget(print);
    head->addWidget(more);
    return head;
}

QHBoxLayout* phoneCardPair(QWidget* left, QWidget* right)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 12, 0);
    row->addWidget(left);
    row->addStretch(1);
    row->addWidget(right);
    return row;
}

PhoneFilterButton::PhoneFilterButton(QWidget* parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("filterButton"));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(48, 48);
    setToolTip(loc("phlFilter"));
}

void PhoneFilterButton::setActive(bool active)
{
    m_active = active;
    update();
}

void PhoneFilterButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = AppColors::primaryBlue;
    // A funnel.
    const QPointF c(width() / 2.0, height() / 2.0);
    QPainterPath funnel;
    funnel.moveTo(c.x() - 9, c.y() - 7);
    funnel.lineTo(c.x() + 9, c.y() - 7);
    funnel.lineTo(c.x() + 2, c.y() + 1);
    funnel.lineTo(c.x() + 2, c.y() + 8);
    funnel.lineTo(c.x() - 2, c.y() + 6);
    funnel.lineTo(c.x() - 2, c.y() + 1);
    funnel.closeSubpath();
    p.setPen(QPen(accent, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(funnel);
    if (m_active) {
        const QRectF badge(c.x() + 4, c.y() - 13, 11, 11);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawEllipse(badge);
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(badge.left() + 2.8, badge.center().y()), QPointF(badge.left() + 4.8, badge.bottom() - 3));
        p.drawLine(QPointF(badge.left() + 4.8, badge.bottom() - 3), QPointF(badge.right() - 2.5, badge.top() + 3));
    }
}

PhoneCard::PhoneCard(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("phoneDocumentCard"));
    setCursor(Qt::PointingHandCursor);
    setConflict(false);
    addDropShadow(this, 8, QPointF(0, 1), 40);
}

void PhoneCard::setConflict(bool conflict)
{
    setStyleSheet(QStringLiteral("#phoneDocumentCard{background:white;border-radius:12px;border:%1;}")
                      .arg(conflict ? QStringLiteral("1.5px solid #D32F2F") : QStringLiteral("1px solid #E3E8F0")));
}

void PhoneCard::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (isTapRelease(this, event))
        emit tapped();
}

PhoneDocumentList::PhoneDocumentList(DocumentListController* controller, std::function<QWidget*(const DocumentListRow&)> makeCard,
                                     QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_makeCard(std::move(makeCard))
{
    setObjectName(QStringLiteral("phoneDocumentList"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    m_nothing = new QWidget(m_stack);
    m_stack->addWidget(m_nothing);

    m_loading = progressPage(m_stack);
    m_loading->setObjectName(QStringLiteral("listLoading"));
    m_stack->addWidget(m_loading);

    m_failure = new QWidget(m_stack);
    m_failure->setObjectName(QStringLiteral("listFailure"));
    auto* fcol = new QVBoxLayout(m_failure);
    fcol->addStretch(1);
    auto* icon = new QLabel(m_failure);
    icon->setPixmap(docListPixmap(DocIcon::error, 56, AppColors::errorRed));
    icon->setAlignment(Qt::AlignCenter);
    fcol->addWidget(icon);
    m_failureTitle = new QLabel(m_failure);
    m_failureTitle->setFont(AppTheme::baseFont(16, QFont::DemiBold));
    m_failureTitle->setAlignment(Qt::AlignCenter);
    fcol->addWidget(m_failureTitle);
    m_failureText = new QLabel(m_failure);
    m_failureText->setObjectName(QStringLiteral("listFailureText"));
    m_failureText->setWordWrap(true);
    m_failureText->setAlignment(Qt::AlignCenter);
    m_failureText->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    fcol->addWidget(m_failureText);
    m_retry = new QPushButton(m_failure);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setMinimumHeight(44);
    m_retry->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:8px;padding:0 24px;}")
                               .arg(cssColor(AppColors::primaryBlue)));
    connect(m_retry, &QPushButton::clicked, this, [this] { m_controller->loadData(); });
    fcol->addWidget(m_retry, 0, Qt::AlignCenter);
    fcol->addStretch(2);
    m_stack->addWidget(m_failure);

    m_emptyHolder = new QWidget(m_stack);
    m_emptyHolder->setObjectName(QStringLiteral("listEmpty"));
    auto* ecol = new QVBoxLayout(m_emptyHolder);
    ecol->addStretch(1);
    m_emptyIcon = new QLabel(m_emptyHolder);
    m_emptyIcon->setAlignment(Qt::AlignCenter);
    ecol->addWidget(m_emptyIcon);
    m_emptyTitle = new QLabel(m_emptyHolder);
    m_emptyTitle->setObjectName(QStringLiteral("listEmptyTitle"));
    m_emptyTitle->setFont(AppTheme::baseFont(17, QFont::DemiBold));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    ecol->addWidget(m_emptyTitle);
    m_emptySubtitle = new QLabel(m_emptyHolder);
    m_emptySubtitle->setWordWrap(true);
    m_emptySubtitle->setAlignment(Qt::AlignCenter);
    m_emptySubtitle->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    ecol->addWidget(m_emptySubtitle);
    ecol->addStretch(2);
    m_stack->addWidget(m_emptyHolder);

    m_scroll = new QScrollArea(m_stack);
    m_scroll->setObjectName(QStringLiteral("listScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* cards = new QWidget(m_scroll);
    cards->setObjectName(QStringLiteral("listCards"));
    cards->setStyleSheet(QStringLiteral("#listCards{background:%1;}").arg(cssColor(AppColors::scafflodBackground)));
    m_cardColumn = new QVBoxLayout(cards);
    m_cardColumn->setContentsMargins(kListEdge, 8, kListEdge, 12);
    m_cardColumn->setSpacing(10);
    m_moreSpinner = progressPage(cards);
    m_moreSpinner->setObjectName(QStringLiteral("loadingMoreRow"));
    m_moreSpinner->hide();
    m_cardColumn->addWidget(m_moreSpinner);
    m_cardColumn->addStretch(1);
    m_scroll->setWidget(cards);
    m_stack->addWidget(m_scroll);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &PhoneDocumentList::onScrolled);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        m_awaitingRange = false;
        onScrolled();
    });
    // Pulling the cards down reloads the first page with every filter shown; only the cards
    // pull (not the empty message, the failure or the spinner).
    m_pull = new PullToRefresh(m_scroll, [this] { m_controller->loadData(); });
    m_pull->setEnabled(false);
    connect(m_stack, &QStackedWidget::currentChanged, this, [this] { m_pull->setEnabled(m_stack->currentWidget() == m_scroll); });
}

void PhoneDocumentList::setTexts(Texts texts)
{
    m_texts = std::move(texts);
    m_failureTitle->setText(m_texts.failureTitle);
    m_failureTitle->setVisible(!m_texts.failureTitle.isEmpty());
    m_retry->setText(loc("retry"));
    m_emptyIcon->setPixmap(docListPixmap(m_texts.emptyIcon, 64, AppColors::textGrey));
    m_emptyTitle->setText(m_texts.emptyTitle);
    m_emptySubtitle->setText(m_texts.emptySubtitle);
}

QString PhoneDocumentList::shownPart() const
{
    QWidget* w = m_stack->currentWidget();
    if (w == m_loading)
        return QStringLiteral("loading");
    if (w == m_failure)
        return QStringLiteral("failure");
    if (w == m_emptyHolder)
        return QStringLiteral("empty");
    if (w == m_scroll)
        return QStringLiteral("rows");
    return {};
}

void PhoneDocumentList::render()
{
    const DocumentListView v = m_controller->view();
    switch (v.phase) {
    case DocumentListView::Phase::initial:
        m_stack->setCurrentWidget(m_nothing);
        return;
    case DocumentListView::Phase::loading:
        m_stack->setCurrentWidget(m_loading);
        return;
    case DocumentListView::Phase::failure:
        m_failureText->setText(v.error);
        m_stack->setCurrentWidget(m_failure);
        return;
    case DocumentListView::Phase::loaded:
        break;
    }
    if (v.rows.empty() && v.page == 0) {
        m_stack->setCurrentWidget(m_emptyHolder);
        for (QWidget* c : m_cards)
            c->deleteLater();
        m_cards.clear();
        m_cardIds.clear();
        return;
    }
    // A page appended under the same first rows only adds its own cards; anything else (a new
    // first page, rows changed in place by the holder's refresh) redraws them all, keeping the
    // place in the list when it still starts with the same document.
    bool appended = v.page > 0 && v.rows.size() > m_cardIds.size();
    for (std::size_t i = 0; appended && i < m_cardIds.size(); ++i)
        appended = m_cardIds[i] == v.rows[i].documentId();
    const bool sameStart = !m_cardIds.empty() && !v.rows.empty() && m_cardIds.front() == v.rows.front().documentId() && v.page > 0;
    const int keep = m_scroll->verticalScrollBar()->value();
    std::size_t start = m_cards.size();
    if (!appended) {
        m_awaitingRange = false;
        for (QWidget* c : m_cards) {
            c->hide();
            c->deleteLater();
        }
        m_cards.clear();
        m_cardIds.clear();
        start = 0;
    }
    for (std::size_t i = start; i < v.rows.size(); ++i) {
        QWidget* card = m_makeCard(v.rows[i]);
        m_cardColumn->insertWidget(m_cardColumn->indexOf(m_moreSpinner), card);
        // Shown at once: a card left for the deferred show would take no room in the next
        // layout, and the list would seem to end where it ended before.
        card->show();
        m_cards.push_back(card);
        m_cardIds.push_back(v.rows[i].documentId());
    }
    m_moreSpinner->setVisible(m_controller->isLoadingMore());
    const bool wasShown = m_stack->currentWidget() == m_scroll;
    m_stack->setCurrentWidget(m_scroll);
    if (!appended && wasShown) {
        if (sameStart) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            m_scroll->verticalScrollBar()->setValue(keep);
        } else {
            m_scroll->verticalScrollBar()->setValue(0);
        }
    }
}

void PhoneDocumentList::scrollToEnd()
{
    // Cards added just now are laid out first, so the end is where the last card ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QLayout* l = m_scroll->widget()->layout())
        l->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QScrollBar* bar = m_scroll->verticalScrollBar();
    bar->setValue(bar->maximum());
    onScrolled();
}

void PhoneDocumentList::onScrolled()
{
    if (m_stack->currentWidget() != m_scroll)
        return;
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    if (bar->maximum() <= 0)
        return; // a first page that does not fill the screen cannot scroll
    // One page per arrival at the end: the next is asked for only once the cards of the last
    // one have been laid out and have moved the end.
    if (m_awaitingRange)
        return;
    if (bar->value() >= bar->maximum() - 200 && m_controller->loadMore())
        m_awaitingRange = true;
}

PhoneSummaryBar::PhoneSummaryBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("summaryBar"));
    setStyleSheet(QStringLiteral("#summaryBar{background:white;border-top:1px solid %1;}").arg(cssColor(AppColors::border)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    auto pair = [this](QLabel*& label, QLabel*& value, bool right, const char* name) {
        auto* box = new QWidget(this);
        auto* col = bareLayout<QVBoxLayout>(box, 2);
        label = new QLabel(box);
        label->setFont(AppTheme::baseFont(11));
        label->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
        value = new QLabel(box);
        value->setObjectName(QString::fromLatin1(name));
        value->setFont(AppTheme::baseFont(16, QFont::Bold));
        const Qt::Alignment a = right ? Qt::AlignRight : Qt::AlignLeft;
        label->setAlignment(a);
        value->setAlignment(a);
        col->addWidget(label);
        col->addWidget(value);
        return box;
    };
    row->addWidget(pair(m_leftLabel, m_leftValue, false, "summaryLeftValue"));
    row->addStretch(1);
    row->addWidget(pair(m_rightLabel, m_rightValue, true, "summaryRightValue"));
}

void PhoneSummaryBar::setItems(const QString& leftLabel, const QString& leftValue, const QColor& leftColor, const QString& rightLabel,
                               const QString& rightValue, const QColor& rightColor)
{
    m_leftLabel->setText(leftLabel);
    m_leftValue->setText(leftValue);
    m_leftValue->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(leftColor)));
    m_rightLabel->setText(rightLabel);
    m_rightValue->setText(rightValue);
    m_rightValue->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(rightColor)));
}

bool PhoneSummaryBar::showWhenLoaded(const DocumentListController& controller)
{
    const bool loaded = controller.view().phase == DocumentListView::Phase::loaded;
    setVisible(loaded);
    return loaded;
}

QString PhoneSummaryBar::leftValue() const
{
    return m_leftValue->text();
}

QString PhoneSummaryBar::rightValue() const
{
    return m_rightValue->text();
}
