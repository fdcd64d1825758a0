#include "widgets/common/windows_update_dialog.h"

#include "composition/app_exit.h"
#include "platform/encrypted_preferences.h"
#include "session/session_manager.h"
#include "services/update/app_update_repository.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "platform/logger/logger.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/dialog_card.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/modal_overlay.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace {

QLabel* updateDialogLine(const QString& html, QWidget* parent)
{
    auto* l = new QLabel(html, parent);
    l->setTextFormat(Qt::RichText);
    l->setFont(AppTheme::baseFont(14));
    l->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
    return l;
}

} // namespace

WindowsUpdateDialog::WindowsUpdateDialog(AppUpdateData data, bool required, std::function<void()> onLater,
                                         std::function<void()> onDownload, QWidget* parent)
    : QWidget(parent)
    , m_data(std::move(data))
    , m_required(required)
    , m_onLater(std::move(onLater))
    , m_onDownload(std::move(onDownload))
{
    setObjectName(QStringLiteral("windowsUpdateDialog"));
    setMinimumWidth(420);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(24, 22, 24, 20);
    col->setSpacing(10);
    auto* titleRow = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::systemUpdate, 26, required ? AppColors::accentOrange : AppColors::primaryBlue));
    titleRow->addWidget(icon);
    auto* title = new QLabel(required ? QStringLiteral("Update Required") : QStringLiteral("Update Available"), this);
    title->setObjectName(QStringLiteral("updateDialogTitle"));
    title->setFont(AppTheme::baseFont(18, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
    titleRow->addWidget(title, 1);
    col->addLayout(titleRow);
    if (required) {
        auto* notice = new QLabel(QStringLiteral("This update is mandatory and must be installed to continue using the app."), this);
        notice->setObjectName(QStringLiteral("updateDialogMandatory"));
        notice->setWordWrap(true);
        notice->setStyleSheet(QStringLiteral("color:%1;background:rgba(245,124,0,30);border:1px solid rgba(245,124,0,90);"
                                             "border-radius:6px;padding:8px;")
                                  .arg(cssColor(AppColors::errorRed)));
        col->addWidget(notice);
    }
    col->addWidget(updateDialogLine(QStringLiteral("Current Version: <b>%1</b>").arg(AppUpdateRepository::appCurrentVersion().toHtmlEscaped()), this));
    const QString name = m_data.latestVersion ? m_data.latestVersion->versionName : QStringLiteral("N/A");
    const qint64 code = m_data.latestVersion ? m_data.latestVersion->versionCode : 0;
    col->addWidget(updateDialogLine(QStringLiteral("Latest Version: <b style=\"color:#43A047\">%1 (%2)</b>").arg(name.toHtmlEscaped()).arg(code), this));
    if (m_data.latestVersion && m_data.latestVersion->fileSize > 0)
        col->addWidget(updateDialogLine(QStringLiteral("Download Size: ") + formatUpdateFileSize(m_data.latestVersion->fileSize), this));
    if (m_data.latestVersion && !m_data.latestVersion->releaseNotes.isEmpty()) {
        col->addWidget(updateDialogLine(QStringLiteral("<b>What's New:</b>"), this));
        auto* notes = new QTextBrowser(this);
        notes->setObjectName(QStringLiteral("updateDialogNotes"));
        notes->setOpenLinks(false);
        notes->setHtml(m_data.latestVersion->releaseNotes);
        notes->setMaximumHeight(200);
        notes->setStyleSheet(QStringLiteral("QTextBrowser{border:1px solid %1;border-radius:6px;}").arg(cssColor(AppColors::border)));
        col->addWidget(notes);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    if (!required) {
        m_later = new QPushButton(QStringLiteral("Later"), this);
        m_later->setObjectName(QStringLiteral("updateDialogLater"));
        m_later->setCursor(Qt::PointingHandCursor);
        m_later->setStyleSheet(QStringLiteral("QPushButton{background:#F6F8FA;color:%1;border:none;border-radius:4px;padding:8px 18px;font-weight:600;}")
                                   .arg(cssColor(AppColors::primaryBlue)));
        connect(m_later, &QPushButton::clicked, this, &WindowsUpdateDialog::handleDeny);
        buttons->addWidget(m_later);
    }
    m_download = new QPushButton(QStringLiteral("Download && Install"), this);
    m_download->setObjectName(QStringLiteral("updateDialogDownload"));
    m_download->setCursor(Qt::PointingHandCursor);
    m_download->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:4px;padding:8px 18px;font-weight:600;}"
                                             "QPushButton:disabled{background:#8F9BB3;}")
                                  .arg(cssColor(AppColors::primaryBlue)));
    connect(m_download, &QPushButton::clicked, this, &WindowsUpdateDialog::handleDownload);
    buttons->addWidget(m_download);
    col->addLayout(buttons);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (m_required || m_downloading)
            return;
        if (ModalOverlay* o = ModalOverlay::of(this))
            o->closeWith();
    });
}

void WindowsUpdateDialog::handleDeny()
{
    const qint64 code = m_data.latestVersion ? m_data.latestVersion->versionCode : 0;
    try {
        SessionManager::initKey();
        EncryptedPreferences::instance().setString(deniedKey, QString::number(code));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Update] Storing the put-off version failed: ") + QString::fromUtf8(e.what()));
    }
    auto later = m_onLater;
    if (ModalOverlay* o = ModalOverlay::of(this))
        o->closeWith();
    if (later)
        later();
}

void WindowsUpdateDialog::handleDownload()
{
    m_downloading = true;
    m_download->setText(QStringLiteral("Downloading..."));
    m_download->setEnabled(false);
    if (m_later)
        m_later->hide();
    if (m_onDownload)
        m_onDownload();
}

QCoro::Task<bool> WindowsUpdateDialog::show(QWidget* context, bool required, bool forced, AppUpdateData data)
{
    std::optional<qint64> denied;
    try {
        SessionManager::initKey();
        if (auto text = EncryptedPreferences::instance().getString(deniedKey)) {
            bool ok = false;
            const qint64 v = text->toLongLong(&ok);
            if (ok)
                denied = v;
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Update] Reading the put-off version failed: ") + QString::fromUtf8(e.what()));
    }
    if (!forced && !required && denied && data.latestVersion && *denied == data.latestVersion->versionCode)
        co_return false;
    if (!context)
        co_return false;
    ModalOverlay::Options o;
    o.barrierDismissible = false;
    o.maxWidth = 520;
    auto* card = new DialogCard(16);
    QPointer<ModalOverlay> overlay;
    auto* dialog = new WindowsUpdateDialog(data, required, {}, [&overlay] {
        if (overlay)
            overlay->closeWith(true);
    });
    card->setBody(dialog);
    overlay = new ModalOverlay(context, card, o);
    overlay->open();
    dialog->setFocus();
    const QVariant result = co_await overlay->result();
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}

WidgetUpdatePrompt::WidgetUpdatePrompt(QWidget* window)
    : m_window(window)
{
}

QCoro::Task<bool> WidgetUpdatePrompt::offer(AppUpdateData data, bool required, bool forced)
{
    QCoro::Task<bool> shown = WindowsUpdateDialog::show(m_window, required, forced, std::move(data));
    const bool accepted = co_await std::move(shown);
    co_return accepted;
}

void WidgetUpdatePrompt::installed(const AppUpdateData&, const QString& installerPath)
{
    DeleteAlertDialog::Options o;
    o.barrierDismissible = false;
    o.hideCancel = true;
    o.confirmColor = AppColors::primaryBlue;
#ifdef Q_OS_WIN
    o.title = QStringLiteral("Update Installing");
    o.message = QStringLiteral("Update is being installed. The application will restart automatically with the new version.");
    o.confirmText = QStringLiteral("OK");
    o.onConfirm = [] {
        loggerDavuveZaz().info(QStringLiteral("Closing app to allow NSIS installer to complete"));
        QTimer::singleShot(500, [] { exitProcess(0); });
    };
#else
    // The program's own installer runs on Windows only: here the verified file is handed over.
    const QString native = QDir::toNativeSeparators(installerPath);
    o.title = QStringLiteral("Update Downloaded");
    o.message = QStringLiteral("The new version has been downloaded and its checksum verified. The installer is saved as:\n")
        + native + QStringLiteral("\n\nAutomatic installation works on Windows only; install it from that file.");
    o.confirmText = QStringLiteral("Open Folder");
    const QString folder = QFileInfo(installerPath).absolutePath();
    o.onConfirm = [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
    o.hideCancel = false;
    o.cancelText = QStringLiteral("OK");
#endif
    DeleteAlertDialog::show(m_window, o);
}

void WidgetUpdatePrompt::installFailed(const QString& error)
{
    DeleteAlertDialog::Options o;
    o.title = QStringLiteral("Install update failed");
    o.message = error;
    o.confirmText = QStringLiteral("Ok");
    o.hideCancel = true;
    o.confirmColor = AppColors::primaryBlue;
    o.barrierDismissible = false;
    DeleteAlertDialog::show(m_window, o);
}
