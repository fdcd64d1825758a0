#pragma once

#include "cubit/document_list/document_list_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

// The outcome of one PDF flow (preview, print, download, thermal receipt), its own and never
// another flow's.
struct DocumentPdfResult {
    bool ok = false;
    QString error;    // the cause when not ok
    QString filePath; // a downloaded file's path
};

// The PDF work of the row actions. The invoice PDF module installs the real service; without one
// every flow fails with a clear message.
class DocumentPdfService {
public:
    virtual ~DocumentPdfService() = default;
    // Builds the printable data and shows the preview dialog over `context`.
    virtual QCoro::Task<DocumentPdfResult> preview(QWidget* context, DocumentKind kind, DocumentListRow row) = 0;
    virtual QCoro::Task<DocumentPdfResult> print(QWidget* context, DocumentKind kind, DocumentListRow row) = 0;
    // Saves through the user's save dialog; ok with an empty path when the user cancelled.
    virtual QCoro::Task<DocumentPdfResult> download(QWidget* context, DocumentKind kind, DocumentListRow row) = 0;
    virtual QCoro::Task<DocumentPdfResult> thermalReceipt(QWidget* context, DocumentKind kind, DocumentListRow row) = 0;
    // A temporary file of the PDF to hand to the share sheet (its path in `filePath`).
    virtual QCoro::Task<DocumentPdfResult> shareFile(QWidget* context, DocumentKind kind, DocumentListRow row);

    static void install(std::shared_ptr<DocumentPdfService> service);
    static std::shared_ptr<DocumentPdfService> current();
};

// The payment panels the bills and returns lists open. The payment screens install them; without
// them the action reports that payments cannot be opened here.
struct DocumentPaymentPanels {
    // direction 1 in / 2 out; completes with true after a saved payment.
    std::function<QCoro::Task<bool>(QWidget* context, qint64 direction, DocumentListRow row)> createPayment;
    std::function<QCoro::Task<void>(QWidget* context, QString partyName, DocumentListRow row)> paymentHistory;

    static void install(DocumentPaymentPanels panels);
    static const DocumentPaymentPanels& current();
};

// The flows behind the row actions of one list: every action asks the right it needs again
// when it runs, so a menu drawn before a change of rights cannot run a forbidden action.
class DocumentListFlows {
public:
    // `fullPages`: every editor opens as a page pushed over the list (the phone layout), also the
    // bills' editors, which the desktop opens in workspace tabs.
    DocumentListFlows(QWidget* screen, DocumentListController* controller, bool fullPages = false);

    // Runs the action of `key` for the row; unknown keys do nothing.
    QCoro::Task<void> run(QString key, DocumentListRow row);
    // The header's create button.
    QCoro::Task<void> createNew();
    // Sale orders' "Combine Orders".
    QCoro::Task<void> combineOrders();

    // The texts of the delete confirmation and the toasts, for tests.
    static QString deleteTitle(DocumentKind kind);
    static QString deleteMessage(DocumentKind kind, const DocumentListRow& row);
    static QString deletedToast(DocumentKind kind, const DocumentListRow& row, const std::optional<QString>& deletedNumber);
    static QString refusalToast(DocumentKind kind, const DocumentListRow& row);
    static QString previewFailure(DocumentKind kind, const QString& error);
    static QString printFailure(DocumentKind kind, const QString& error);
    static QString downloadFailure(DocumentKind kind, const QString& error);
    static QString downloadSuccess(DocumentKind kind, const DocumentListRow& row, const QString& path);

private:
    QCoro::Task<void> edit(DocumentListRow row, bool duplicate);
    QCoro::Task<void> openEditor(DocumentType type, std::optional<QString> id, bool duplicate, QVariantMap routeArgs,
                                 std::optional<std::vector<QString>> sources = std::nullopt);
    QCoro::Task<void> remove(DocumentListRow row);
    QCoro::Task<void> makePayment(DocumentListRow row);
    QCoro::Task<void> paymentHistory(DocumentListRow row);
    QCoro::Task<void> setQuotationStatus(DocumentListRow row, DocumentStatus status);
    QCoro::Task<void> pdf(QString key, DocumentListRow row);
    QCoro::Task<void> share(DocumentListRow row);

    QPointer<QWidget> m_screen;
    QPointer<DocumentListController> m_controller;
    DocumentKind m_kind;
    bool m_fullPages = false;
};
