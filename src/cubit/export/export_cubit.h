#pragma once

#include "cubit/cubit.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <variant>

namespace tally {
class ExportRepository;
}

struct ExportInitial {
    bool operator==(const ExportInitial&) const = default;
};
struct ExportLoading {
    bool operator==(const ExportLoading&) const = default;
};
struct ExportSuccess {
    QString path; // the folder both files were written into
    bool operator==(const ExportSuccess&) const = default;
};
struct ExportError {
    QString message;
    bool operator==(const ExportError&) const = default;
};
using ExportState = std::variant<ExportInitial, ExportLoading, ExportSuccess, ExportError>;

// The state of one export of the books to Tally. The export needs the `reports` right in the
// current company, checked here before the folder picker opens or anything is read.
class ExportCubit : public Cubit<ExportState> {
public:
    explicit ExportCubit(std::shared_ptr<tally::ExportRepository> repository, QObject* parent = nullptr);

    // "xml" and "excel" select their forms; any other word is JSON. Completes when the export has
    // ended; its outcome is the state it published: success with the folder, an error with its
    // text, or back to the initial state when the folder picker was cancelled.
    QCoro::Task<void> exportAllBills(QString format);
    void reset();

private:
    std::shared_ptr<tally::ExportRepository> m_repository;
};
