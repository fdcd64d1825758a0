/*
 * Lets the user pick, preview, replace and remove a single file, with m_selected as the state
 * everything else follows. setInitial, selectImage and removeImage change that path and then call
 * render, which rebuilds the box from it; only the last two report through onChanged. Picking a
 * file and fetching a remote picture are coroutines, so the widget may be gone or show something
 * else when they resume, and both check for that before touching it.
 */
#include "widgets/common/image_selector_widget.h"

#include "cubit/master_data_sync/master_data_sync_cubit.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "platform/file_writing.h"
#include "utils/image_selection_service.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/secondary_button.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

ImageSelectorWidget::ImageSelectorWidget(Options options, QWidget* parent)
    : QWidget(parent)
    , m_o(std::move(options))
{
    setObjectName(QStringLiteral("imageSelector"));
    auto* col = bareLayout<QVBoxLayout>(this, 8);
    m_title = new QLabel(m_o.title, this);
    m_title->setFont(AppTheme::baseFont(14, QFont::Medium));
    m_title->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
    col->addWidget(m_title);
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("imageSelectorBox"));
    m_box->setAttribute(Qt::WA_StyledBackground);
    m_box->setFixedHeight(m_o.height);
    QColor fill = AppColors::secondaryBlue;
    fill.setAlphaF(0.3);
    m_box->setStyleSheet(QStringLiteral("#imageSelectorBox{background:%1;border:1px solid %2;border-radius:8px;}")
                             .arg(cssColor(fill), cssColor(AppColors::border)));
    auto* boxCol = new QVBoxLayout(m_box);
    boxCol->setContentsMargins(1, 1, 1, 1);
    m_empty = new QWidget(m_box);
    auto* emptyCol = new QVBoxLayout(m_empty);
    emptyCol->setAlignment(Qt::AlignCenter);
    auto* icon = new QLabel(m_empty);
    icon->setPixmap(FrameIcons::pixmap(m_o.isDocument ? FrameIcons::Icon::uploadFile : FrameIcons::Icon::picture, 32, AppColors::textGrey));
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
    emptyCol->addWidget(icon);
    emptyCol->addSpacing(8);
    auto* select = new SecondaryButton(m_o.buttonText, [this] { selectImage(); }, m_empty, 4, 32);
    select->setObjectName(QStringLiteral("imageSelectorSelect"));
    emptyCol->addWidget(select, 0, Qt::AlignCenter);
    boxCol->addWidget(m_empty);
    m_preview = new QLabel(m_box);
    m_preview->setObjectName(QStringLiteral("imageSelectorPreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
    boxCol->addWidget(m_preview);
    // These buttons belong to the box but to no layout, so they can float over the preview; render
    // positions and raises them.
    auto roundButton = [this](const QColor& bg, const QIcon& ic, const char* name) {
        auto* b = new QToolButton(m_box);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(ic);
        b->setFixedSize(26, 26);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;border-radius:13px;}").arg(cssColor(bg)));
        return b;
    };
    m_remove = roundButton(AppColors::errorRed, AppIcons::icon(AppIcons::Icon::close, 14, Qt::white), "imageSelectorRemove");
    m_edit = roundButton(AppColors::primaryBlue, FrameIcons::icon(FrameIcons::Icon::edit, 14, Qt::white), "imageSelectorEdit");
    connect(m_remove, &QToolButton::clicked, this, &ImageSelectorWidget::removeImage);
    connect(m_edit, &QToolButton::clicked, this, [this] { selectImage(); });
    col->addWidget(m_box);
    // Comes last because it ends in render, which uses the labels and buttons created above.
    setInitial(m_o.initialPath, m_o.initialPaths);
}

ImageSelectorWidget::FileKind ImageSelectorWidget::kindOf(const QString& path)
{
    // Only the last path segment counts, so a dot in a folder name is no extension. The rest is
    // compared whole: "logo.PNG" is a picture, while "logo.png?v=2" has the extension ".png?v=2"
    // and is unsupported.
    const QString segment = path.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    const int dot = segment.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : segment.mid(dot).toLower();
    if (ext == QLatin1String(".pdf"))
        return FileKind::pdf;
    static const QStringList pictures = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                         QStringLiteral(".gif"), QStringLiteral(".bmp"), QStringLiteral(".webp")};
    return pictures.contains(ext) ? FileKind::picture : FileKind::unsupported;
}

QString ImageSelectorWidget::copyNameFor(const QString& chosenPath, qint64 epochMs)
{
    const QFileInfo info(chosenPath);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Splits at the last dot, so "logo.final.png" at 1700 becomes "logo.final_1700.png". A name
    // whose only dot comes first counts as all base: ".png" becomes ".png_1700".
    const QString base = dot <= 0 ? name : name.left(dot);
    const QString ext = dot <= 0 ? QString() : name.mid(dot);
    return base + QLatin1Char('_') + QString::number(epochMs) + ext;
}

bool ImageSelectorWidget::mayOpenLocal(const QString& path) const
{
    // A file picked in this widget may lie outside the images folder when copying it failed, so it
    // is accepted by its exact path.
    if (m_chosenHere.contains(path))
        return true;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString images = QFileInfo(Utils::appSupportPath()).canonicalFilePath();
    // Canonical paths have links and ".." resolved, so a path cannot merely appear to be inside
    // the folder; they are empty for a file that does not exist, which is refused. The added slash
    // keeps a sibling out: "/data/img2/a.png" does not start with "/data/img/".
    return !canonical.isEmpty() && !images.isEmpty() && canonical.startsWith(images + QLatin1Char('/'));
}

void ImageSelectorWidget::setInitial(std::optional<QString> initialPath, std::optional<QStringList> initialPaths)
{
    m_o.initialPath = initialPath;
    m_o.initialPaths = initialPaths;
    // A given initialPath wins over the list even when it is an empty string, which render then
    // shows as no selection. Of the list only the first entry is used.
    if (initialPath)
        m_selected = initialPath;
    else if (initialPaths && !initialPaths->isEmpty())
        m_selected = initialPaths->first();
    else
        m_selected.reset();
    render();
}

void ImageSelectorWidget::showPicture(const QString& localPath)
{
    QImageReader reader(localPath);
    // Applies the orientation stored in the file, so that a photo taken sideways is shown upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        m_previewKind = QStringLiteral("invalid");
        m_preview->setText(QStringLiteral("Invalid Image"));
        m_preview->setPixmap(QPixmap());
        // Setting a pixmap replaces the label's text, so the message has to be set after it.
        m_preview->setText(QStringLiteral("Invalid Image"));
        return;
    }
    m_previewKind = QStringLiteral("picture");
    // Leaves 4 pixels around the picture in each direction, and never asks for a width below 1
    // while the box is still very narrow.
    const QSize target(std::max(1, m_box->width() - 4), m_o.height - 4);
    m_preview->setPixmap(QPixmap::fromImage(image).scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Takes the address by value, so the coroutine keeps its own copy while it is suspended.
QCoro::Task<void> ImageSelectorWidget::loadRemote(QString url)
{
    QPointer<ImageSelectorWidget> self(this);
    const int generation = ++m_loadGeneration;
    const std::optional<QString> cached = co_await MasterDataSyncCubit::downloadAndCacheCompanyLogo(url);
    // The pointer is tested first, since reading m_loadGeneration needs a living widget. If this
    // load took number 6 and a later render raised the counter to 7, its result is dropped instead
    // of covering the newer selection.
    if (!self || generation != m_loadGeneration)
        co_return;
    if (cached)
        showPicture(*cached);
    else {
        m_previewKind = QStringLiteral("invalid");
        m_preview->setText(QStringLiteral("Invalid Image"));
    }
}

void ImageSelectorWidget::render()
{
    // A path that is set but empty counts as no selection here, so the select button is shown.
    const bool has = m_selected && !m_selected->isEmpty();
    m_empty->setVisible(!has);
    m_preview->setVisible(has);
    m_remove->setVisible(has && m_o.showRemoveButton);
    m_edit->setVisible(has && m_o.showEditButton);
    m_preview->setCursor(has && m_o.onPreviewTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_preview->clear();
    // Makes any download still under way stale, even when the new selection is empty or a local
    // file.
    ++m_loadGeneration;
    if (!has) {
        m_previewKind = QStringLiteral("empty");
        return;
    }
    const QString path = *m_selected;
    switch (kindOf(path)) {
    case FileKind::pdf:
        m_previewKind = QStringLiteral("pdf");
        // The label shows this as rich text, so the file name is escaped to keep characters such
        // as "<" literal. Both values go into one arg call, so a "%1" within the name is not
        // replaced in turn.
        m_preview->setText(QStringLiteral("<div style='color:#D32F2F;font-size:22px;font-weight:700'>PDF</div>"
                                          "<div style='color:%1;text-decoration:underline'>%2</div>"
                                          "<div style='color:#8F9BB3;font-size:11px'>PDF Document</div>")
                               .arg(cssColor(AppColors::primaryBlue), QFileInfo(path).fileName().toHtmlEscaped()));
        break;
    case FileKind::unsupported:
        m_previewKind = QStringLiteral("unsupported");
        m_preview->setText(QStringLiteral("Unsupported File"));
        break;
    case FileKind::picture:
        if (path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
            m_previewKind = QStringLiteral("loading");
            // Not awaited: the task runs on by itself and fills the preview when the download
            // ends.
            loadRemote(path);
        } else if (path.startsWith(QLatin1String("http"), Qt::CaseInsensitive) || !mayOpenLocal(path)) {
            m_previewKind = QStringLiteral("invalid");
            m_preview->setText(QStringLiteral("Invalid Image"));
        } else {
            showPicture(path);
        }
        break;
    }
    // 30 is the button's 26 pixels plus a margin of 4: in a box 140 high the edit button spans 110
    // to 136.
    m_remove->move(m_box->width() - 30, 4);
    m_edit->move(m_box->width() - 30, m_o.height - 30);
    m_remove->raise();
    m_edit->raise();
}

QCoro::Task<void> ImageSelectorWidget::selectImage()
{
    QPointer<ImageSelectorWidget> self(this);
    const std::optional<QString> chosen = co_await ImageSelectionService::selectImageWithSizeLimit(m_o.allowedExtensions, m_o.title, m_o.maxFileSizeBytes);
    // A cancelled choice leaves the current selection as it is and reports nothing.
    if (!self || !chosen)
        co_return;
    // Stays the chosen file's own path if there is no folder to copy to or the copy fails, so the
    // selection still goes through.
    QString result = *chosen;
    const QString folder = Utils::appSupportPath();
    if (!folder.isEmpty()) {
        const QString copy = QDir(folder).filePath(copyNameFor(*chosen, QDateTime::currentMSecsSinceEpoch()));
        // Whole or not at all: a copy cut short by a full disk would stand for the image.
        try {
            file_writing::copyWhole(*chosen, copy);
            result = copy;
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("The chosen image was not copied: ") + QString::fromUtf8(e.what()));
        }
    }
    // Must come before render, which asks mayOpenLocal about this path.
    m_chosenHere << result;
    m_selected = result;
    render();
    // Called after the preview is updated, so the handler already sees the new path in
    // selectedPath().
    if (m_o.onChanged)
        m_o.onChanged(result);
}

// Clears only the selection; the copied file stays on disk, and the handler receives nullopt.
void ImageSelectorWidget::removeImage()
{
    m_selected.reset();
    render();
    if (m_o.onChanged)
        m_o.onChanged(std::nullopt);
}

void ImageSelectorWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_selected && m_o.onPreviewTap && m_preview->isVisible()
        && m_preview->geometry().contains(m_box->mapFrom(this, event->position().toPoint())))
        m_o.onPreviewTap(*m_selected);
    QWidget::mouseReleaseEvent(event);
}
