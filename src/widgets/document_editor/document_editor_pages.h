#pragma once

#include "models/stored_codes.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// What a list asks of a document editor opened as a full page.
struct DocumentEditorRequest {
    bool purchase = false;
    std::optional<QString> documentId; // none for a new document
    bool isDuplicate = false;
    DocumentType type = DocumentType::order;
    QVariantMap routeArguments; // "convertFromSaleOrder", "convertFromQuotation", ...
    std::optional<std::vector<QString>> consolidatedSourceOrderIds;

    // Whether the route arguments hold `key` as true (a value of another kind is false).
    bool flag(const char* key) const
    {
        const QVariant v = routeArguments.value(QLatin1String(key));
        return v.typeId() == QMetaType::Bool && v.toBool();
    }
};

// The sale and purchase editors as pages pushed over a list. The editors install their builders
// (the phone editors theirs, taken in the phone layout); an editor page closes its route with
// true after a successful save. Without a builder the frame's "not available yet" page is pushed
// in its place. An editor page remembers what it was opened for, so that it can be built again
// for the other layout.
class DocumentEditorPages {
public:
    using Builder = std::function<QWidget*(const DocumentEditorRequest& request)>;

    static void install(bool purchase, Builder builder);
    static bool isInstalled(bool purchase);
    static void installPhone(bool purchase, Builder builder);
    static bool isPhoneInstalled(bool purchase);
    // Pushes the editor of the layout in use over the navigator of `context`; true when its page
    // was closed with true. In the phone layout without a phone editor the desktop one is pushed.
    static QCoro::Task<bool> open(QWidget* context, DocumentEditorRequest request);
    // The editor page `page` rebuilt for the layout in use (same request; the opener keeps
    // waiting for the new page); null when `page` is no editor page or it is already right.
    static QWidget* buildTwin(const QWidget* page);
    static bool isEditorPage(const QWidget* page);
    // Whether `page` (an editor page) was built by the other layout's editor.
    static bool needsTwin(const QWidget* page);
    // The route name the missing editor is reported under.
    static QString routeName(bool purchase);
};

// The result of one pushed editor page, told once whether the page is popped or discarded.
class DocumentEditorPageResult : public QObject {
    Q_OBJECT
public:
    void finish(bool saved)
    {
        if (m_done)
            return;
        m_done = true;
        emit finished(saved);
    }
signals:
    void finished(bool saved);

private:
    bool m_done = false;
};
