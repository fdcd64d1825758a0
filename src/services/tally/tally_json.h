#pragma once

#include "services/tally/tally_masters.h"
#include "services/tally/tally_records.h"
#include "services/tally/tally_sink.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tally {

// voucher.json, written object by object: each voucher is one ordered object dumped with two
// blanks of indentation and shifted into the "tallymessage" list of the frame around it, so the
// file is what dumping the whole document at once would give.
class VoucherJsonWriter {
public:
    VoucherJsonWriter(ByteSink& sink, const QString& company);
    void invoice(const TallyVoucher& v);
    void billPayment(const TallyBillPayment& p);
    void expense(const TallyExpense& e);
    // Closes the list and the document (no line feed after the last brace).
    void finish();

    static nlohmann::ordered_json invoiceObject(const TallyVoucher& v);
    // The same object, its inventory entries taken from `pool` (entries kept from earlier
    // vouchers, refilled in place; the pool grows to the most lines seen) and moved into it.
    static nlohmann::ordered_json invoiceObject(const TallyVoucher& v, std::vector<nlohmann::ordered_json>& pool);
    static nlohmann::ordered_json billPaymentObject(const TallyBillPayment& p);
    static nlohmann::ordered_json expenseObject(const TallyExpense& e);
    static nlohmann::ordered_json staticVariables(const char* format, const QString& company);

private:
    void put(const nlohmann::ordered_json& object);
    ByteSink& m_sink;
    qint64 m_count = 0;
    // One voucher's text, reused from voucher to voucher, and the library's serializer writing
    // into it: dumped at the list's depth, as shifting the dumped text would give.
    std::string m_text;
    // The inventory entries of the last invoice, refilled by the next (their keys and most
    // values stay; only the values of the line change).
    std::vector<nlohmann::ordered_json> m_inventory;
    std::unique_ptr<nlohmann::detail::serializer<nlohmann::ordered_json>> m_serializer;
};

// master.json from the gathered masters.
nlohmann::ordered_json masterJson(const MasterSets& masters, const QString& company);

// JSON text as the export writes it: two blanks per level, non-ASCII as it is.
std::string dumpJson(const nlohmann::ordered_json& value);

} // namespace tally
