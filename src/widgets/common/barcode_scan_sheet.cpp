/*
 * Takes one barcode from the camera or the text field and answers with it once. scan() builds the
 * sheet with this device's scanner, opens it as a bottom sheet and awaits the overlay's result.
 * Camera reads, typed codes and the cancel button all end in finish(), where m_done lets only the
 * first answer through. The scanner is started by the show event and stopped by hiding, answering,
 * failing or destruction; after an answer or a failure it is not started again.
 */
#include "widgets/common/barcode_scan_sheet.h"

#include "generated/app_localizations.h"
#include "platform/barcode/barcode_scanner.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "platform/logger/logger.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/share_bottom_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Smallest touch target in pixels: the height of the field and the buttons, while a button is at
// least twice that, 96, in width.
constexpr int kTouch = 48;

QPushButton* sheetButton(const QString& text, bool primary, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setMinimumSize(kTouch * 2, kTouch);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(AppTheme::baseFont(15, QFont::DemiBold));
    b->setStyleSheet(primary ? QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:8px;padding:0 20px;}")
                                   .arg(cssColor(AppColors::primaryBlue))
                             : QStringLiteral("QPushButton{background:white;color:%1;border:1px solid %1;border-radius:8px;padding:0 20px;}")
                                   .arg(cssColor(AppColors::primaryBlue)));
    return b;
}

} // namespace

BarcodeScanSheet::BarcodeScanSheet(std::unique_ptr<BarcodeScanner> scanner, QWidget* parent)
    : QWidget(parent)
    , m_scanner(std::move(scanner))
{
    setObjectName(QStringLiteral("barcodeScanSheet"));
    auto* col = new QVBoxLayout(this);
    col->setSpacing(12);
    col->setContentsMargins(0, 0, 0, 8);

    // A missing scanner and one without a camera count alike: no viewfinder is made, and its null
    // pointer later keeps showEvent() from starting the scanner.
    const bool camera = m_scanner && m_scanner->hasCamera();
    if (camera) {
        m_viewfinder = new QLabel(this);
        m_viewfinder->setObjectName(QStringLiteral("barcodeViewfinder"));
        m_viewfinder->setMinimumHeight(220);
        m_viewfinder->setAlignment(Qt::AlignCenter);
        m_viewfinder->setStyleSheet(QStringLiteral("background:#222B45;border-radius:8px;"));
        // A label's size hint follows its pixmap, so the width is ignored to keep a frame from
        // widening the sheet. Frames are scaled into the label first: 640 x 480 in a 400 x 220
        // label becomes 293 x 220, and the height does not grow either.
        m_viewfinder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        col->addWidget(m_viewfinder);
        connect(m_scanner.get(), &BarcodeScanner::frameReady, this, [this](const QImage& frame) {
            if (m_viewfinder)
                m_viewfinder->setPixmap(QPixmap::fromImage(frame.scaled(m_viewfinder->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        });
        connect(m_scanner.get(), &BarcodeScanner::found, this, [this](const QString& text, const QString&) {
            const QString code = text.trimmed();
            if (!code.isEmpty())
                finish(code);
        });
        connect(m_scanner.get(), &BarcodeScanner::failed, this, [this](const QString& reason) {
            loggerDavuveZaz().error(QStringLiteral("[BarcodeScanSheet] Camera failed: ") + reason);
            cameraFailed();
        });
    }

    m_hint = new QLabel(camera ? loc("scanSheetPointCamera") : loc("scanSheetNoCamera"), this);
    m_hint->setObjectName(QStringLiteral("barcodeScanHint"));
    m_hint->setWordWrap(true);
    m_hint->setFont(AppTheme::baseFont(14));
    m_hint->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    col->addWidget(m_hint);

    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("barcodeScanInput"));
    m_input->setPlaceholderText(loc("scanSheetBarcodeHint"));
    m_input->setMinimumHeight(kTouch);
    m_input->setFont(AppTheme::baseFont(16));
    m_input->setClearButtonEnabled(true);
    m_input->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid #C5CEE0;border-radius:8px;padding:0 12px;background:white;}"
                                          "QLineEdit:focus{border-color:%1;}")
                               .arg(cssColor(AppColors::primaryBlue)));
    col->addWidget(m_input);
    connect(m_input, &QLineEdit::returnPressed, this, &BarcodeScanSheet::submitTyped);
    // m_error is still null here; the slot runs only on a user's edit, after the constructor has
    // set it.
    connect(m_input, &QLineEdit::textEdited, this, [this] { m_error->clear(); });

    // Its line is kept while empty: the sheet does not grow under the finger when it shows.
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("barcodeScanError"));
    m_error->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::errorRed)));
    m_error->setFixedHeight(m_error->fontMetrics().height() + 6);
    col->addWidget(m_error);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_cancel = sheetButton(loc("cancel"), false, this);
    m_cancel->setObjectName(QStringLiteral("barcodeScanCancel"));
    m_add = sheetButton(loc("scanSheetAdd"), true, this);
    m_add->setObjectName(QStringLiteral("barcodeScanAdd"));
    row->addWidget(m_cancel, 1);
    row->addWidget(m_add, 1);
    col->addLayout(row);
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(std::nullopt); });
    connect(m_add, &QPushButton::clicked, this, &BarcodeScanSheet::submitTyped);
}

BarcodeScanSheet::~BarcodeScanSheet()
{
    if (m_scanner)
        m_scanner->stop();
}

bool BarcodeScanSheet::showsViewfinder() const
{
    // isHidden() is true only after hide() on the label itself, so the answer is already right
    // before the sheet is on screen, when isVisible() would still be false.
    return m_viewfinder && !m_viewfinder->isHidden();
}

void BarcodeScanSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A sheet shown again restarts its camera, except after an answer or after cameraFailed() has
    // hidden the viewfinder.
    if (m_scanner && m_viewfinder && !m_viewfinder->isHidden() && !m_done)
        m_scanner->start();
    m_input->setFocus();
}

void BarcodeScanSheet::hideEvent(QHideEvent* event)
{
    // Hiding the sheet need not pass through finish(), so the camera is let go here as well.
    if (m_scanner)
        m_scanner->stop();
    QWidget::hideEvent(event);
}

// Keeps the sheet open after a camera error and leaves typing as the way in: the viewfinder goes,
// the hint changes and the field takes the focus.
void BarcodeScanSheet::cameraFailed()
{
    if (m_scanner)
        m_scanner->stop();
    if (m_viewfinder)
        m_viewfinder->hide();
    m_hint->setText(loc("scanSheetCameraFailed"));
    m_input->setFocus();
}

void BarcodeScanSheet::submitTyped()
{
    // Both Enter and the add button come here. Text of blanks only trims to nothing and shows the
    // error, while " 4006 " is answered as "4006".
    const QString code = m_input->text().trimmed();
    if (code.isEmpty()) {
        m_error->setText(loc("scanSheetEnterBarcode"));
        m_input->setFocus();
        return;
    }
    finish(code);
}

void BarcodeScanSheet::finish(const std::optional<QString>& code)
{
    if (m_done)
        return;
    // Set before the stop, the signal and the close, so that a second call made during any of them
    // returns at the check above.
    m_done = true;
    if (m_scanner)
        m_scanner->stop();
    // Listeners hear the answer before the overlay starts to close; without an overlay the signal
    // is the only answer.
    emit finished(code);
    if (ModalOverlay* o = ModalOverlay::of(this))
        o->closeWith(code ? QVariant(*code) : QVariant());
}

QCoro::Task<std::optional<QString>> BarcodeScanSheet::scan(QWidget* context)
{
    if (!context || !context->window())
        co_return std::nullopt;
    auto* sheet = new BarcodeScanSheet(BarcodeScanner::create());
    ModalOverlay* overlay = AppModalBottomSheet::open(context, new AppModalBottomSheet(sheet, loc("scanSheetTitle")));
    QCoro::Task<QVariant> closing = overlay->result();
    // Neither context nor sheet is used after this wait, as both may be gone by the time it ends.
    const QVariant result = co_await closing;
    // finish() closes with an invalid QVariant on cancel, so anything but a non-empty string
    // counts as backing out.
    if (result.typeId() != QMetaType::QString || result.toString().isEmpty())
        co_return std::nullopt;
    co_return result.toString();
}
