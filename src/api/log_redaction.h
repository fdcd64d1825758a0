#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Text of a request or response body fit for the log, at any level: in a JSON body the values of
// secret members (tokens, one-time passwords, passwords, passcodes, keys) and of personal members
// (names, phone and mobile numbers, e-mail, addresses, tax and identity numbers) are replaced by
// "[redacted]"; a body that is not JSON is given by its size only (it may echo any of these).
QString redactedBodyForLog(const QByteArray& body);
// The same for multipart text fields.
QString redactedFieldsForLog(const QList<QPair<QString, QString>>& fields);
// True for member names whose values must never reach the log.
bool isSecretKey(const QString& key);
// True for member names whose values tell who a customer, supplier, user or business is, or how
// to reach them: "name", "party_name", "phone_no", "mobile", "email", "billing_address", "gstin"...
// A form field name such as "expense[party_name]" is judged by its last part.
bool isPersonalKey(const QString& key);
// The log's stand-in for a body that is not JSON.
QString unreadableBodyForLog(const QByteArray& body);
