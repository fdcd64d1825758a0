#include "widgets/document_editor/document_editor_pages.h"

#include "platform/layout_mode.h"
#include "routes/navigator.h"
#include "widgets/common/not_available_screen.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QWidget>

#include <array>

namespace {

std::array<DocumentEditorPages::Builder, 2>& builders()
{
    static std::array<DocumentEditorPages::Builder, 2> all;
    return all;
}

std::array<DocumentEditorPages::Builder, 2>& phoneBuilders()
{
    static std::array<DocumentEditorPages::Builder, 2> all;
    return all;
}

// What an editor page was opened for, kept on the page.
class EditorPageRecord : public QObject {
public:
    EditorPageRecord(DocumentEditorRequest request, DocumentEditorPageResult* result, QObject* page)
        : QObject(page)
        , request(std::move(request))
        , result(result)
    {
        setObjectName(QStringLiteral("documentEditorPageRecord"));
    }
    DocumentEditorRequest request;
    QPointer<DocumentEditorPageResult> result;
};

EditorPageRecord* recordOf(const QWidget* page)
{
    return page ? page->findChild<EditorPageRecord*>(QStringLiteral("documentEditorPageRecord"), Qt::FindDirectChildrenOnly) : nullptr;
}

// Whether the layout in use takes the phone editor (the phone layout, when one is installed).
bool wantsPhoneEditor(bool purchase)
{
    return LayoutMode::instance().isPhone() && phoneBuilders()[purchase ? 1 : 0];
}

// The editor page for `request` in the layout in use, marked with its layout and request.
QWidget* buildPage(const DocumentEditorRequest& request, DocumentEditorPageResult* result)
{
    const bool phone = wantsPhoneEditor(request.purchase);
    const int i = request.purchase ? 1 : 0;
    QWidget* page = nullptr;
    if (const DocumentEditorPages::Builder& b = phone ? phoneBuilders()[i] : builders()[i])
        page = b(request);
    if (!page)
        page = new NotAvailableScreen(DocumentEditorPages::routeName(request.purchase));
    page->setProperty("routeLayout", LayoutMode::instance().isPhone() ? QStringLiteral("phone") : QStringLiteral("desktop"));
    page->setProperty("editorBuiltForPhone", phone);
    new EditorPageRecord(request, result, page);
    if (result) {
        QPointer<DocumentEditorPageResult> guard(result);
        QObject::connect(page, &QObject::destroyed, result, [guard, page] {
            // A page replaced by its twin hands the result on; only the last page ends it.
            if (guard && guard->property("currentPage").value<QObject*>() == page)
                guard->finish(false);
        });
        result->setProperty("currentPage", QVariant::fromValue<QObject*>(page));
    }
    return page;
}

} // namespace

void DocumentEditorPages::install(bool purchase, Builder builder)
{
    builders()[purchase ? 1 : 0] = std::move(builder);
}

bool DocumentEditorPages::isInstalled(bool purchase)
{
    return bool(builders()[purchase ? 1 : 0]);
}

void DocumentEditorPages::installPhone(bool purchase, Builder builder)
{
    phoneBuilders()[purchase ? 1 : 0] = std::move(builder);
}

bool DocumentEditorPages::isPhoneInstalled(bool purchase)
{
    return bool(phoneBuilders()[purchase ? 1 : 0]);
}

bool DocumentEditorPages::isEditorPage(const QWidget* page)
{
    return recordOf(page) != nullptr;
}

QWidget* DocumentEditorPages::buildTwin(const QWidget* page)
{
    EditorPageRecord* record = recordOf(page);
    if (!record || !needsTwin(page))
        return nullptr;
    return buildPage(record->request, record->result);
}

bool DocumentEditorPages::needsTwin(const QWidget* page)
{
    EditorPageRecord* record = recordOf(page);
    // Without a phone editor the desktop one serves both layouts and is never built again.
    return record && page->property("editorBuiltForPhone").toBool() != wantsPhoneEditor(record->request.purchase);
}

QString DocumentEditorPages::routeName(bool purchase)
{
    return purchase ? QStringLiteral("/purchase-editor") : QStringLiteral("/sale-editor");
}

QCoro::Task<bool> DocumentEditorPages::open(QWidget* context, DocumentEditorRequest request)
{
    Navigator* nav = Navigator::of(context);
    if (!nav)
        co_return false;
    auto* result = new DocumentEditorPageResult;
    QPointer<DocumentEditorPageResult> guard(result);
    QWidget* page = buildPage(request, result);
    PageRoute route;
    route.page = page;
    route.arguments = request.routeArguments;
    route.onPopped = [guard](const QVariant& value) {
        if (guard)
            guard->finish(value.typeId() == QMetaType::Bool && value.toBool());
    };
    nav->push(route);
    const bool saved = co_await qCoro(result, &DocumentEditorPageResult::finished);
    result->deleteLater();
    co_return saved;
}

