#pragma once

#include "services/tally/tally_masters.h"
#include "services/tally/tally_records.h"
#include "services/tally/tally_sink.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tally {

// voucher.json, written object by object: each voucher's text is made straight from its record,
// in the form the JSON library gives a document dumped with two blanks of indentation (non-ASCII
// as it is), at the depth of the "tallymessage" list, so the file is what dumping the whole
// document at once would give.
class VoucherJsonWriter {
public:
    VoucherJsonWriter(ByteSink& sink, const QString& company);
    void invoice(const TallyVoucher& v);
    void billPayment(const TallyBillPayment& p);
    void expense(const TallyExpense& e);
    // Closes the list and the document (no line feed after the last brace).
    void finish();

    // The objects the writer writes, read back from their text.
    static nlohmann::ordered_json invoiceObject(const TallyVoucher& v);
    static nlohmann::ordered_json billPaymentObject(const TallyBillPayment& p);
    static nlohmann::ordered_json expenseObject(const TallyExpense& e);
    static nlohmann::ordered_json staticVariables(const char* format, const QString& company);

private:
    void next();
    void done();
    ByteSink& m_sink;
    qint64 m_count = 0;
    std::string m_text; // one voucher's text, its room reused from voucher to voucher
};

// master.json from the gathered masters, written object by object into `sink`.
void writeMasterJson(ByteSink& sink, const MasterSets& masters, const QString& company);
// The same document as a value.
nlohmann::ordered_json masterJson(const MasterSets& masters, const QString& company);

// JSON text as the export writes it: two blanks per level, non-ASCII as it is.
std::string dumpJson(const nlohmann::ordered_json& value);

} // namespace tally
