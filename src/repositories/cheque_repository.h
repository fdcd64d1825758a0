#pragma once

#include "db/app_database.h"
#include "models/account_model.h"
#include "models/cheque_list_row.h"

#include <memory>
#include <optional>
#include <vector>

struct Cheque;

// Data access of `cheques` (1 pending, 2 deposited, 3 bounce), each tied to one cheque payment
// line. Database errors propagate.
class ChequeRepository {
public:
    explicit ChequeRepository(std::shared_ptr<AppDatabase> database);

    static ChequeModel map(const Cheque& row);

    std::optional<ChequeModel> getById(const QString& id);
    // Throws when two live cheques name the payment line.
    std::optional<ChequeModel> getByTransactionPaymentId(const QString& transactionPaymentId);
    std::vector<ChequeModel> listByCompany(const QString& companyId);
    // The company's live cheques whose payment line and ledger transaction are live, with what the
    // list shows beside each, in one statement (a list of years of cheques, read beside the
    // window). A row that cannot be read is left out and logged.
    std::vector<ChequeListRow> listRowsByCompany(const QString& companyId);
    void insert(const ChequeModel& model);
    // Update by id marking the cheque not synced; insert (with the model's flag) when missing.
    // Throws std::invalid_argument without id.
    void upsert(const ChequeModel& model);
    void updateStatus(const QString& id, qint64 status);
    void softDelete(const QString& id);
    void markSynced(const QString& id);

private:
    std::shared_ptr<AppDatabase> m_db;
};
