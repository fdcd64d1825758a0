#include "screens/pdf_preview/pdf_preview_dialog.h"

#include "cubit/pdf/pdf_cubit.h"
#include "generated/app_localizations.h"
#include "screens/pdf_preview/purchase_order_widget.h"
#include "composition/service_locator.h"
#include "services/pdf/pdf_repository.h"

#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

PdfPreviewDialog::PdfPreviewDialog(PdfDocumentData data, DocumentKind kind, QWidget* parent)
    : QDialog(parent)
    , m_data(std::move(data))
    , m_kind(kind)
    , m_cubit(std::make_shared<PdfCubit>(getIt().isRegistered<PdfRepository>() ? getIt().get<PdfRepository>() : std::make_shared<PdfRepository>()))
{
    setObjectName(QStringLiteral("pdfPreviewDialog"));
    m_preview = new PurchaseOrderWidget(m_data, m_kind);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pdfPreviewScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_preview);

    m_print = new QPushButton(this);
    m_print->setObjectName(QStringLiteral("pdfPrintButton"));
    m_download = new QPushButton(this);
    m_download->setObjectName(QStringLiteral("pdfDownloadButton"));
    m_zoomIn = new QPushButton(QStringLiteral("+"), this);
    m_zoomIn->setObjectName(QStringLiteral("pdfZoomInButton"));
    m_zoomOut = new QPushButton(QStringLiteral("\u2212"), this);
    m_zoomOut->setObjectName(QStringLiteral("pdfZoomOutButton"));
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("pdfCloseButton"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("pdfStatusLabel"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_zoomOut);
    bar->addWidget(m_zoomIn);
    bar->addWidget(m_status, 1);
    bar->addWidget(m_download);
    bar->addWidget(m_print);
    bar->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_print, &QPushButton::clicked, this, &PdfPreviewDialog::print);
    connect(m_download, &QPushButton::clicked, this, &PdfPreviewDialog::download);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_zoomIn, &QPushButton::clicked, this, [this] { m_preview->setZoom(m_preview->zoom() + 0.25); });
    connect(m_zoomOut, &QPushButton::clicked, this, [this] { m_preview->setZoom(m_preview->zoom() - 0.25); });
    connect(m_cubit.get(), &CubitBase::changed, this, &PdfPreviewDialog::render);
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &PdfPreviewDialog::retranslateUi);
    resize(900, 700);
    retranslateUi();
    render();
}

PdfPreviewDialog::~PdfPreviewDialog()
{
    m_cubit->close();
}

void PdfPreviewDialog::retranslateUi()
{
    setWindowTitle(loc("pdfPreviewTitle") + QStringLiteral(" - ") + m_data.orderNo);
    m_print->setText(loc("pdfPrint"));
    m_download->setText(loc("pdfDownload"));
    m_close->setText(loc("pdfClose"));
    m_zoomIn->setToolTip(loc("pdfZoomIn"));
    m_zoomOut->setToolTip(loc("pdfZoomOut"));
    render();
}

void PdfPreviewDialog::render()
{
    const auto& pages = m_preview->pages();
    QString status = LocalizationX::instance().loc().format("pdfPageOf", {QString::number(1), QString::number(pages.pageCount)});
    bool busy = false;
    std::visit(
        [&](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, PdfGenerating> || std::is_same_v<S, PdfPrinting>) {
                status = loc("pdfGenerating");
                busy = true;
            } else if constexpr (std::is_same_v<S, PdfDownloaded>) {
                status = LocalizationX::instance().loc().format("pdfSavedTo", {s.filePath});
            } else if constexpr (std::is_same_v<S, PdfSaveCancelled>) {
                status = loc("pdfSaveCancelled");
            } else if constexpr (std::is_same_v<S, PdfPrinted>) {
                status = loc("pdfPrinted");
            } else if constexpr (std::is_same_v<S, PdfError>) {
                status = s.message;
            }
        },
        m_cubit->state());
    m_status->setText(status);
    m_print->setEnabled(!busy);
    m_download->setEnabled(!busy);
}

void PdfPreviewDialog::print()
{
    QPointer<PdfPreviewDialog> self(this);
    auto cubit = m_cubit;
    [](QPointer<PdfPreviewDialog> self, std::shared_ptr<PdfCubit> cubit, PdfDocumentData data, DocumentKind kind) -> QCoro::Task<void> {
        const QString prefix = kind.textId();
        co_await cubit->generatePurchaseOrderPdf(data, kind, prefix, true, true, true);
        (void)self;
    }(self, cubit, m_data, m_kind);
}

void PdfPreviewDialog::download()
{
    auto cubit = m_cubit;
    [](std::shared_ptr<PdfCubit> cubit, PdfDocumentData data, DocumentKind kind) -> QCoro::Task<void> {
        const std::optional<QString> prefix = kind.textId();
        co_await cubit->generateAndDownloadPdf(data, prefix, kind);
    }(cubit, m_data, m_kind);
}

QPageLayout pdfPrintLayout(const QSizeF& firstPagePoints)
{
    const bool landscape = firstPagePoints.width() > firstPagePoints.height();
    const QSizeF upright = landscape ? firstPagePoints.transposed() : firstPagePoints;
    const QPageSize size = upright.isEmpty() ? QPageSize(QPageSize::A4) : QPageSize(upright, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

void installPdfPrinting()
{
    PdfRepository::setPrintHandler([](QString filePath) -> QCoro::Task<void> {
        QPdfDocument document;
        if (document.load(filePath) != QPdfDocument::Error::None)
            throw std::runtime_error(("the PDF could not be opened: " + filePath).toStdString());
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QFileInfo(filePath).fileName());
        if (document.pageCount() > 0)
            printer.setPageLayout(pdfPrintLayout(document.pagePointSize(0)));
        QPrintDialog dialog(&printer);
        dialog.setMinMax(1, document.pageCount());
        if (dialog.exec() != QDialog::Accepted)
            co_return;
        QPainter painter;
        if (!painter.begin(&printer))
            throw std::runtime_error("the printer could not be started");
        const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
        const int to = printer.toPage() > 0 ? printer.toPage() - 1 : document.pageCount() - 1;
        for (int i = from; i <= to; ++i) {
            if (i > from)
                printer.newPage();
            const QRect target = painter.viewport();
            const QSizeF pt = document.pagePointSize(i);
            const QSize px = pt.scaled(target.size(), Qt::KeepAspectRatio).toSize();
            const QImage image = document.render(i, px);
            painter.drawImage(QRect(target.topLeft(), px), image);
        }
        painter.end();
        co_return;
    });
}
