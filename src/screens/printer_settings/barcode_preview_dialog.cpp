/*
 * Shows label lines as a sheet of cards on screen and sends the same lines and size name to the
 * PDF print job. The static open() wraps the dialog in a modal overlay and waits for its result.
 * Cancel, the close button and the end of a print job emit done(), and the overlay closes on that
 * signal. The bar sketch on the cards encodes its code at paint time and works outside the dialog
 * too.
 */
#include "screens/printer_settings/barcode_preview_dialog.h"

#include "generated/app_localizations.h"
#include "services/printing/print_jobs.h"
#include "services/printing/zint_symbols.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "platform/logger/logger.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/secondary_button.h"
#include "widgets/common/styled_frame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

BarcodeSymbolWidget::BarcodeSymbolWidget(QString code, QWidget* parent)
    : QWidget(parent)
    , m_code(std::move(code))
{
    setMinimumSize(40, 12);
}

void BarcodeSymbolWidget::setCode(const QString& code)
{
    m_code = code;
    update();
}

// Fits the symbol to the widget's width, with two blank modules on either side. With 96 columns in
// 200 pixels a module is 200 / 100 = 2 pixels wide, and the first column starts at x = 4. Row 0 is
// drawn over the full height, as the bars do not vary from top to bottom.
void BarcodeSymbolWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_code.isEmpty())
        return;
    // A code the encoder refuses is shown as "?", so the exception does not leave the paint
    // handler.
    try {
        const SymbolModules m = encodeCode128(m_code);
        const double module = double(width()) / (m.columns + 4);
        for (int c = 0; c < m.columns; ++c) {
            if (m.isDark(0, c))
                p.fillRect(QRectF((c + 2) * module, 0, module, height()), Qt::black);
        }
    } catch (const std::exception&) {
        p.setPen(AppColors::textGrey);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("?"));
    }
}

// Compares the exact English size names, so callers must pass the stored name and not its
// translation. A name not listed here gets the two-column layout.
LabelLayoutConfig LabelLayoutConfig::getLayoutConfig(const QString& labelSize)
{
    if (labelSize == QLatin1String("65 Lables (38*11 mm)"))
        return {5, 108, 31, 6, 15, 2};
    if (labelSize == QLatin1String("48 Lables (48*24 mm)"))
        return {4, 136, 68, 7, 20, 3};
    if (labelSize == QLatin1String("24 Lables (64*34 mm)"))
        return {3, 181, 96, 8, 25, 4};
    return {2, 283, 125, 10, 30, 8};
}

namespace {

// Sizes below 5 are raised to 5 to stay readable. A size of 4 gives font 8 and a height limit of
// 11 pixels per line.
QLabel* cardText(const QString& text, int size, int lines = 1)
{
    auto* l = new QLabel(text);
    l->setFont(AppTheme::baseFont(std::max(size, 5) + 3, QFont::Medium));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(lines > 1);
    l->setStyleSheet(QStringLiteral("color:#222B45;"));
    l->setMaximumHeight((std::max(size, 5) + 6) * lines);
    return l;
}

// Drops texts that a low label has no room for. At height 31 just the bars and the code remain; at
// 68 the header and both lines appear, and the first line may wrap once.
QWidget* card(const BarcodeGeneratorItem& line, const LabelLayoutConfig& cfg)
{
    auto* c = styledFrame(nullptr, QStringLiteral("labelCard"), QStringLiteral("#labelCard{border:1px dashed #E3E8F0;background:white;}"));
    // Low labels are drawn taller than their layout height: 31 gives 40 + 20 = 60 pixels, and 68
    // gives 88.
    c->setFixedHeight(std::max(cfg.height, 40) + 20);
    auto* col = new QVBoxLayout(c);
    col->setContentsMargins(cfg.innerMargin, cfg.innerMargin, cfg.innerMargin, cfg.innerMargin);
    col->setSpacing(std::max(1, cfg.innerMargin / 2));
    col->addStretch();
    if (cfg.height > 50)
        col->addWidget(cardText(line.header, cfg.fontSize));
    auto* bars = new BarcodeSymbolWidget(line.code);
    bars->setFixedHeight(int(cfg.barcodeHeight * 0.8) + 6);
    col->addWidget(bars);
    col->addWidget(cardText(line.code, cfg.fontSize - 1));
    if (cfg.height > 40)
        col->addWidget(cardText(line.line1, cfg.fontSize - 1, cfg.height > 60 ? 2 : 1));
    if (cfg.height > 60)
        col->addWidget(cardText(line.line2, cfg.fontSize - 2));
    col->addStretch();
    return c;
}

} // namespace

BarcodePreviewDialog::BarcodePreviewDialog(std::vector<BarcodeGeneratorItem> items, QString labelSize, QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_labelSize(std::move(labelSize))
{
    setObjectName(QStringLiteral("barcodePreviewDialog"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(24, 24, 24, 24);
    col->setSpacing(12);
    auto* title = new QHBoxLayout;
    auto* t = new QLabel(loc("printingGenerate"));
    t->setFont(AppTheme::baseFont(24, QFont::DemiBold));
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("barcodePreviewClose"));
    close->setIcon(AppIcons::icon(AppIcons::Icon::close, 22, AppColors::textDark));
    close->setAutoRaise(true);
    title->addWidget(t, 1);
    title->addWidget(close);
    col->addLayout(title);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{border:1px solid #E3E8F0;border-radius:8px;background:white;}"));
    auto* sheet = new QWidget;
    sheet->setStyleSheet(QStringLiteral("background:white;"));
    auto* grid = new QGridLayout(sheet);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(16);
    const LabelLayoutConfig cfg = LabelLayoutConfig::getLayoutConfig(m_labelSize);
    for (const BarcodeGeneratorItem& line : m_items) {
        for (int i = 0; i < line.numberOfLabels; ++i) {
            // m_cards runs on across lines, so a new line continues in the same row. With 3
            // columns, card number 4 lands in row 1, column 1. It is also the total that
            // cardCount() returns.
            grid->addWidget(card(line, cfg), m_cards / cfg.columns, m_cards % cfg.columns, Qt::AlignTop);
            ++m_cards;
        }
    }
    for (int c = 0; c < cfg.columns; ++c)
        grid->setColumnStretch(c, 1);
    // An empty row below the cards takes the spare height and keeps them at the top. Five cards in
    // 3 columns fill rows 0 and 1, and row 2 stretches.
    grid->setRowStretch(m_cards / std::max(1, cfg.columns) + 1, 1);
    scroll->setWidget(sheet);
    col->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* box = new QWidget;
    box->setFixedWidth(300);
    auto* bl = bareLayout<QHBoxLayout>(box, 16);
    auto* cancel = new SecondaryButton(loc("cancel"), [this] { emit done(); }, nullptr, 4, 50);
    cancel->setObjectName(QStringLiteral("barcodePreviewCancel"));
    auto* print = new CustomButton(loc("txnActionPrint"), [this] { printBarcodes(); }, nullptr, 50);
    print->setObjectName(QStringLiteral("barcodePreviewPrint"));
    bl->addWidget(cancel);
    bl->addWidget(print);
    buttons->addWidget(box);
    col->addLayout(buttons);
    connect(close, &QToolButton::clicked, this, [this] { emit done(); });
}

QCoro::Task<void> BarcodePreviewDialog::printBarcodes()
{
    // The dialog can be destroyed while the job runs. After the wait it is reached through this
    // pointer alone, and a failure is logged even if it is gone.
    QPointer<BarcodePreviewDialog> self(this);
    QCoro::Task<PrintOutcome> printing = PrintJobs::printBarcodePdf(this, m_items, m_labelSize);
    const PrintOutcome outcome = co_await std::move(printing);
    if (!outcome.printed && !outcome.cancelled) {
        loggerDavuveZaz().error(QStringLiteral("[BarcodeGenerator] BarcodePreviewDialog _printBarcodes e:") + outcome.error);
        if (self)
            CommonSnackbar::showError(loc("printingErrorPrintingPdf") + outcome.error);
    }
    // Printed, cancelled and failed jobs alike end the dialog; a failure has shown its message
    // before this.
    if (self)
        emit self->done();
}

QCoro::Task<void> BarcodePreviewDialog::open(QWidget* context, std::vector<BarcodeGeneratorItem> items, QString labelSize)
{
    if (!context)
        co_return;
    auto* dialog = new BarcodePreviewDialog(std::move(items), std::move(labelSize));
    ModalOverlay::Options o;
    o.barrierDismissible = false;
    QWidget* window = context->window();
    // Fixed at 80 percent of the window as it is now: a window of 1280 by 800 gives 1024 by 640.
    // Later resizing does not change it.
    dialog->setFixedSize(int(window->width() * 0.8), int(window->height() * 0.8));
    auto* overlay = new ModalOverlay(context, dialog, o);
    // Connected before the overlay opens, so that done() cannot be missed.
    QObject::connect(dialog, &BarcodePreviewDialog::done, overlay, [overlay] { overlay->closeWith(); });
    overlay->open();
    co_await overlay->result();
}
