#pragma once

#include "services/tally/tally_masters.h"
#include "services/tally/tally_records.h"

#include <QString>

#include <memory>

namespace tally {

// The most voucher rows one worksheet holds below its header row.
constexpr qint64 kExcelVoucherRows = 1048575;
// The failure of a voucher sheet past that limit.
QString excelRowLimitText();

// voucher.xlsx, streamed row by row (the writer's constant-memory mode: rows in order, nothing of
// a written row kept): each invoice voucher, then each bill payment, then each expense. Widths are
// set from our own estimate at the end.
class VoucherWorkbookWriter {
public:
    // `rowLimit` voucher rows at most (tests pass a small one).
    explicit VoucherWorkbookWriter(const QString& outputPath, qint64 rowLimit = kExcelVoucherRows);
    ~VoucherWorkbookWriter();

    void invoice(const TallyVoucher& v);
    void billPayment(const TallyBillPayment& p);
    void expense(const TallyExpense& e);
    void finish();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// master.xlsx: the sheets Ledgers, Units, Godowns and Stock Items.
void writeMasterWorkbook(const QString& outputPath, const MasterSets& masters);

} // namespace tally
