#include "cubit/pdf/pdf_cubit.h"

#include "services/pdf/pdf_repository.h"
#include "platform/logger/logger.h"

#include <QFileInfo>

namespace {
QString err(const std::exception& e) { return QString::fromUtf8(e.what()); }
} // namespace

PdfCubit::PdfCubit(std::shared_ptr<PdfRepository> repository)
    : Cubit<PdfState>(PdfInitial{})
    , m_repository(std::move(repository))
{
}

QCoro::Task<void> PdfCubit::generatePurchaseOrderPdf(PdfDocumentData data, DocumentKind kind, std::optional<QString> customFileName,
                                                     bool isDirectAction, bool isPrint, bool isTemp)
{
    auto keep = weak_from_this().lock();
    emitState(PdfGenerating{});
    PdfOutput out;
    try {
        out = co_await m_repository->generatePurchaseOrderPdf(std::move(data), customFileName, kind, isTemp);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error generatePurchaseOrderPdf PDF: ") + err(e));
        emitState(PdfError{err(e)});
        co_return;
    }
    if (!out.saved()) {
        emitState(PdfSaveCancelled{});
        co_return;
    }
    emitState(PdfGenerated{out.path, QFileInfo(out.path).fileName()});
    if (isDirectAction && isPrint)
        co_await printPdf(out.path);
}

QCoro::Task<void> PdfCubit::generatePdf(PdfDocumentData data, QString prefix, DocumentKind kind)
{
    std::optional<QString> name = prefix;
    co_await generatePurchaseOrderPdf(std::move(data), kind, name, false, false, true);
}

QCoro::Task<void> PdfCubit::generateSaleOrderPdf(PdfDocumentData data, DocumentKind kind, bool isTemp)
{
    auto keep = weak_from_this().lock();
    emitState(PdfGenerating{});
    try {
        const PdfOutput out = co_await m_repository->generateSaleOrderPdf(std::move(data), isTemp, kind);
        if (!out.saved())
            emitState(PdfSaveCancelled{});
        else
            emitState(PdfGenerated{out.path, QFileInfo(out.path).fileName()});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error generateSaleOrderPdf PDF: ") + err(e));
        emitState(PdfError{err(e)});
    }
}

QCoro::Task<void> PdfCubit::generateAndDownloadPdf(PdfDocumentData data, std::optional<QString> prefix, DocumentKind kind)
{
    auto keep = weak_from_this().lock();
    emitState(PdfGenerating{});
    try {
        const PdfOutput out = co_await m_repository->generatePurchaseOrderPdf(std::move(data), prefix, kind, false);
        if (!out.saved()) {
            emitState(PdfSaveCancelled{});
            co_return;
        }
        emitState(PdfGenerated{out.path, QFileInfo(out.path).fileName()});
        emitState(PdfSharing{out.path});
        emitState(PdfDownloaded{out.path});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error generateAndDownloadPdf PDF: ") + err(e));
        emitState(PdfError{err(e)});
    }
}

QCoro::Task<void> PdfCubit::printPdf(QString filePath)
{
    auto keep = weak_from_this().lock();
    emitState(PdfPrinting{filePath});
    loggerDavuveZaz().debug(QStringLiteral("Printing PDF path: ") + filePath);
    try {
        co_await m_repository->printPdf(filePath);
        emitState(PdfPrinted{});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error printPdf PDF: ") + err(e));
        emitState(PdfError{err(e)});
    }
}

QCoro::Task<void> PdfCubit::downloadPdf(QString filePath)
{
    auto keep = weak_from_this().lock();
    emitState(PdfSharing{filePath});
    try {
        const QString copy = co_await m_repository->downloadPdf(filePath);
        emitState(PdfDownloaded{copy});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error downloadPdf PDF: ") + err(e));
        emitState(PdfError{err(e)});
    }
}
