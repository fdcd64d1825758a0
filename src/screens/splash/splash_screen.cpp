#include "screens/splash/splash_screen.h"

#include "composition/app_exit.h"
#include "composition/start_hooks.h"
#include "generated/app_localizations.h"
#include "platform/code_patch_updater.h"
#include "routes/navigator.h"
#include "screens/language/language_selection_screen.h"
#include "screens/splash/key_file_notice.h"
#include "screens/splash/passcode_gate.h"
#include "screens/splash/stored_database_error_dialog.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "utils/locale_storage.h"
#include "platform/logger/logger.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/widget_app_logo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoro/QCoroTimer>

#include <chrono>
#include <exception>

namespace {
int g_decisionDelayMs = 2000;
// The start-up's steps after the first frame begin at the latest this long after the showing.
constexpr int kFirstFrameAtMostMs = 1000;
}

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
    , m_subtitle(new QLabel(this))
    , m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("splashScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::lightBlue);
    setPalette(pal);

    auto* col = new QVBoxLayout(this);
    col->setAlignment(Qt::AlignCenter);
    col->setSpacing(0);
    col->addWidget(new WidgetAppLogo(this), 0, Qt::AlignHCenter);
    col->addSpacing(24);
    const QString dark = QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark));
    m_title->setObjectName(QStringLiteral("splashTitle"));
    m_title->setFont(AppTheme::baseFont(28, QFont::Bold));
    m_title->setStyleSheet(dark);
    m_title->setAlignment(Qt::AlignCenter);
    col->addWidget(m_title);
    col->addSpacing(12);
    m_subtitle->setObjectName(QStringLiteral("splashSubtitle"));
    m_subtitle->setFont(AppTheme::baseFont(15));
    m_subtitle->setStyleSheet(dark);
    m_subtitle->setAlignment(Qt::AlignCenter);
    col->addWidget(m_subtitle);
    col->addSpacing(32);
    auto* progress = new CircularProgressIndicator(this, 40);
    col->addWidget(progress, 0, Qt::AlignHCenter);
    col->addSpacing(18);
    m_status->setObjectName(QStringLiteral("splashStatus"));
    m_status->setFont(AppTheme::baseFont(14, QFont::Medium));
    m_status->setStyleSheet(dark);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setMinimumHeight(m_status->fontMetrics().lineSpacing());
    col->addWidget(m_status);

    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &SplashScreen::retranslateUi);
    retranslateUi();
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::setDecisionDelayForTests(int milliseconds)
{
    g_decisionDelayMs = milliseconds;
}

QString SplashScreen::statusText() const
{
    return m_status->text();
}

void SplashScreen::retranslateUi()
{
    m_title->setText(loc("splashTitle"));
    m_subtitle->setText(loc("splashSubtitle"));
}

bool SplashScreen::isCurrent() const
{
    const Navigator* nav = Navigator::of(this);
    return nav && nav->currentPage() == this && !exitRequested();
}

void SplashScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // A minimised window draws nothing until it is restored: the start goes on without its frame.
    // So does a window the platform does not draw soon (hidden behind another, on another desk).
    if (window()->isMinimized())
        tellFirstFrame();
    QTimer::singleShot(kFirstFrameAtMostMs, this, [this] { tellFirstFrame(); });
    checkCodePatch();
    // The start-up work runs after the first frame has been drawn.
    QPointer<SplashScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->startUp();
    });
}

void SplashScreen::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    tellFirstFrame();
}

void SplashScreen::tellFirstFrame()
{
    if (m_painted)
        return;
    m_painted = true;
    // Queued: the frame being drawn reaches the screen before the heavy steps begin. The
    // application is the context, so that they begin even when this page is gone by then.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        const StartHooks& hooks = StartHooks::instance();
        if (hooks.splashPainted)
            hooks.splashPainted();
    });
}

QCoro::Task<void> SplashScreen::checkCodePatch()
{
    QPointer<SplashScreen> self(this);
    try {
        std::unique_ptr<CodePatchUpdater> updater = CodePatchUpdater::create();
        if (!updater->isAvailable())
            co_return;
        const auto status = co_await updater->checkForUpdate();
        if (status != CodePatchUpdater::UpdateStatus::outdated)
            co_return;
        if (self && self->isVisible())
            CommonSnackbar::showSuccess(loc("downloadingNewPatch"));
        co_await updater->update();
        if (self && self->isVisible())
            CommonSnackbar::showSuccess(loc("newPatchReady"));
    } catch (const std::exception& e) {
        qDebug().noquote() << "Code patch check failed:" << e.what();
    }
}

QCoro::Task<void> SplashScreen::startUp()
{
    QPointer<SplashScreen> self(this);
    StartHooks& hooks = StartHooks::instance();
    // The start-up's steps after the first frame (the database's opening among them) end first:
    // the stored errors and the session are theirs to settle.
    if (hooks.startUpFinished) {
        auto finishing = hooks.startUpFinished();
        co_await std::move(finishing);
        if (!self)
            co_return;
    }
    if (!isCurrent())
        co_return;
    if (hasUnshownStoredError()) {
        co_await checkAndShowStoredErrors(this);
        co_return;
    }
    // Keys that went to the credentials file because the keyring could not keep them.
    co_await showKeyFileNoticeOnce(this);
    if (!self || !isCurrent())
        co_return;
    // While the splash waits, a thread of its own reads what the dashboard opens with, so that
    // the dashboard finds its pages in the connection's cache; it hands the database back before
    // anything here writes or decides.
    if (hooks.warmUpDatabase)
        hooks.warmUpDatabase();
    bool online = false;
    bool login = false;
    try {
        if (hooks.isOnline) {
            auto asking = hooks.isOnline();
            online = co_await std::move(asking);
        }
        if (!self)
            co_return;
        login = hooks.isLogin && hooks.isLogin();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Splash] Failed to read the start state"), QString::fromUtf8(e.what()));
    }
    qDebug().noquote() << QStringLiteral("isOnline: %1, isLogin: %2").arg(online ? "true" : "false", login ? "true" : "false");
    if (online && hooks.createMasterDataPull && !m_pull) {
        // The pulls write what they fetch: they start once the database is this thread's again.
        co_await waitForDatabase();
        if (!self || !self->isCurrent())
            co_return;
        m_pull = hooks.createMasterDataPull();
        if (m_pull) {
            connect(m_pull.get(), &MasterDataPull::loading, this, [this](const QString& text) { m_status->setText(text); });
            connect(m_pull.get(), &MasterDataPull::succeeded, this, [this] { onPullEnded(nullptr); });
            connect(m_pull.get(), &MasterDataPull::failed, this, [this](const QString& error) { onPullEnded(&error); });
            m_pull->syncMasterDataForSyncQueue();
            if (!self)
                co_return;
            if (login && m_pull) {
                m_pull->syncMasterData();
                co_return; // the decision runs when a pull reports its end
            }
        }
    }
    if (self)
        handlePostSyncNavigation();
}

QCoro::Task<void> SplashScreen::waitForDatabase()
{
    StartHooks& hooks = StartHooks::instance();
    if (hooks.databaseHandedOver) {
        auto handedOver = hooks.databaseHandedOver();
        co_await std::move(handedOver);
    }
}

void SplashScreen::onPullEnded(const QString* failure)
{
    if (!isCurrent())
        return;
    if (hasUnshownStoredError()) {
        checkAndShowStoredErrors(this);
        return;
    }
    if (failure)
        CommonSnackbar::showError(locFormat("syncFailedWithError", {*failure}));
    handlePostSyncNavigation();
}

QCoro::Task<void> SplashScreen::handlePostSyncNavigation()
{
    QPointer<SplashScreen> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(g_decisionDelayMs));
    if (!self)
        co_return;
    co_await self->waitForDatabase();
    if (!self || !self->isCurrent())
        co_return;
    if (hasUnshownStoredError()) {
        co_await checkAndShowStoredErrors(this);
        co_return;
    }
    StartHooks& hooks = StartHooks::instance();
    std::optional<QString> token;
    std::optional<QString> userId;
    try {
        token = hooks.getToken ? hooks.getToken() : std::nullopt;
        userId = hooks.getUserId ? hooks.getUserId() : std::nullopt;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Splash] Failed to read the session"), QString::fromUtf8(e.what()));
    }
    const bool hasSession = (token && !token->isEmpty()) || (userId && !userId->isEmpty());
    if (hasSession) {
        if (m_navigated)
            co_return;
        m_navigated = true;
        bool passed = false;
        if (isCurrent())
            passed = co_await PasscodeGate::isPasscodeEnabled(this, true);
        if (!passed) {
            exitProcess(0);
            co_return;
        }
        if (self && self->isCurrent())
            Navigator::of(this)->pushReplacementNamed(QStringLiteral("/dashboard"));
        co_return;
    }
    std::optional<QString> saved;
    try {
        saved = LocaleStorage::getSavedLocale();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Splash] Failed to read the saved language"), QString::fromUtf8(e.what()));
    }
    if (!isCurrent())
        co_return;
    Navigator* nav = Navigator::of(this);
    if (!saved) {
        PageRoute route;
        route.page = new LanguageSelectionScreen(AppLocalizations::supportedLanguages());
        nav->pushReplacement(std::move(route));
    } else {
        nav->pushReplacementNamed(QStringLiteral("/login"));
    }
}
