#include "screens/document_lists/document_list_pdf_service.h"

#include "generated/app_localizations.h"
#include "platform/layout_mode.h"
#include "screens/document_lists/document_list_menus.h"
#include "screens/payments/mobile/money_phone_page.h"
#include "widgets/common/share_bottom_sheet.h"
#include "composition/service_locator.h"
#include "services/pdf/pdf_data_converter.h"
#include "services/pdf/pdf_repository.h"
#include "services/printing/print_jobs.h"
#include "platform/logger/logger.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

using K = DocumentKind;

namespace {

// The printable data of the row's document; throws what the converters throw.
PdfDocumentData printable(const DocumentListRow& row)
{
    if (const auto* s = row.sale())
        return getIt().get<PdfDataConverter>()->convertSaleOrderToPdfWithFetch(s->sale);
    return getIt().get<PdfDataConverter>()->convertPurchaseOrderToPdfWithFetch(row.purchase()->purchase);
}

QString previewTitle(K kind, const DocumentListRow& row)
{
    const QString number = kind == K::saleBill ? row.formattedNumber() : row.orderNo().value_or(QString());
    const char* key = kind == K::saleOrder       ? "docListPreviewSaleOrder"
                      : kind == K::saleBill      ? "docListPreviewSaleBill"
                      : kind == K::saleReturn    ? "docListPreviewSaleReturn"
                      : kind == K::quotation     ? "docListPreviewQuotation"
                      : kind == K::purchaseOrder ? "docListPreviewPurchaseOrder"
                      : kind == K::purchaseBill  ? "docListPreviewPurchaseBill"
                                                  : "docListPreviewPurchaseReturn";
    return loc(key) + QLatin1String(" - ") + number;
}

// The phone's quotation preview: a full page whose bar holds share, print and download and whose
// body is the document, scrolling. Completes with the action chosen ("" when the page was left).
QCoro::Task<QString> phoneQuotationPreview(QWidget* context, QString title, QString filePath)
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("quotationPreviewPage"));
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    auto* document = new QPdfDocument(body);
    document->load(filePath);
    auto* view = new QPdfView(body);
    view->setObjectName(QStringLiteral("documentPreviewView"));
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    view->setDocument(document);
    col->addWidget(view, 1);
    QPointer<QWidget> guard(body);
    std::vector<QWidget*> actions;
    const std::tuple<DocIcon, const char*, const char*> entries[] = {
        {DocIcon::send, "phlShare", "share"}, {DocIcon::print, "phlPrint", "print"}, {DocIcon::download, "phlDownloadPdf", "download"}};
    for (const auto& [icon, tip, action] : entries) {
        auto* b = new QToolButton;
        b->setObjectName(QStringLiteral("quotationPreview_") + QString::fromLatin1(action));
        b->setIcon(docListIcon(icon, 22, Qt::white));
        b->setIconSize(QSize(22, 22));
        b->setFixedSize(48, 48);
        b->setAutoRaise(true);
        b->setToolTip(loc(tip));
        b->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;}"));
        QObject::connect(b, &QToolButton::clicked, body, [guard, a = QString::fromLatin1(action)] {
            if (guard)
                money_phone::closePage(guard, a);
        });
        actions.push_back(b);
    }
    QCoro::Task<QVariant> pushing = money_phone::pushPage(context, title, body, actions);
    const QVariant chosen = co_await std::move(pushing);
    co_return chosen.toString();
}

DocumentPdfResult failed(const std::exception& e)
{
    return DocumentPdfResult{false, QString::fromUtf8(e.what()), {}};
}

std::shared_ptr<PdfRepository> repository()
{
    return getIt().get<PdfRepository>();
}

} // namespace

void DocumentListPdfService::installDefault()
{
    if (!DocumentPdfService::current() && getIt().isRegistered<PdfRepository>())
        DocumentPdfService::install(std::make_shared<DocumentListPdfService>());
}

QCoro::Task<DocumentPdfResult> DocumentPdfSteps::print(PdfDocumentData data, QString prefix, DocumentKind kind)
{
    try {
        auto repo = repository();
        QCoro::Task<PdfOutput> rendering = repo->generatePurchaseOrderPdf(std::move(data), prefix, kind, true);
        const PdfOutput out = co_await std::move(rendering);
        if (!out.saved() || out.path.isEmpty())
            co_return DocumentPdfResult{false, QStringLiteral("Failed to generate PDF"), {}};
        QCoro::Task<void> printing = repo->printPdf(out.path);
        co_await std::move(printing);
        co_return DocumentPdfResult{true, {}, {}};
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QLatin1String("Error printing document: ") + QString::fromUtf8(e.what()));
        co_return failed(e);
    }
}

QCoro::Task<DocumentPdfResult> DocumentPdfSteps::download(PdfDocumentData data, QString prefix, DocumentKind kind)
{
    try {
        QCoro::Task<PdfOutput> saving = repository()->generatePurchaseOrderPdf(std::move(data), prefix, kind, false);
        const PdfOutput out = co_await std::move(saving);
        // A cancelled save dialog is no failure and no success.
        co_return DocumentPdfResult{true, {}, out.saved() ? out.path : QString()};
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QLatin1String("Error downloading document PDF: ") + QString::fromUtf8(e.what()));
        co_return failed(e);
    }
}

QCoro::Task<QString> DocumentPdfSteps::temporaryFile(PdfDocumentData data, QString prefix, DocumentKind kind)
{
    QCoro::Task<PdfOutput> rendering = repository()->generatePurchaseOrderPdf(std::move(data), prefix, kind, true);
    const PdfOutput out = co_await std::move(rendering);
    if (!out.saved() || out.path.isEmpty())
        throw std::runtime_error("Failed to generate PDF");
    co_return out.path;
}

QCoro::Task<DocumentPdfResult> DocumentListPdfService::shareFile(QWidget*, K kind, DocumentListRow row)
{
    try {
        PdfDocumentData data = printable(row);
        const QString prefix = kind.textId();
        QCoro::Task<QString> rendering = DocumentPdfSteps::temporaryFile(std::move(data), prefix, kind);
        const QString path = co_await std::move(rendering);
        co_return DocumentPdfResult{true, {}, path};
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QLatin1String("Error sharing document PDF: ") + QString::fromUtf8(e.what()));
        co_return failed(e);
    }
}

QCoro::Task<DocumentPdfResult> DocumentListPdfService::print(QWidget*, K kind, DocumentListRow row)
{
    PdfDocumentData data;
    try {
        data = printable(row);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QLatin1String("Error printing document: ") + QString::fromUtf8(e.what()));
        co_return failed(e);
    }
    QCoro::Task<DocumentPdfResult> printing = DocumentPdfSteps::print(std::move(data), kind.textId(), kind);
    co_return co_await std::move(printing);
}

QCoro::Task<DocumentPdfResult> DocumentListPdfService::download(QWidget*, K kind, DocumentListRow row)
{
    PdfDocumentData data;
    try {
        data = printable(row);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QLatin1String("Error downloading document PDF: ") + QString::fromUtf8(e.what()));
        co_return failed(e);
    }
    QCoro::Task<DocumentPdfResult> saving = DocumentPdfSteps::download(std::move(data), kind.textId(), kind);
    co_return co_await std::move(saving);
}

QCoro::Task<DocumentPdfResult> DocumentListPdfService::thermalReceipt(QWidget* context, K kind, DocumentListRow row)
{
    PdfDocumentData data;
    try {
        data = printable(row);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QLatin1String("Error printing receipt: ") + QString::fromUtf8(e.what()));
        co_return failed(e);
    }
    // The print jobs show their own failure; the flow only learns that it did not print.
    QCoro::Task<PrintOutcome> printing = getIt().get<PrintJobs>()->printThermalReceipt(context, data, kind);
    const PrintOutcome out = co_await std::move(printing);
    co_return DocumentPdfResult{out.printed || out.cancelled, {}, {}};
}

QCoro::Task<DocumentPdfResult> DocumentListPdfService::preview(QWidget* context, K kind, DocumentListRow row)
{
    QString path;
    try {
        QCoro::Task<QString> rendering = DocumentPdfSteps::temporaryFile(printable(row), kind.textId(), kind);
        path = co_await std::move(rendering);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QLatin1String("Failed to show preview: ") + QString::fromUtf8(e.what()));
        co_return failed(e);
    }
    if (!context)
        co_return DocumentPdfResult{true, {}, {}};
    QPointer<QWidget> guard(context);
    if (kind == K::quotation && LayoutMode::instance().isPhone()) {
        QCoro::Task<QString> showing = phoneQuotationPreview(context, previewTitle(kind, row), path);
        const QString chosen = co_await std::move(showing);
        if (chosen == QLatin1String("share") && guard) {
            QCoro::Task<ShareBottomSheet::Outcome> sharing = ShareBottomSheet::share(guard, path, previewTitle(kind, row));
            co_await std::move(sharing);
        }
        if (chosen == QLatin1String("print")) {
            QCoro::Task<DocumentPdfResult> printing = print(guard, kind, row);
            co_return co_await std::move(printing);
        }
        if (chosen == QLatin1String("download")) {
            QCoro::Task<DocumentPdfResult> downloading = download(guard, kind, row);
            co_return co_await std::move(downloading);
        }
        co_return DocumentPdfResult{true, {}, {}};
    }
    auto* dialog = new DocumentPreviewDialog(previewTitle(kind, row), path, kind == K::quotation,
                                             kind == K::saleBill || kind == K::saleReturn, context->window());
    dialog->exec();
    const QString chosen = dialog->chosen();
    dialog->deleteLater();
    // The dialog is closed before its button's flow runs; that flow's outcome is the preview's.
    if (chosen == QLatin1String("print"))
        co_return co_await print(guard, kind, row);
    if (chosen == QLatin1String("download"))
        co_return co_await download(guard, kind, row);
    if (chosen == QLatin1String("thermal"))
        co_return co_await thermalReceipt(guard, kind, row);
    co_return DocumentPdfResult{true, {}, {}};
}

namespace {

std::vector<DocumentPreviewDialog::Button> listButtons(bool quotation, bool englishThermal)
{
    if (quotation)
        return {{loc("txnActionPrint"), QStringLiteral("print")}, {loc("docListDownload"), QStringLiteral("download")}};
    return {{loc("close"), QString()},
            {loc("txnActionPrint"), QStringLiteral("print")},
            {englishThermal ? QStringLiteral("Print (Thermal Receipt)") : loc("docListPrintThermal"), QStringLiteral("thermal")}};
}

} // namespace

DocumentPreviewDialog::DocumentPreviewDialog(const QString& title, const QString& filePath, bool quotation, bool englishThermal, QWidget* parent)
    : DocumentPreviewDialog(title, filePath, listButtons(quotation, englishThermal), quotation ? 0.9 : 0.8, parent)
{
}

DocumentPreviewDialog::DocumentPreviewDialog(const QString& title, const QString& filePath, std::vector<Button> buttonList, double heightFactor,
                                             QWidget* parent)
    : QDialog(parent)
    , m_document(new QPdfDocument(this))
{
    setObjectName(QStringLiteral("documentPreviewDialog"));
    setWindowTitle(title);
    const QSize area = parent ? parent->size() : QSize(1366, 768);
    resize(int(area.width() * 0.8), int(area.height() * heightFactor));
    auto* col = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* label = new QLabel(title);
    label->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    auto* close = new QPushButton(QStringLiteral("✕"));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    head->addWidget(label, 1);
    head->addWidget(close);
    col->addLayout(head);
    auto* view = new QPdfView;
    view->setObjectName(QStringLiteral("documentPreviewView"));
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_document->load(filePath);
    view->setDocument(m_document);
    col->addWidget(view, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto add = [&](const QString& text, const QString& action) {
        auto* b = new QPushButton(text);
        b->setProperty("previewAction", action);
        connect(b, &QPushButton::clicked, this, [this, action] {
            m_chosen = action;
            action.isEmpty() ? reject() : accept();
        });
        buttons->addWidget(b);
    };
    for (const Button& b : buttonList)
        add(b.text, b.action);
    col->addLayout(buttons);
}
