#pragma once

#include "models/company_model.h"
#include "services/reports/report_document.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// What every format of the report file writer reads the same way: the kind of a cell's value and
// the lines above the tables.
namespace reports::file_parts {

bool isNumeric(ColumnKind kind);
// The value is a number (of any integer or real type).
bool holdsNumber(const QVariant& value);
bool holdsDate(const QVariant& value);
// dd/MM/yyyy, with HH:mm when the time is not midnight; empty for an invalid date.
QString dateText(const QVariant& value);
// The kind a summary figure is written as, from the value it holds.
ColumnKind summaryKind(const QVariant& value);
// The document's title, "report" when it has none.
QString titleOf(const ReportDocument& document);

// The lines above the tables: the company block, then the title, the period and the subtitles.
struct Heading {
    QString company;
    QStringList companyLines; // address, GSTIN, state (those that are known)
    QString title;
    QString period;
    QStringList subtitles;
};

Heading headingOf(const CompanyModel& company, const ReportDocument& document, const QString& state);

} // namespace reports::file_parts
