#pragma once

#include "services/tally/tally_masters.h"
#include "services/tally/tally_records.h"
#include "services/tally/tally_sink.h"

#include <QDate>

#include <string>

namespace tally {

// Writes an XML file line by line, two blanks of indentation per level, a line feed after every
// line. Tags and fixed texts are ASCII program text; values passed in are already escaped.
class XmlLines {
public:
    explicit XmlLines(ByteSink& sink)
        : m_sink(sink)
    {
    }
    void raw(int level, std::string_view content);
    void open(int level, std::string_view tag, std::string_view attributes = {});
    void close(int level, std::string_view tag);
    void text(int level, std::string_view tag, const QString& escapedValue);
    void fixed(int level, std::string_view tag, std::string_view value);
    void empty(int level, std::string_view tag);
    void selfClosed(int level, std::string_view tag);

private:
    void indent(int level);
    ByteSink& m_sink;
    std::string m_line;
};

// voucher.xml, written voucher by voucher: the head, each invoice voucher, each Receipt or
// Payment of a bill, each expense's Payment, then the tail with the company block.
namespace voucher_xml {
void head(XmlLines& out, const QString& company);
void invoice(XmlLines& out, const TallyVoucher& v);
void billPayment(XmlLines& out, const TallyBillPayment& p);
void expense(XmlLines& out, const TallyExpense& e);
void tail(XmlLines& out, const QString& company);
} // namespace voucher_xml

// master.xml from the gathered masters; `today` gives the financial year's start.
void writeMasterXml(ByteSink& sink, const MasterSets& masters, const QString& company, const QDate& today);

// The GST reporting unit of a unit symbol ("Nos-NUMBERS", "kg-KG").
QString gstRepUom(const QString& unit);

} // namespace tally
