/*
 * Builds a welcome page with the company's name and two cards that open the sale and purchase bill
 * workspaces. The constructor lays everything out with both cards hidden, then starts a coroutine
 * that shows each card according to the signed-in user's rights. The texts are set apart from the
 * layout: retranslateUi() fills them once at the end of construction and again on each language
 * change. It finds the card captions through m_actions, which pairs each label with its text key.
 */
#include "screens/home/home_screen.h"

#include "generated/app_localizations.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "services/staff_permission_service.h"
#include "widgets/common/tap_frame.h"
#include "widgets/layouts/desktop/desktop_menu_table.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/frame_icons.h"
#include "widgets/workspace/workspace_launcher.h"

#include <QCoro/QCoroTask>
#include <QGridLayout>
#include <QPointer>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <exception>
#include <functional>

namespace {

// A large card that opens one workspace.
class HomeActionCard : public InsideTapFrame {
public:
    HomeActionCard(FrameIcons::Icon icon, QColor accent, std::function<void()> onTap, QWidget* parent)
        : InsideTapFrame(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("homeActionCard"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(240, 120);
        // The rule is bound to the object name, so the border and its hover colour apply to the
        // card and not to the labels inside it.
        setStyleSheet(QStringLiteral("#homeActionCard{background:white;border:1px solid %1;border-radius:10px;}"
                                     "#homeActionCard:hover{border:1px solid %2;}")
                          .arg(cssColor(AppColors::border), cssColor(accent)));
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(18, 16, 18, 16);
        auto* i = new QLabel(this);
        i->setPixmap(FrameIcons::pixmap(icon, 34, accent));
        i->setStyleSheet(QStringLiteral("border:none;"));
        col->addWidget(i);
        // The stretch keeps the icon at the top and the caption at the bottom. Of the 120 pixels
        // of height, the margins leave 120 - 16 - 16 = 88 for both.
        col->addStretch(1);
        label = new QLabel(this);
        label->setFont(AppTheme::baseFont(16, QFont::DemiBold));
        label->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(AppColors::textDark)));
        col->addWidget(label);
    }
    QLabel* label;
};

// Takes guarded pointers because the page can be closed while the rights are still loading; each
// card is tested again after the wait.
QCoro::Task<void> homeShowPermittedCards(QPointer<QWidget> sale, QPointer<QWidget> purchase)
{
    // Without a registered service the function ends here and both cards stay hidden, as the
    // constructor left them.
    if (!getIt().isRegistered<StaffPermissionService>())
        co_return;
    auto service = getIt().get<StaffPermissionService>();
    try {
        // A failed start is swallowed on purpose of the flow: the checks below still run, with
        // whatever rights the service holds at that point.
        co_await service->initialize();
    } catch (const std::exception&) {
    }
    if (sale)
        sale->setVisible(desktopMenuPermits(*service, QStringLiteral("view_sale_bill|create_sale_bill")));
    if (purchase)
        purchase->setVisible(desktopMenuPermits(*service, QStringLiteral("view_purchase_bill|create_purchase_bill")));
}

} // namespace

HomeScreen::HomeScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeScreen"));
    setAutoFillBackground(true);
    // autoFillBackground paints the palette's Window colour, so the page gets its background
    // without a style sheet that its children would inherit.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::scafflodBackground);
    setPalette(pal);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(32, 28, 32, 28);
    col->setSpacing(6);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("homeTitle"));
    m_title->setFont(AppTheme::baseFont(24, QFont::Bold));
    m_title->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
    col->addWidget(m_title);
    m_subtitle = new QLabel(this);
    m_subtitle->setFont(AppTheme::baseFont(14));
    m_subtitle->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    col->addWidget(m_subtitle);
    col->addSpacing(20);
    auto* grid = new QHBoxLayout;
    grid->setSpacing(16);
    auto* sale = new HomeActionCard(FrameIcons::Icon::assignment, AppColors::primaryBlue,
                                    [this] { WorkspaceLauncher::openSaleBill(this); }, this);
    sale->setProperty("action", QStringLiteral("newSaleBill"));
    auto* purchase = new HomeActionCard(FrameIcons::Icon::receipt, AppColors::primaryBlue,
                                        [this] { WorkspaceLauncher::openPurchaseBill(this); }, this);
    purchase->setProperty("action", QStringLiteral("newPurchaseBill"));
    // Only the bills the signed-in user may work with are offered, once the rights are known.
    sale->hide();
    purchase->hide();
    // The returned task is not awaited. A QCoro task starts at once and runs on after its handle
    // is dropped, so the constructor does not wait for the rights.
    homeShowPermittedCards(QPointer<QWidget>(sale), QPointer<QWidget>(purchase));
    grid->addWidget(sale);
    grid->addWidget(purchase);
    grid->addStretch(1);
    // Must be filled before the first retranslateUi(), which is what gives the cards their
    // captions. A card added here needs its label and key in this list.
    m_actions = {{sale->label, "frameNewSaleBill"}, {purchase->label, "frameNewPurchaseBill"}};
    col->addLayout(grid);
    col->addStretch(1);
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &HomeScreen::retranslateUi);
    retranslateUi();
}

// Can run any number of times, since it only replaces texts on existing labels.
void HomeScreen::retranslateUi()
{
    std::optional<QString> company;
    try {
        // If the session throws, company stays without a value and the welcome line uses
        // "Company". A name that is present but empty is shown as it is.
        company = SessionManager::getCompanyName();
    } catch (const std::exception&) {
    }
    m_title->setText(locFormat("frameWelcome", {company.value_or(QStringLiteral("Company"))}));
    m_subtitle->setText(loc("frameHomeSubtitle"));
    // The cast holds because the constructor puts only QLabel pointers into m_actions.
    for (auto& [label, key] : m_actions)
        static_cast<QLabel*>(label)->setText(loc(key));
}
