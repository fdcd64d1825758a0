#include "widgets/app_header.h"

#include "cubit/update/app_update_cubit.h"
#include "generated/app_localizations.h"
#include "models/json_rules.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "services/staff_permission_service.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "platform/logger/logger.h"
#include "widgets/app_header_sync.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/frame_icons.h"

#include "utils/shown_dates.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <exception>

namespace {

QCoro::Task<void> ensurePermissionsInitialized()
{
    if (!getIt().isRegistered<StaffPermissionService>())
        co_return;
    auto service = getIt().get<StaffPermissionService>();
    if (!service->isInitialized()) {
        try {
            co_await service->initialize();
        } catch (const std::exception&) {
        }
    }
}

QCoro::Task<void> runHeaderSync(QPointer<AppHeader> header, std::function<void(const AppHeaderSync::Outcome&)> done)
{
    const AppHeaderSync::Outcome outcome = co_await AppHeaderSync::run();
    if (header)
        done(outcome);
}

QCoro::Task<void> runUpdateCheck(QPointer<AppHeader> header, std::shared_ptr<AppUpdateCubit> cubit, bool silent,
                                 std::function<void()> done)
{
    co_await cubit->checkForUpdates(silent);
    if (header)
        done();
}

} // namespace

AppHeader::AppHeader(std::shared_ptr<AppUpdateCubit> updateCubit, QWidget* parent)
    : QWidget(parent)
    , m_updateCubit(std::move(updateCubit))
{
    setObjectName(QStringLiteral("appHeader"));
    setFixedHeight(40);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 7);
    row->setSpacing(0);
    row->addStretch(1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("appHeaderSyncStatus"));
    m_status->setFont(AppTheme::baseFont(12, QFont::Bold));
    m_status->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::errorRed)));
    m_status->hide();
    row->addWidget(m_status);
    row->addSpacing(12);
    m_lastSyncLabel = new QLabel(this);
    m_lastSyncLabel->setObjectName(QStringLiteral("appHeaderLastSync"));
    m_lastSyncLabel->setFont(AppTheme::baseFont(12, QFont::Bold));
    m_lastSyncLabel->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
    row->addWidget(m_lastSyncLabel);
    row->addSpacing(16);
    m_sync = new CustomButton(QString(), [this] { performSync(); }, this, 25);
    m_sync->setObjectName(QStringLiteral("appHeaderSyncButton"));
    m_sync->setFixedSize(150, 25);
    row->addWidget(m_sync);
    row->addSpacing(10);
    auto* updateBox = new QWidget(this);
    updateBox->setFixedHeight(28);
    m_update = new QPushButton(updateBox);
    m_update->setObjectName(QStringLiteral("appHeaderUpdateButton"));
    m_update->setCursor(Qt::PointingHandCursor);
    m_update->setFont(AppTheme::baseFont(13, QFont::Bold));
    // The button takes the sidebar's dark colour of the chosen theme, and follows a theme switch.
    auto restyleUpdate = [this] {
        m_update->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:6px;padding:0 8px;}"
                                               "QPushButton:disabled{background:%1;color:rgba(255,255,255,150);}")
                                    .arg(cssColor(AppColors::sidebarDark)));
    };
    restyleUpdate();
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, m_update, restyleUpdate);
    m_update->setIconSize(QSize(16, 16));
    connect(m_update, &QPushButton::clicked, this, [this] { checkUpdateApp(false); });
    m_badge = new QLabel(QStringLiteral("1"), updateBox);
    m_badge->setObjectName(QStringLiteral("appHeaderUpdateBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setFixedSize(20, 20);
    m_badge->setFont(AppTheme::baseFont(9, QFont::Bold));
    m_badge->setStyleSheet(QStringLiteral("background:%1;color:white;border:2px solid white;border-radius:10px;")
                               .arg(cssColor(AppColors::errorRed)));
    m_badge->hide();
    row->addWidget(updateBox);
    if (m_updateCubit)
        connect(m_updateCubit.get(), &CubitBase::changed, this, &AppHeader::renderUpdate);
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &AppHeader::retranslateUi);
    retranslateUi();
    loadLastSyncDate();
    ensurePermissionsInitialized();
}

QString AppHeader::lastSyncLabel(const std::optional<QString>& stored)
{
    if (!stored || stored->isEmpty())
        return loc("frameNeverSynced");
    const auto parsed = json_rules::parseIsoDateTime(*stored);
    if (!parsed || !parsed->isValid())
        return loc("frameNeverSynced");
    const QString when = ShownDates::format(parsed->toLocalTime(), QStringLiteral("MMM d, yyyy h:mm AP"));
    return locFormat("frameLastSync", {when});
}

QString AppHeader::lastSyncText() const
{
    return m_lastSyncLabel->text();
}

QString AppHeader::syncStatusText() const
{
    return m_status->isHidden() ? QString() : m_status->text();
}

QPushButton* AppHeader::syncButton() const
{
    return m_sync;
}

bool AppHeader::hasUpdateBadge() const
{
    return !m_badge->isHidden();
}

void AppHeader::loadLastSyncDate()
{
    try {
        m_lastSync = SessionManager::getMasterLastSync();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Header] Reading the last-sync time failed: ") + QString::fromUtf8(e.what()));
    }
    m_lastSyncLabel->setText(lastSyncLabel(m_lastSync));
    checkUpdateApp(true);
}

void AppHeader::checkUpdateApp(bool silent)
{
    if (m_checkingUpdate || !m_updateCubit)
        return;
    m_checkingUpdate = true;
    renderUpdate();
    QPointer<AppHeader> self(this);
    runUpdateCheck(self, m_updateCubit, silent, [self] {
        self->m_checkingUpdate = false;
        self->renderUpdate();
    });
}

void AppHeader::performSync()
{
    if (m_syncing)
        return;
    m_syncing = true;
    renderSync();
    QPointer<AppHeader> self(this);
    runHeaderSync(self, [self](const AppHeaderSync::Outcome& outcome) {
        AppHeader* h = self.data();
        h->m_lastSync = outcome.lastSync;
        h->m_lastSyncLabel->setText(lastSyncLabel(outcome.lastSync));
        switch (outcome.kind) {
        case AppHeaderSync::Outcome::Kind::offline:
            CommonSnackbar::showError(loc("frameNoInternetConnection"));
            break;
        case AppHeaderSync::Outcome::Kind::failed:
        case AppHeaderSync::Outcome::Kind::pullFailed:
            h->m_status->setText(loc("frameLastSyncFailed"));
            h->m_status->setToolTip(outcome.error);
            h->m_status->show();
            CommonSnackbar::showError(locFormat("syncFailedWithError", {outcome.error}));
            break;
        case AppHeaderSync::Outcome::Kind::succeeded:
            h->m_status->hide();
            CommonSnackbar::showSuccess(loc("frameSyncCompleted"));
            break;
        }
        h->m_syncing = false;
        h->renderSync();
    });
}

void AppHeader::renderSync()
{
    m_sync->setText(m_syncing ? loc("frameSyncing") : loc("frameSyncNow"));
    m_sync->setOnPressed(m_syncing ? std::function<void()>() : std::function<void()>([this] { performSync(); }));
}

void AppHeader::renderUpdate()
{
    bool available = false;
    if (m_updateCubit) {
        if (const auto* a = std::get_if<AppUpdateAvailable>(&m_updateCubit->state()))
            available = a->data.updateAvailable;
    }
    m_update->setText(available ? loc("frameUpdateAvailable") : loc("frameCheckUpdates"));
    m_update->setIcon(FrameIcons::icon(m_checkingUpdate ? FrameIcons::Icon::hourglass : FrameIcons::Icon::systemUpdate, 16, Qt::white));
    const int w = std::max(available ? 185 : 175, m_update->sizeHint().width());
    m_update->setFixedSize(w, 25);
    m_update->move(0, 3);
    m_update->parentWidget()->setFixedWidth(w + 6);
    m_update->setEnabled(!m_checkingUpdate);
    m_badge->setVisible(available);
    m_badge->move(w - 14, 0);
    m_badge->raise();
}

void AppHeader::retranslateUi()
{
    m_lastSyncLabel->setText(lastSyncLabel(m_lastSync));
    if (!m_status->isHidden())
        m_status->setText(loc("frameLastSyncFailed"));
    renderSync();
    renderUpdate();
}

void AppHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(AppColors::border);
    p.drawLine(0, height() - 1, width(), height() - 1);
}
