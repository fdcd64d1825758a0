#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Text of a request or response body fit for the log: in a JSON body the values of secret
// members (tokens, one-time passwords, passwords, passcodes, keys) are replaced by "[redacted]";
// a body that is not JSON is cut to its first 2000 characters.
QString redactedBodyForLog(const QByteArray& body);
// The same for multipart text fields.
QString redactedFieldsForLog(const QList<QPair<QString, QString>>& fields);
// True for member names whose values must never reach the log.
bool isSecretKey(const QString& key);
