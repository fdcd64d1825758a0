#pragma once

#include "services/tally/tally_masters.h"
#include "services/tally/tally_records.h"
#include "services/tally/tally_sink.h"

#include <QDate>

#include <string>

namespace tally {

// Writes an XML file line by line, two blanks of indentation per level, a line feed after every
// line. Tags and fixed texts are ASCII program text, or already escaped; text() escapes its value.
// Lines gather in a buffer that goes to the sink in blocks; flush() hands over the rest.
class XmlLines {
public:
    explicit XmlLines(ByteSink& sink)
        : m_sink(sink)
    {
        m_buffer.reserve(kBlock + 4096);
    }
    void raw(int level, std::string_view content);
    void open(int level, std::string_view tag, std::string_view attributes = {});
    void close(int level, std::string_view tag);
    // <tag>value as element text</tag>
    void text(int level, std::string_view tag, const QString& value);
    void fixed(int level, std::string_view tag, std::string_view value);
    void empty(int level, std::string_view tag) { fixed(level, tag, {}); }
    void selfClosed(int level, std::string_view tag);
    void flush();

private:
    static constexpr std::size_t kBlock = 1 << 16;
    void indent(int level);
    void lineDone()
    {
        if (m_buffer.size() >= kBlock)
            flush();
    }
    ByteSink& m_sink;
    std::string m_buffer;
};

// voucher.xml, written voucher by voucher: the head, each invoice voucher, each Receipt or
// Payment of a bill, each expense's Payment, then the tail with the company block (which
// flushes the lines).
namespace voucher_xml {
void head(XmlLines& out, const QString& company);
void invoice(XmlLines& out, const TallyVoucher& v);
void billPayment(XmlLines& out, const TallyBillPayment& p);
void expense(XmlLines& out, const TallyExpense& e);
void tail(XmlLines& out, const QString& company);
} // namespace voucher_xml

// master.xml from the gathered masters, flushed; `today` gives the financial year's start.
void writeMasterXml(ByteSink& sink, const MasterSets& masters, const QString& company, const QDate& today);

// The GST reporting unit of a unit symbol ("Nos-NUMBERS", "kg-KG").
QString gstRepUom(const QString& unit);

} // namespace tally
