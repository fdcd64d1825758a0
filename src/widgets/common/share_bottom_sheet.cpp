#include "widgets/common/share_bottom_sheet.h"

#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "platform/app_paths.h"
#include "platform/layout_mode.h"
#include "platform/platform_launcher.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/qt_file_dialogs.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QApplication>
#include <QVBoxLayout>

namespace {

// One row of the sheet; reacts to a tap over its whole width.
class ShareItem : public QWidget {
public:
    ShareItem(const QString& label, const QPixmap& icon, const QColor& color, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("shareItem_") + label);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 12, 0, 12);
        row->setSpacing(6);
        auto* circle = new QLabel(this);
        circle->setFixedSize(52, 52);
        QColor fill = color;
        fill.setAlphaF(0.15);
        circle->setStyleSheet(QStringLiteral("background:%1;border-radius:26px;").arg(cssColor(fill)));
        circle->setPixmap(icon);
        circle->setAlignment(Qt::AlignCenter);
        row->addWidget(circle);
        auto* text = new QLabel(label, this);
        text->setFont(AppTheme::baseFont(15));
        row->addWidget(text, 1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

ShareBottomSheet::SaveChooser& saveChooser()
{
    static ShareBottomSheet::SaveChooser chooser;
    return chooser;
}

} // namespace

bool ShareBottomSheet::platformHasWhatsAppChannel()
{
    return PlatformLauncher::instance().hasWhatsAppChannel();
}

bool ShareBottomSheet::platformHasShareSheet()
{
    return PlatformLauncher::instance().hasShareSheet();
}

void ShareBottomSheet::setSaveChooserForTesting(SaveChooser chooser)
{
    saveChooser() = std::move(chooser);
}

ShareBottomSheet::ShareBottomSheet(const QString& message, const QString& file, bool skipSms, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shareBottomSheet"));
    setAccessibleName(loc("shareSheetTitle"));
    qDebug().noquote() << "ShareBottomSheet.build called - file: " + file + ", skipSms: " + (skipSms ? "true" : "false");
    (void)message;
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 16, 0, 32);
    col->setSpacing(0);
    auto* handle = new QFrame(this);
    handle->setFixedSize(60, 4);
    handle->setStyleSheet(QStringLiteral("background:#8F9BB3;border-radius:2px;"));
    col->addWidget(handle, 0, Qt::AlignHCenter);
    col->addSpacing(16);
    m_list = new QVBoxLayout;
    m_list->setContentsMargins(24, 0, 24, 0);
    col->addLayout(m_list);
    col->addSpacing(12);

    using T = ShareHelper::Target;
    for (const ShareHelper::TargetEntry& e : ShareHelper::shareTargets(skipSms)) {
        if (!e.available)
            continue;
        switch (e.target) {
        case T::WhatsApp:
            addEntry(e.target, loc("shareWhatsApp"), AppIcons::pixmap(AppIcons::Icon::sms, 28, QColor::fromRgba(0xFF25D366)), QColor::fromRgba(0xFF25D366));
            break;
        case T::WhatsAppBusiness:
            addEntry(e.target, loc("shareWhatsAppBusiness"), AppIcons::pixmap(AppIcons::Icon::sms, 28, QColor::fromRgba(0xFF128C7E)),
                     QColor::fromRgba(0xFF128C7E));
            break;
        case T::Sms:
            addEntry(e.target, loc("shareSms"), AppIcons::pixmap(AppIcons::Icon::sms, 28, AppColors::primaryBlue), AppColors::primaryBlue);
            break;
        case T::More:
            addEntry(e.target, loc("shareMore"), AppIcons::pixmap(AppIcons::Icon::moreHoriz, 28, AppColors::textDark), AppColors::textDark);
            break;
        case T::SaveCopy:
            addEntry(e.target, e.label, FrameIcons::pixmap(FrameIcons::Icon::download, 28, AppColors::primaryBlue), AppColors::primaryBlue);
            break;
        case T::Open:
            addEntry(e.target, e.label, FrameIcons::pixmap(FrameIcons::Icon::pdf, 28, AppColors::errorRed), AppColors::errorRed);
            break;
        case T::ShowInFolder:
            addEntry(e.target, e.label, FrameIcons::pixmap(FrameIcons::Icon::file, 28, AppColors::textDark), AppColors::textDark);
            break;
        }
    }
    qDebug().noquote() << QStringLiteral("ShareBottomSheet: %1 items created").arg(m_labels.size());
}

void ShareBottomSheet::addEntry(ShareHelper::Target target, const QString& label, const QPixmap& icon, const QColor& color)
{
    m_labels << label;
    auto* item = new ShareItem(label, icon, color, [this, target] {
        // The entry runs once the sheet is gone (share() reads the result).
        if (ModalOverlay* o = ModalOverlay::of(this))
            o->closeWith(int(target));
    }, this);
    m_list->addWidget(item);
}

QString ShareBottomSheet::saveCopyFolder()
{
    // A file dialog handed a folder that does not exist opens in the working folder, where nobody
    // looks for a bill: the documents folder when there is one, else the home folder.
    const QString documents = AppPaths::documentsDir();
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

ShareBottomSheet::Outcome ShareBottomSheet::run(ShareHelper::Target target, QWidget* context, const QString& file, const QString& message)
{
    if (target != ShareHelper::Target::Sms && !QFileInfo::exists(file)) {
        CommonSnackbar::showError(loc("shareFileMissing"));
        return Outcome::failed;
    }
    switch (target) {
    case ShareHelper::Target::SaveCopy: {
        const QString suggested = QDir(saveCopyFolder()).filePath(QFileInfo(file).fileName());
        QString chosen;
        if (saveChooser()) {
            chosen = saveChooser()(context, suggested);
        } else {
            const QString suffix = QFileInfo(file).suffix();
            const QString filter = suffix.isEmpty() ? QString() : QStringLiteral("*.") + suffix;
            QWidget* window = context ? context->window() : nullptr;
            if (LayoutMode::instance().isPhone()) {
                // The same save dialog, sized to the phone's window.
                QFileDialog dialog(window, loc("shareSaveCopy"), QFileInfo(suggested).absolutePath(), filter);
                dialog.setObjectName(QStringLiteral("fileDialog"));
                dialog.setAcceptMode(QFileDialog::AcceptSave);
                dialog.selectFile(QFileInfo(suggested).fileName());
                QtFileDialogs::fitToWindow(&dialog, window);
                if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                    chosen = dialog.selectedFiles().first();
            } else {
                chosen = QFileDialog::getSaveFileName(window, loc("shareSaveCopy"), suggested, filter);
            }
        }
        if (chosen.isEmpty())
            return Outcome::cancelled;
        if (ShareHelper::saveCopy(file, chosen) != ShareHelper::SaveOutcome::saved) {
            CommonSnackbar::showError(loc("shareCopyFailed"));
            return Outcome::failed;
        }
        CommonSnackbar::showSuccess(loc("shareCopySaved"));
        return Outcome::saved;
    }
    case ShareHelper::Target::Open:
        if (!ShareHelper::openFile(file)) {
            CommonSnackbar::showError(loc("shareOpenFailed"));
            return Outcome::failed;
        }
        return Outcome::shared;
    case ShareHelper::Target::ShowInFolder:
        if (!ShareHelper::showInFolder(file)) {
            CommonSnackbar::showError(loc("shareFolderFailed"));
            return Outcome::failed;
        }
        return Outcome::shared;
    default:
        return ShareHelper::shareTo(target, file, message) ? Outcome::shared : Outcome::failed;
    }
}

QCoro::Task<ShareBottomSheet::Outcome> ShareBottomSheet::share(QWidget* context, QString file, QString message, bool skipSms)
{
    if (!context)
        co_return Outcome::dismissed;
    QPointer<QWidget> origin(context);
    auto* sheet = new ShareBottomSheet(message, file, skipSms);
    ModalOverlay* overlay = AppModalBottomSheet::open(context, new AppModalBottomSheet(sheet, QString(), 0));
    QCoro::Task<QVariant> closing = overlay->result();
    const QVariant picked = co_await closing;
    if (!picked.isValid() || picked.typeId() != QMetaType::Int)
        co_return Outcome::dismissed;
    co_return run(ShareHelper::Target(picked.toInt()), origin.data(), file, message);
}

AppModalBottomSheet::AppModalBottomSheet(QWidget* child, const QString& title, int padding, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appModalBottomSheet"));
    auto* col = bareLayout<QVBoxLayout>(this, 0);
    if (!title.isEmpty()) {
        col->addSpacing(20);
        auto* t = new QLabel(title, this);
        t->setObjectName(QStringLiteral("bottomSheetTitle"));
        t->setFont(AppTheme::baseFont(22, QFont::Bold));
        t->setContentsMargins(16, 0, 16, 12);
        col->addWidget(t);
    }
    auto* body = new QVBoxLayout;
    body->setContentsMargins(padding, padding, padding, padding);
    child->setParent(this);
    body->addWidget(child);
    col->addLayout(body);
}

ModalOverlay* AppModalBottomSheet::open(QWidget* context, AppModalBottomSheet* sheet)
{
    ModalOverlay::Options o;
    o.placement = ModalOverlay::Placement::bottom;
    o.barrierDismissible = true;
    o.accessibleName = QStringLiteral("BottomSheet");
    auto* overlay = new ModalOverlay(context, sheet, o);
    overlay->open();
    return overlay;
}

void AppModalBottomSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r(rect());
    path.addRoundedRect(r.adjusted(0, 0, 0, 16), 16, 16); // square bottom corners: the rounding falls below
    p.setClipRect(rect());
    p.fillPath(path, Qt::white);
}
