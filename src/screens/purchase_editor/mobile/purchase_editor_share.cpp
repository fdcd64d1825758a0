/*
 * Turns a stored purchase document into a PDF and offers it in the share sheet. shareSaved awaits
 * makeSavedPdf, which reads the document from storage, so the save must have finished first. A
 * thrown error ends in the log and an error message.
 */
#include "screens/purchase_editor/mobile/purchase_editor_share.h"

#include "cubit/purchase/purchase_cubit.h"
#include "generated/app_localizations.h"
#include "composition/service_locator.h"
#include "services/pdf/pdf_data_converter.h"
#include "services/pdf/pdf_repository.h"
#include "platform/logger/logger.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/share_bottom_sheet.h"

#include <QPointer>

QCoro::Task<std::optional<PurchaseEditorShare::SavedPdf>> PurchaseEditorShare::makeSavedPdf(QString purchaseId)
{
    const auto purchase = getIt().create<PurchaseCubit>()->storedPurchase(purchaseId);
    // Thrown inside the coroutine, this reaches the caller at its co_await, where shareSaved
    // catches it.
    if (!purchase)
        throw std::runtime_error("the saved document was not found");
    const PdfDocumentData data = getIt().get<PdfDataConverter>()->convertPurchaseOrderToPdfWithFetch(*purchase, purchaseId);
    // A stored type that maps to no document kind is printed as a purchase bill.
    const DocumentKind kind = DocumentKind::ofPurchase(purchase->type).value_or(DocumentKind::purchaseBill);
    auto repository = getIt().get<PdfRepository>();
    QCoro::Task<PdfOutput> making = repository->generatePurchaseOrderPdf(data, std::nullopt, kind, true);
    const PdfOutput out = co_await std::move(making);
    // Both checks must pass, so a SavedPdf always carries a path that is not empty.
    if (!out.saved() || out.path.isEmpty())
        co_return std::nullopt;
    co_return SavedPdf{out.path, purchase->orderNo.value_or(QString())};
}

QCoro::Task<void> PurchaseEditorShare::shareSaved(QWidget* context, QString purchaseId)
{
    // The page can be closed while the PDF is being made; the guarded pointer then turns null and
    // the sheet is not opened on a dead parent.
    QPointer<QWidget> alive(context);
    QString file;
    QString message;
    try {
        QCoro::Task<std::optional<SavedPdf>> making = makeSavedPdf(purchaseId);
        const std::optional<SavedPdf> pdf = co_await std::move(making);
        if (!pdf)
            co_return;
        // Copied out because `pdf` ends with the try block, while the sheet needs both values
        // after it.
        file = pdf->path;
        message = pdf->orderNo;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Purchase Mobile] Error generating PDF: ") + QString::fromUtf8(e.what()));
        CommonSnackbar::showError(loc("purchaseEditorPdfError"));
        co_return;
    }
    if (!alive)
        co_return;
    // The platform's ways to pass the PDF on (on a desktop "Save a copy…", "Open" and "Show in
    // folder"); the sheet tells each outcome itself.
    auto sharing = ShareBottomSheet::share(alive, file, message, true);
    co_await sharing;
}
