#include "widgets/layouts/mobile/internal_page_appbar.h"

#include "routes/navigator.h"
#include "utils/app_colors.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/two_line_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace {

const QString kHome = QStringLiteral("/dashboard");

// The route name the page around `w` was built for ("" when none).
QString routeOfPage(const QWidget* w, const Navigator* nav)
{
    const QWidget* page = nav ? nav->currentPage() : nullptr;
    if (!page || !(page == w || page->isAncestorOf(w)))
        return {};
    return page->property("routeName").toString();
}

// The smallest type a title takes to stand whole on two lines.
constexpr int kSmallestTitlePixels = 13;

// The bar's title: a title longer than the room beside the bar's actions goes on to a second
// line between words, in smaller type when it must, and ends in "…" only when two lines cannot
// hold it; it is never cut off mid-letter, and its text stays whole.
class BarTitleLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(Qt::white);
        const QRect r = contentsRect();
        const TwoLineText shown = fitTwoLines(text(), font(), r, kSmallestTitlePixels);
        p.setFont(shown.font);
        p.drawText(r, int(Qt::AlignVCenter | Qt::AlignLeft), shown.lines.join(QLatin1Char('\n')));
    }
};

} // namespace

InternalPageAppBar::InternalPageAppBar(const QString& title, std::vector<QWidget*> actions, bool showBack,
                                       std::optional<QColor> backgroundColor, QWidget* parent)
    : HeaderBarBase(parent)
    , m_showBack(showBack)
    , m_background(backgroundColor.value_or(AppColors::sidebarDark))
{
    auto* row = startRow(QStringLiteral("internalPageAppBar"), kHeight, QMargins(4, 0, 8, 0), 4);
    makeBack(QStringLiteral("internalPageAppBarBack"), 24, Qt::white);
    m_back->setFixedSize(48, 48);
    m_back->setAccessibleName(QStringLiteral("Back"));
    m_back->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;}"));
    connect(m_back, &QToolButton::clicked, this, [this] { goBack(this); });
    row->addWidget(m_back);
    if (!m_showBack)
        row->addSpacing(12);
    auto* label = new BarTitleLabel(title, this);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    placeTitle(row, label, QStringLiteral("internalPageAppBarTitle"), QStringLiteral("white"));
    placeActions(row, actions, QSize(48, 48));
}

void InternalPageAppBar::setTitle(const QString& title)
{
    m_title->setText(title);
}

QStringList InternalPageAppBar::shownTitleLines() const
{
    return fitTwoLines(m_title->text(), m_title->font(), m_title->contentsRect(), kSmallestTitlePixels).lines;
}

bool InternalPageAppBar::canGoBack(const QWidget* from)
{
    if (ModalOverlay::of(from))
        return true;
    const Navigator* nav = Navigator::of(from);
    if (!nav)
        return false;
    if (nav->canPop())
        return true;
    const QString route = routeOfPage(from, nav);
    return !route.isEmpty() && route != kHome;
}

bool InternalPageAppBar::goBack(QWidget* from)
{
    if (ModalOverlay* overlay = ModalOverlay::of(from)) {
        overlay->closeWith();
        return true;
    }
    Navigator* nav = Navigator::of(from);
    if (!nav)
        return false;
    if (nav->canPop()) {
        nav->maybePop();
        return true;
    }
    const QString route = routeOfPage(from, nav);
    if (route.isEmpty() || route == kHome)
        return false;
    nav->maybePushReplacementNamed(kHome);
    return true;
}

void InternalPageAppBar::showEvent(QShowEvent* event)
{
    m_back->setVisible(m_showBack && canGoBack(this));
    QWidget::showEvent(event);
}

void InternalPageAppBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
}
