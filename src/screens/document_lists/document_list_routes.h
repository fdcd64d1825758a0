#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

// The page builder of a document list route ("/bills", "/sale-bills", "/sale-returns",
// "/quotations", "/purchases", "/purchase-bills", "/purchase-returns"); empty for other routes.
std::function<QWidget*(const QVariant& arguments)> documentListPage(const char* route);
