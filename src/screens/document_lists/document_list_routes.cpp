#include "screens/document_lists/document_list_routes.h"

#include "screens/document_lists/document_list_screen.h"

std::function<QWidget*(const QVariant&)> documentListPage(const char* route)
{
    const auto kind = DocumentListProfile::forRoute(QString::fromLatin1(route));
    if (!kind)
        return {};
    return [kind = *kind](const QVariant&) -> QWidget* { return new DocumentListScreen(kind); };
}
