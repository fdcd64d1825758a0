/*
 * Turns the voucher calls of an export into one of three file forms behind the common Output
 * interface. makeExportOutput picks the class; each one forwards invoices, bill payments and
 * expenses to its writer in the order they arrive, and finish ends the file. The base class holds
 * the masters and the payment spill, which these classes leave to the caller.
 */
#include "services/tally/export_output.h"

#include "services/tally/tally_excel.h"
#include "services/tally/tally_json.h"
#include "services/tally/tally_xml.h"

namespace tally {

namespace {

class XmlOutput : public ExportRepository::Output {
public:
    XmlOutput(const QString& path, const QString& spillPath, const QString& company)
        : Output(spillPath)
        , m_sink(path)
        , m_lines(m_sink)
        , m_company(company)
    {
        // The head is written on construction, so the file has its opening before the first
        // voucher.
        voucher_xml::head(m_lines, company);
    }
    void invoice(const TallyVoucher& v) override { voucher_xml::invoice(m_lines, v); }
    void billPayment(const TallyBillPayment& b) override { voucher_xml::billPayment(m_lines, b); }
    void expense(const TallyExpense& e) override { voucher_xml::expense(m_lines, e); }
    void finish() override
    {
        // The tail still goes through the sink, so it comes before the close.
        voucher_xml::tail(m_lines, m_company);
        m_sink.close();
    }

private:
    // Members are built in this order: m_lines is constructed from m_sink, so the sink stays
    // declared first.
    FileSink m_sink;
    XmlLines m_lines;
    QString m_company;
};

class JsonOutput : public ExportRepository::Output {
public:
    JsonOutput(const QString& path, const QString& spillPath, const QString& company)
        : Output(spillPath)
        , m_sink(path)
        , m_writer(m_sink, company)
    {
    }
    void invoice(const TallyVoucher& v) override { m_writer.invoice(v); }
    void billPayment(const TallyBillPayment& b) override { m_writer.billPayment(b); }
    void expense(const TallyExpense& e) override { m_writer.expense(e); }
    void finish() override
    {
        m_writer.finish();
        m_sink.close();
    }

private:
    // Declared before m_writer, which is constructed from it.
    FileSink m_sink;
    VoucherJsonWriter m_writer;
};

class ExcelOutput : public ExportRepository::Output {
public:
    ExcelOutput(const QString& path, const QString& spillPath, qint64 rowLimit)
        : Output(spillPath)
        , m_writer(path, rowLimit)
    {
    }
    void invoice(const TallyVoucher& v) override { m_writer.invoice(v); }
    void billPayment(const TallyBillPayment& b) override { m_writer.billPayment(b); }
    void expense(const TallyExpense& e) override { m_writer.expense(e); }
    void finish() override { m_writer.finish(); }

private:
    VoucherWorkbookWriter m_writer;
};

} // namespace

std::unique_ptr<ExportRepository::Output> makeExportOutput(ExportFormat format, const QString& path, const QString& spillPath,
                                                           const QString& company, qint64 rowLimit)
{
    switch (format) {
    case ExportFormat::xml: return std::make_unique<XmlOutput>(path, spillPath, company);
    case ExportFormat::json: return std::make_unique<JsonOutput>(path, spillPath, company);
    case ExportFormat::excel: return std::make_unique<ExcelOutput>(path, spillPath, rowLimit);
    }
    // Reached just by a value outside the enum, as each named form returns above.
    throw std::logic_error("unknown export format");
}

} // namespace tally
