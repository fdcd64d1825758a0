/*
 * Draws a round plus button and the full-window overlay it opens, then sends the user to the
 * screen for the chosen document. A click runs showMenu, which filters the shared entry list by
 * layout and rights and hands the result to the popup. The popup fades in, and a choice comes back
 * through closedWith only after the fade-out, when open launches the bill workspace or pushes a
 * route. One progress value from 0 to 1 drives opacity, position and backdrop together, so a close
 * can start from any point of the opening.
 */
#include "screens/dashboard/widgets/common_menu_widget.h"

#include "generated/app_localizations.h"
#include "platform/layout_mode.h"
#include "routes/navigator.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/frame_icons.h"
#include "widgets/workspace/workspace_launcher.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Exact matches for the two bills keep "sale_order" and "purchase_order" from taking their icons;
// orders and quotations fall through to the description icon. The prefix test covers both payment
// kinds and the suffix test both return kinds.
FrameIcons::Icon iconFor(const QString& identify)
{
    if (identify == QLatin1String("sale"))
        return FrameIcons::Icon::pointOfSale;
    if (identify == QLatin1String("purchase"))
        return FrameIcons::Icon::shoppingCart;
    if (identify.startsWith(QLatin1String("payment")))
        return FrameIcons::Icon::payment;
    if (identify == QLatin1String("expense"))
        return FrameIcons::Icon::money;
    if (identify.endsWith(QLatin1String("return")))
        return FrameIcons::Icon::assignmentReturn;
    return FrameIcons::Icon::description;
}

} // namespace

// The list is built on the first call and lives until exit, so the returned reference stays valid.
// Its order is the order of the buttons. The two bills have an empty route because open handles
// them before it searches by route.
const std::vector<QuickCreateEntry>& CommonMenuWidget::entries()
{
    static const std::vector<QuickCreateEntry> list = {
        {QStringLiteral("sale"), "dashCreateSaleBill", {}, QStringLiteral("create_sale_bill")},
        {QStringLiteral("purchase"), "dashCreatePurchaseBill", {}, QStringLiteral("create_purchase_bill")},
        {QStringLiteral("sale_order"), "dashCreateSaleOrder", QStringLiteral("/bills"), QStringLiteral("create_sale_order")},
        {QStringLiteral("quotation"), "dashCreateQuotation", QStringLiteral("/quotations"), QStringLiteral("create_quotations")},
        {QStringLiteral("sale_return"), "dashCreateSaleReturn", QStringLiteral("/sale-returns"), QStringLiteral("create_sale_return")},
        {QStringLiteral("purchase_order"), "dashCreatePurchaseOrder", QStringLiteral("/purchases"), QStringLiteral("create_purchase_order")},
        {QStringLiteral("purchase_return"), "dashCreatePurchaseReturn", QStringLiteral("/purchase-returns"),
         QStringLiteral("create_purchase_return")},
        {QStringLiteral("payment_in"), "dashCreatePaymentIn", QStringLiteral("/payment-in"), QStringLiteral("payments_in")},
        {QStringLiteral("payment_out"), "dashCreatePaymentOut", QStringLiteral("/payment-out"), QStringLiteral("payments_out")},
        {QStringLiteral("expense"), "dashCreateExpense", QStringLiteral("/expanse"), QStringLiteral("add_expenses")},
    };
    return list;
}

CommonMenuWidget::CommonMenuWidget(QWidget* parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("quickCreateButton"));
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
    setText(QStringLiteral("+"));
    setFont(AppTheme::baseFont(22, QFont::Bold));
    // The radius is half of the fixed 40 pixel size, which makes the button a circle; change the
    // two together.
    setStyleSheet(QStringLiteral("QToolButton{background:%1;color:white;border:none;border-radius:20px;}"
                                 "QToolButton:hover{background:%2;}")
                      .arg(cssColor(AppColors::primaryBlue), cssColor(AppColors::primaryBlue.darker(115))));
    setToolTip(loc("dashQuickCreateTooltip"));
    connect(this, &QToolButton::clicked, this, [this] { showMenu(this); });
}

void CommonMenuWidget::showMenu(QWidget* context)
{
    StatelessPermissionMixin rights;
    // The sale-bill right gates the whole menu: a user who holds only, say, the expense right gets
    // the error and no popup.
    if (!rights.hasPermissionForAny({AppModule{QStringLiteral("create_sale_bill"), QStringLiteral("Create Invoice")}})) {
        CommonSnackbar::showError(QStringLiteral("You do not have permission to access this feature."));
        return;
    }
    // Copies are collected, since the popup takes over its own vector while the shared list must
    // stay intact.
    std::vector<QuickCreateEntry> offered;
    // The phone layout offers the two bills only; the desktop every kind the user may create.
    const bool phone = LayoutMode::instance().isPhone();
    for (const auto& e : entries()) {
        if (phone && e.identify != QLatin1String("sale") && e.identify != QLatin1String("purchase"))
            continue;
        // The sale bill is the gate itself; the others follow their own create right (not asked
        // of the phone's purchase bill, which the sale-bill right opens).
        if (e.identify == QLatin1String("sale") || (phone && e.identify == QLatin1String("purchase"))
            || rights.hasPermissionFor(AppModule{e.moduleKey, QString()}))
            offered.push_back(e);
    }
    QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return;
    // No pointer is kept here: the window is the parent, and the popup deletes itself when closed.
    auto* popup = new BlurryFullScreenPopup(window, std::move(offered));
    // The widget that asked for the menu may be destroyed while the popup is open, so it is
    // tracked and the window stands in for it. With the window as receiver, the connection ends
    // with the window.
    QPointer<QWidget> origin = context;
    connect(popup, &BlurryFullScreenPopup::closedWith, window, [origin, window](const QString& identify) {
        open(origin ? origin.data() : window, identify);
    });
    popup->show();
}

void CommonMenuWidget::open(QWidget* context, const QString& identify)
{
    if (identify == QLatin1String("sale")) {
        WorkspaceLauncher::openSaleBill(context);
        return;
    }
    if (identify == QLatin1String("purchase")) {
        WorkspaceLauncher::openPurchaseBill(context);
        return;
    }
    // An unknown identify, or a context without a navigator, ends without any action.
    for (const auto& e : entries()) {
        if (e.identify == identify && !e.route.isEmpty()) {
            if (Navigator* nav = Navigator::of(context))
                nav->pushNamed(e.route);
            return;
        }
    }
}

BlurryFullScreenPopup::BlurryFullScreenPopup(QWidget* window, std::vector<QuickCreateEntry> entries)
    : QWidget(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("quickCreateOverlay"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(window->rect());
    // The overlay is not in a layout, so it watches the window to follow its size.
    window->installEventFilter(this);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("quickCreateContent"));
    auto* col = new QVBoxLayout(m_content);
    col->setSpacing(12);
    if (LayoutMode::instance().isPhone())
        col->setContentsMargins(12, 12, 12, 0); // the close button's place is measured from its edge
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    // One column of touch-sized choices on a phone.
    const bool phone = LayoutMode::instance().isPhone();
    const int columns = phone ? 1 : 2;
    int i = 0;
    for (const auto& e : entries) {
        auto* b = new QPushButton(FrameIcons::icon(iconFor(e.identify), 20, AppColors::primaryBlue), loc(e.labelKey), m_content);
        b->setObjectName(QStringLiteral("quickCreate_") + e.identify);
        b->setProperty("identify", e.identify);
        b->setCursor(Qt::PointingHandCursor);
        // On a phone the width leaves 48 pixels free but stops at 300: a 320 pixel window gives
        // 272, a 360 pixel one gives 300.
        b->setMinimumSize(phone ? std::min(300, window->width() - 48) : 210, phone ? 48 : 44);
        b->setFont(AppTheme::baseFont(14, QFont::DemiBold));
        b->setStyleSheet(QStringLiteral("QPushButton{background:white;color:%1;border:none;border-radius:22px;padding:0 18px;text-align:left;}"
                                        "QPushButton:hover{background:%2;}")
                             .arg(cssColor(AppColors::textDark), cssColor(AppColors::lightBlue)));
        // The lambda needs its own copy, because the entries parameter is gone once the
        // constructor returns.
        const QString id = e.identify;
        connect(b, &QPushButton::clicked, this, [this, id] { closePopup(id); });
        // Fills row by row: with two columns, the fourth entry (i = 3) lands in row 1, column 1.
        grid->addWidget(b, i / columns, i % columns);
        ++i;
    }
    col->addLayout(grid);
    auto* close = new QPushButton(QStringLiteral("✕"), m_content);
    close->setObjectName(QStringLiteral("quickCreateClose"));
    close->setFixedSize(phone ? 48 : 44, phone ? 48 : 44);
    close->setCursor(Qt::PointingHandCursor);
    close->setFont(AppTheme::baseFont(16, QFont::Bold));
    close->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:%2px;}")
                             .arg(cssColor(AppColors::primaryBlue))
                             .arg(phone ? 24 : 22));
    connect(close, &QPushButton::clicked, this, [this] { closePopup(); });
    col->addWidget(close, 0, Qt::AlignHCenter);
    m_content->adjustSize();

    auto* opacity = new QGraphicsOpacityEffect(m_content);
    opacity->setOpacity(0);
    m_content->setGraphicsEffect(opacity);
    // Each animation step sets "progress" on the popup, so the start value must be applied before
    // the first paint.
    m_animation = new QPropertyAnimation(this, "progress", this);
    m_animation->setDuration(300);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    setProgress(0);
    raise();
    // Without focus the popup would not receive the Escape and Back keys.
    setFocus();
    m_animation->start();
}

void BlurryFullScreenPopup::setProgress(qreal p)
{
    m_progress = p;
    if (auto* e = qobject_cast<QGraphicsOpacityEffect*>(m_content->graphicsEffect()))
        e->setOpacity(p);
    // The choices rise from a little below their place as they appear.
    const QSize s = m_content->sizeHint();
    const int x = (width() - s.width()) / 2;
    // On a phone the close button stands where the bottom menu's plus is (the plus turns into
    // the close); elsewhere the choices keep clear of the window's bottom edge.
    const int bottomGap = LayoutMode::instance().isPhone() ? 6 : 40;
    // The offset shrinks from 40 to 0 pixels. With height 800, content 300 and gap 40, y runs from
    // 500 at progress 0 through 480 at 0.5 to 460 at 1.
    const int y = height() - s.height() - bottomGap + int((1.0 - p) * 40);
    m_content->setGeometry(x, y, s.width(), s.height());
    update();
}

// Fades out from the current progress, then reports the choice, if there is one, and closes.
// Without an identify, closedWith is not emitted and nothing opens.
void BlurryFullScreenPopup::closePopup(std::optional<QString> identify)
{
    // A later request replaces an earlier one: a choice followed by a click on the backdrop during
    // the fade opens nothing.
    const int generation = ++m_closeGeneration;
    m_animation->stop();
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(0.0);
    // The time is scaled to what is left to fade, so a close at progress 0.5 takes 151 ms. The
    // extra millisecond keeps the duration above zero at progress 0.
    m_animation->setDuration(int(300 * m_progress) + 1);
    // The animation object is reused, so the handler of an earlier close must go before a new one
    // is connected.
    disconnect(m_animation, &QPropertyAnimation::finished, this, nullptr);
    QPointer<BlurryFullScreenPopup> self(this);
    connect(m_animation, &QPropertyAnimation::finished, this, [self, generation, identify] {
        // Only the last close request is carried out.
        if (!self || generation != self->m_closeGeneration)
            return;
        // Hidden before the signal, so that the overlay no longer covers the window when the
        // chosen screen opens. The close afterwards triggers the deletion.
        self->hide();
        if (identify)
            emit self->closedWith(*identify);
        self->close();
    });
    m_animation->start();
}

void BlurryFullScreenPopup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor dim = QColor::fromRgb(0x222B45);
    // The backdrop darkens with the fade, to 0.3 at half progress and at most 0.6.
    dim.setAlphaF(std::min<qreal>(0.6, 0.6 * m_progress));
    p.fillRect(rect(), dim);
}

void BlurryFullScreenPopup::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release outside the content's rectangle dismisses; the gaps between the buttons count
    // as inside.
    if (event->button() == Qt::LeftButton && !m_content->geometry().contains(event->position().toPoint()))
        closePopup();
}

void BlurryFullScreenPopup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        // The back action: gone at once, nothing opened.
        ++m_closeGeneration;
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool BlurryFullScreenPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        setGeometry(m_window->rect());
        // Applying the unchanged progress places the content again for the new size, even in the
        // middle of a fade. The event is not consumed, so the window still handles its own resize.
        setProgress(m_progress);
    }
    return QWidget::eventFilter(watched, event);
}
