#include "widgets/layouts/mobile/mobile_appbar.h"

#include "routes/navigator.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "platform/logger/logger.h"
#include "widgets/common/elided_label.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/screen_openers.h"
#include "widgets/common/share_bottom_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <exception>

namespace {

QCoro::Task<void> followCompanySheet(QPointer<ModalOverlay> sheet, QPointer<Navigator> nav)
{
    if (!sheet)
        co_return;
    auto waiting = sheet->result();
    const QVariant result = co_await std::move(waiting);
    // A picked company: every page is built again for it, with nothing to go back to.
    if (result.typeId() == QMetaType::Bool && nav)
        nav->pushNamedAndRemoveUntilEmpty(QStringLiteral("/dashboard"));
}

} // namespace

MobileAppBar::MobileAppBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mobileAppBar"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(0);
    auto* title = new QPushButton(this);
    title->setObjectName(QStringLiteral("mobileAppBarTitle"));
    title->setCursor(Qt::PointingHandCursor);
    title->setFlat(true);
    title->setMinimumHeight(48);
    title->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;text-align:left;}"));
    auto* inner = new QHBoxLayout(title);
    inner->setContentsMargins(8, 0, 8, 0);
    inner->setSpacing(0);
    auto* store = new QLabel(title);
    store->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::store, 24, Qt::white));
    store->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(store);
    inner->addSpacing(8);
    m_name = new ElidedLabel(QString(), 1, title);
    m_name->setObjectName(QStringLiteral("mobileAppBarCompanyName"));
    m_name->setFont(AppTheme::baseFont(18, QFont::Bold));
    m_name->setColor(Qt::white);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_name->setFixedHeight(QFontMetrics(AppTheme::baseFont(18, QFont::Bold)).height() + 2);
    inner->addWidget(m_name, 0, Qt::AlignVCenter);
    inner->addSpacing(4);
    auto* arrow = new QLabel(title);
    arrow->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::arrowDown, 22, Qt::white));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(arrow);
    inner->addStretch(1);
    m_title = title;
    row->addWidget(title, 1);
    connect(title, &QPushButton::clicked, this, &MobileAppBar::openCompanySheet);
    loadCompanyName();
}

QString MobileAppBar::companyNameText() const
{
    return m_name->text();
}

void MobileAppBar::loadCompanyName()
{
    std::optional<QString> name;
    try {
        name = SessionManager::getCompanyName();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[AppBar] Reading the company name failed: ") + QString::fromUtf8(e.what()));
    }
    m_name->setText(name && !name->isEmpty() ? *name : QStringLiteral("Company"));
    m_name->setToolTip(m_name->text());
}

void MobileAppBar::openCompanySheet()
{
    if (m_sheet)
        return;
    const auto& companyList = ScreenOpeners::installed().companyList;
    if (!companyList)
        return;
    QWidget* list = companyList();
    list->setFixedHeight(300);
    auto* sheet = new AppModalBottomSheet(list, QString(), 16);
    m_sheet = AppModalBottomSheet::open(this, sheet);
    followCompanySheet(m_sheet, QPointer<Navigator>(Navigator::of(this)));
}

void MobileAppBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppColors::sidebarDark);
}

ModalOverlay* MobileAppBar::companySheet() const
{
    return m_sheet;
}
