#pragma once

#include "cubit/cubit.h"
#include "models/pdf/pdf_document_data.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

class PdfRepository;

struct PdfInitial {
    bool operator==(const PdfInitial&) const = default;
};
struct PdfGenerating {
    bool operator==(const PdfGenerating&) const = default;
};
struct PdfGenerated {
    QString filePath;
    QString fileName;
    bool operator==(const PdfGenerated&) const = default;
};
struct PdfPrinting {
    QString filePath;
    bool operator==(const PdfPrinting&) const = default;
};
struct PdfPrinted {
    bool operator==(const PdfPrinted&) const = default;
};
struct PdfSharing {
    QString filePath;
    bool operator==(const PdfSharing&) const = default;
};
// The file was written where the user chose (or into Downloads); filePath is where.
struct PdfDownloaded {
    QString filePath;
    bool operator==(const PdfDownloaded&) const = default;
};
// The user cancelled the save dialog: nothing was written.
struct PdfSaveCancelled {
    bool operator==(const PdfSaveCancelled&) const = default;
};
struct PdfError {
    QString message;
    bool operator==(const PdfError&) const = default;
};
using PdfState = std::variant<PdfInitial, PdfGenerating, PdfGenerated, PdfPrinting, PdfPrinted, PdfSharing, PdfDownloaded,
                              PdfSaveCancelled, PdfError>;

// The state holder through which a screen generates, prints and downloads a document PDF. Each
// screen owns its own. No operation throws: failures are published as PdfError.
class PdfCubit : public Cubit<PdfState>, public std::enable_shared_from_this<PdfCubit> {
public:
    explicit PdfCubit(std::shared_ptr<PdfRepository> repository);

    // Generates (temporary with isTemp, else through the save dialog); with isDirectAction and
    // isPrint it then prints the file.
    QCoro::Task<void> generatePurchaseOrderPdf(PdfDocumentData data, DocumentKind kind, std::optional<QString> customFileName = std::nullopt,
                                               bool isDirectAction = false, bool isPrint = false, bool isTemp = false);
    // The preview and print entry: a temporary file named after `prefix`.
    QCoro::Task<void> generatePdf(PdfDocumentData data, QString prefix, DocumentKind kind);
    QCoro::Task<void> generateSaleOrderPdf(PdfDocumentData data, DocumentKind kind, bool isTemp = false);
    // Generates through the save dialog: Generated, Sharing, then Downloaded or SaveCancelled.
    QCoro::Task<void> generateAndDownloadPdf(PdfDocumentData data, std::optional<QString> prefix, DocumentKind kind);
    QCoro::Task<void> printPdf(QString filePath);
    QCoro::Task<void> downloadPdf(QString filePath);

private:
    std::shared_ptr<PdfRepository> m_repository;
};
