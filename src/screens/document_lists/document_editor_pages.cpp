#include "screens/document_lists/document_editor_pages.h"

#include "routes/navigator.h"
#include "screens/not_available/not_available_screen.h"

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

} // namespace

void DocumentEditorPages::install(bool purchase, Builder builder)
{
    builders()[purchase ? 1 : 0] = std::move(builder);
}

bool DocumentEditorPages::isInstalled(bool purchase)
{
    return bool(builders()[purchase ? 1 : 0]);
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
    QWidget* page = nullptr;
    if (const Builder& b = builders()[request.purchase ? 1 : 0])
        page = b(request);
    if (!page)
        page = new NotAvailableScreen(routeName(request.purchase));
    auto* result = new DocumentEditorPageResult;
    QPointer<DocumentEditorPageResult> guard(result);
    QObject::connect(page, &QObject::destroyed, result, [result] { result->finish(false); });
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

