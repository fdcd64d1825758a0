#include "screens/expenses/expense_attachment.h"

#include "generated/app_localizations.h"
#include "platform/file_dialogs.h"
#include "platform/private_files.h"
#include "sync/sync_attachments.h"
#include "utils/app_colors.h"
#include "platform/file_writing.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/frame_icons.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace expense_attachment {

Adopted adoptChosenFile(const QString& chosen, qint64 epochMs)
{
    const QFileInfo info(chosen);
    const QString ext = info.suffix().toLower();
    if (!kExtensions.contains(ext))
        return {std::nullopt, Refusal::type};
    if (!info.isFile() || !info.isReadable())
        return {std::nullopt, Refusal::copy};
    if (info.size() > kMaxBytes)
        return {std::nullopt, Refusal::size};
    const QString folder = SyncAttachments::folder();
    if (!PrivateFiles::ensureFolder(folder))
        return {std::nullopt, Refusal::copy};
    QString base = info.completeBaseName();
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("bill");
    const QString target = QDir(folder).filePath(base.left(80) + QLatin1Char('_') + QString::number(epochMs) + QLatin1Char('.') + ext);
    // The copy is private from its first byte and whole or not at all (a full disk keeps no
    // cut-short bill in the folder).
    try {
        file_writing::copyWhole(chosen, target, 0600);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ExpenseAttachment] Could not copy the chosen bill into the attachment folder: ")
                                + QString::fromUtf8(e.what()));
        return {std::nullopt, Refusal::copy};
    }
    if (!PrivateFiles::restrictFile(target)) {
        QFile::remove(target);
        return {std::nullopt, Refusal::copy};
    }
    return {target, Refusal::none};
}

QCoro::Task<std::optional<QString>> pickFile()
{
    const FileTypeGroup group{QStringLiteral("JPG, JPEG, PNG, PDF"), kExtensions};
    QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QDir::homePath();
    QCoro::Task<std::optional<QString>> dialog = FileDialogs::instance().openFile(group, start);
    const std::optional<QString> chosen = co_await std::move(dialog);
    if (!chosen || chosen->isEmpty())
        co_return std::nullopt;
    const Adopted adopted = adoptChosenFile(*chosen, QDateTime::currentMSecsSinceEpoch());
    switch (adopted.refusal) {
    case Refusal::none:
        break;
    case Refusal::type:
        CommonSnackbar::showError(loc("expenseFileTypeRefused"));
        break;
    case Refusal::size:
        CommonSnackbar::showError(loc("expenseFileTooLarge"));
        break;
    case Refusal::copy:
        CommonSnackbar::showError(loc("expenseFileCopyFailed"));
        break;
    }
    co_return adopted.path;
}

bool isOwnFile(const QString& path) { return SyncAttachments::isInsideFolder(path); }

QString fileName(const QString& path) { return path.section(QLatin1Char('/'), -1); }

} // namespace expense_attachment

ExpenseAttachmentBox::ExpenseAttachmentBox(std::optional<QString> initialPath, bool showRemoveButton,
                                           std::function<void(std::optional<QString>)> onChanged, QWidget* parent)
    : QWidget(parent)
    , m_path(std::move(initialPath))
    , m_showRemove(showRemoveButton)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("expenseAttachmentBox"));
    auto* col = bareLayout<QVBoxLayout>(this, 6);
    auto* title = new QLabel(loc("expenseBillAttachment"), this);
    title->setStyleSheet(QStringLiteral("font-weight: 500; color: %1;").arg(cssColor(AppColors::textDark)));
    col->addWidget(title);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("expenseAttachmentFrame"));
    frame->setFixedHeight(120);
    QColor fill = AppColors::secondaryBlue;
    frame->setStyleSheet(QStringLiteral("#expenseAttachmentFrame { background: %1; border: 1px dashed %2; border-radius: 8px; }")
                             .arg(cssColor(fill), cssColor(AppColors::border)));
    auto* stack = new QVBoxLayout(frame);
    m_empty = new QWidget(frame);
    auto* ecol = new QVBoxLayout(m_empty);
    ecol->setAlignment(Qt::AlignCenter);
    auto* icon = new QLabel(m_empty);
    icon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::uploadFile, 30, AppColors::textGrey));
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    ecol->addWidget(icon);
    m_select = new QPushButton(loc("expenseSelectBill") + QStringLiteral(" (JPG, JPEG, PNG, PDF)"), m_empty);
    m_select->setObjectName(QStringLiteral("expenseSelectBill"));
    m_select->setCursor(Qt::PointingHandCursor);
    m_select->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; color: %1; background: white; border-radius: 4px; padding: 5px 12px; }")
                                .arg(cssColor(AppColors::primaryBlue)));
    connect(m_select, &QPushButton::clicked, this, [this] { selectFile(); });
    ecol->addWidget(m_select, 0, Qt::AlignCenter);
    stack->addWidget(m_empty);
    m_chosen = new QWidget(frame);
    auto* crow = new QHBoxLayout(m_chosen);
    m_kind = new QLabel(m_chosen);
    m_kind->setStyleSheet(QStringLiteral("border: none; background: transparent; font-weight: bold; color: %1;").arg(cssColor(AppColors::errorRed)));
    crow->addWidget(m_kind);
    m_name = new QPushButton(m_chosen);
    m_name->setObjectName(QStringLiteral("expenseAttachmentName"));
    m_name->setFlat(true);
    m_name->setCursor(Qt::PointingHandCursor);
    m_name->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; text-decoration: underline; text-align: left; }")
                              .arg(cssColor(AppColors::primaryBlue)));
    connect(m_name, &QPushButton::clicked, this, [this] {
        if (m_path)
            ExpenseAttachmentViewer::open(*m_path, this);
    });
    crow->addWidget(m_name, 1);
    m_remove = new QToolButton(m_chosen);
    m_remove->setObjectName(QStringLiteral("expenseAttachmentRemove"));
    m_remove->setToolTip(loc("expenseRemoveFile"));
    m_remove->setIcon(AppIcons::icon(AppIcons::Icon::close, 14, Qt::white));
    m_remove->setFixedSize(26, 26);
    m_remove->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 13px; }").arg(cssColor(AppColors::errorRed)));
    connect(m_remove, &QToolButton::clicked, this, &ExpenseAttachmentBox::removeFile);
    crow->addWidget(m_remove);
    stack->addWidget(m_chosen);
    col->addWidget(frame);
    render();
}

void ExpenseAttachmentBox::setPath(std::optional<QString> path)
{
    m_path = std::move(path);
    render();
}

void ExpenseAttachmentBox::render()
{
    const bool has = m_path && !m_path->isEmpty();
    m_empty->setVisible(!has);
    m_chosen->setVisible(has);
    m_remove->setVisible(has && m_showRemove);
    if (!has)
        return;
    const QString name = expense_attachment::fileName(*m_path);
    m_kind->setPixmap(QPixmap());
    m_kind->setText(name.contains(QLatin1String("pdf"), Qt::CaseInsensitive) ? QStringLiteral("PDF") : QStringLiteral("IMG"));
    if (m_kind->text() == QLatin1String("IMG") && expense_attachment::isOwnFile(*m_path)) {
        QImageReader reader(*m_path);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (!image.isNull())
            m_kind->setPixmap(QPixmap::fromImage(image.scaled(120, 90, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    m_name->setText(QFontMetrics(m_name->font()).elidedText(name, Qt::ElideMiddle, 300));
    m_name->setToolTip(name);
}

QCoro::Task<void> ExpenseAttachmentBox::selectFile()
{
    QPointer<ExpenseAttachmentBox> self(this);
    QCoro::Task<std::optional<QString>> picking = expense_attachment::pickFile();
    const std::optional<QString> copy = co_await std::move(picking);
    if (!self || !copy)
        co_return;
    m_path = copy;
    render();
    if (m_onChanged)
        m_onChanged(m_path);
}

void ExpenseAttachmentBox::removeFile()
{
    m_path.reset();
    render();
    if (m_onChanged)
        m_onChanged(std::nullopt);
}

ExpenseAttachmentViewer::ExpenseAttachmentViewer(const QString& path, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("expenseAttachmentViewer"));
    setWindowTitle(expense_attachment::fileName(path));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(800);
    resize(800, 600);
    auto* col = new QVBoxLayout(this);
    auto* header = new QHBoxLayout();
    auto* name = new QLabel(this);
    name->setText(QFontMetrics(name->font()).elidedText(expense_attachment::fileName(path), Qt::ElideRight, 600));
    name->setStyleSheet(QStringLiteral("font-weight: bold;"));
    header->addWidget(name, 1);
    const bool own = expense_attachment::isOwnFile(path);
    auto* download = new QToolButton(this);
    download->setObjectName(QStringLiteral("expenseAttachmentDownload"));
    download->setToolTip(QStringLiteral("Download"));
    download->setIcon(FrameIcons::icon(FrameIcons::Icon::download, 18, AppColors::primaryBlue));
    download->setEnabled(own);
    connect(download, &QToolButton::clicked, this, [path] { Utils::userSpecificDownloadFromPath(path); });
    header->addWidget(download);
    auto* close = new QToolButton(this);
    close->setIcon(AppIcons::icon(AppIcons::Icon::close, 18, AppColors::textDark));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    col->addLayout(header);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    col->addWidget(rule);
    if (!own) {
        m_kind = QStringLiteral("missing");
        auto* missing = new QLabel(loc("expenseFileNotAvailable"), this);
        missing->setAlignment(Qt::AlignCenter);
        col->addWidget(missing, 1);
        return;
    }
    if (expense_attachment::fileName(path).contains(QLatin1String("pdf"), Qt::CaseInsensitive)) {
        m_kind = QStringLiteral("pdf");
        auto* document = new QPdfDocument(this);
        document->load(path);
        auto* view = new QPdfView(this);
        view->setDocument(document);
        view->setPageMode(QPdfView::PageMode::MultiPage);
        view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        col->addWidget(view, 1);
        return;
    }
    m_kind = QStringLiteral("picture");
    auto* scroll = new QScrollArea(this);
    scroll->setAlignment(Qt::AlignCenter);
    auto* picture = new QLabel(scroll);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        picture->setText(QStringLiteral("Invalid Image"));
    else
        picture->setPixmap(QPixmap::fromImage(image.width() > 760 ? image.scaledToWidth(760, Qt::SmoothTransformation) : image));
    scroll->setWidget(picture);
    col->addWidget(scroll, 1);
}

void ExpenseAttachmentViewer::open(const QString& path, QWidget* context)
{
    auto* viewer = new ExpenseAttachmentViewer(path, context ? context->window() : nullptr);
    viewer->setModal(true);
    viewer->show();
}
