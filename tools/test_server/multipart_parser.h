#pragma once

#include "test_server/server_types.h"

namespace testserver {

// Splits a multipart/form-data body into its text fields and files. `contentType` is the
// request's Content-Type header. Returns false when the body is not a well-formed form.
bool parseMultipart(const QByteArray& contentType, const QByteArray& body, QList<QPair<QString, QString>>& fields,
                    QList<FormFile>& files);

} // namespace testserver
