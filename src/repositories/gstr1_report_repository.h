#pragma once

#include "db/app_database.h"
#include "models/report_models/gstr1_report.h"

#include <memory>
#include <optional>
#include <vector>

// The rows of one GSTR-1 report read a number of documents at a time, in the order
// fetchGstr1Report gives them (every sale row, then every return row); a page holds the rows of
// whole documents. Read so, each page reads only its documents (those after the last one read)
// and keeps the parties they name; a read from a row reads only the documents holding the rows,
// found by the GST sums.
class Gstr1RowPages {
public:
    struct Impl;
    explicit Gstr1RowPages(std::unique_ptr<Impl> impl);
    ~Gstr1RowPages();
    Gstr1RowPages(const Gstr1RowPages&) = delete;
    Gstr1RowPages& operator=(const Gstr1RowPages&) = delete;

    // The report's company, period and totals, without rows.
    const Gstr1Report& report() const;
    // Appends the rows of the next `documents` bills (then returns); false once none are left.
    bool nextSales(std::size_t documents, std::vector<Gstr1SaleItem>& rows);
    bool nextReturns(std::size_t documents, std::vector<Gstr1SaleReturnItem>& rows);
    // The rows of each tab (a document's lines, one row without any, then its charges), counted
    // by the GST sums, and the `count` rows of a tab from row `first` (from 0), read from the
    // documents holding them (found by each one's rows in the sums) and their lines; fewer at the
    // end. A read from a row moves the pages read with next... to after those documents.
    qint64 saleRows();
    qint64 returnRows();
    std::vector<Gstr1SaleItem> saleRowsAt(qint64 first, qint64 count);
    std::vector<Gstr1SaleReturnItem> returnRowsAt(qint64 first, qint64 count);
    // The numbers of the period's documents with a line whose tax split cannot be read (bills,
    // then returns, each once, in document order), from the GST sums.
    QStringList unreadableDocuments();
    // The bills and returns of the period (counted by the GST sums), and how many of them the
    // pages have read.
    qint64 documents() const;
    qint64 documentsRead() const;

private:
    std::unique_ptr<Impl> m;
};

// The GSTR-1 report of one company and a range of whole months, read with a few set-based
// statements: the company, the documents of each section, their lines (a month at a time), their
// additional charges, and the parties and items they name.
//
// Sale section: every live line of the company's live sale bills of the period (a bill without
// lines gives one empty row), each bill's charges after its lines; a bill stays there whatever
// returns point to it. Return section: the same for sale returns. A line shows its stored tax
// split; a line whose split cannot be read, and every charge, take IGST when the receiver's
// billing state differs from the company's, else CGST and SGST halves (tax_split_sql); the
// "other" part is the cess. Each receiver has one billing address (the first naming a state).
// The totals come from the GST sums (gst_report_sums), the rows from the lines.
class Gstr1ReportRepository {
public:
    explicit Gstr1ReportRepository(std::shared_ptr<AppDatabase> database);

    // `customerId` none: every customer. The months must be valid and in order (the state holder
    // checks). Throws std::runtime_error("Company not found") when the company has no row;
    // database errors pass. Logs "[GSTR1] Error fetching report: " before passing a failure on.
    Gstr1Report fetchGstr1Report(const QString& companyId, const std::optional<QString>& customerId, int fromMonth, int fromYear,
                                 int toMonth, int toYear);

    // The report's company, period and totals (each section's value, taxable value and tax parts)
    // without its rows, read from the GST sums: a year is a few hundred sums, not its lines. Throws
    // as fetchGstr1Report.
    Gstr1Report fetchGstr1Totals(const QString& companyId, const std::optional<QString>& customerId, int fromMonth, int fromYear,
                                 int toMonth, int toYear);

    // The rows of the report a page at a time (with its totals, as fetchGstr1Totals); throws as
    // fetchGstr1Report.
    std::unique_ptr<Gstr1RowPages> openRowPages(const QString& companyId, const std::optional<QString>& customerId, int fromMonth,
                                                int fromYear, int toMonth, int toYear);

    // The name a party of the company is shown by (its business name when not empty, else its
    // name; deleted parties included); none when `partyId` is no party of the company.
    std::optional<QString> partyDisplayName(const QString& companyId, const QString& partyId);

private:
    // What the totals' read learns on the way: the company's state and how many of each section's
    // lines have a tax split that cannot be read.
    struct SumsRead {
        QString companyState;
        qint64 unreadableSaleLines = 0;
        qint64 unreadableReturnLines = 0;
    };
    Gstr1Report totals(const QString& companyId, const std::optional<QString>& customerId, int fromMonth, int fromYear, int toMonth,
                       int toYear, SumsRead& read);
    Gstr1Report fetch(const QString& companyId, const std::optional<QString>& customerId, int fromMonth, int fromYear, int toMonth,
                      int toYear);

    std::shared_ptr<AppDatabase> m_db;
};

// No report is computed for GSTR-3B yet; the class exists so that its state holder can be made.
class Gstr3bReportRepository {
public:
    explicit Gstr3bReportRepository(std::shared_ptr<AppDatabase>) {}
};
