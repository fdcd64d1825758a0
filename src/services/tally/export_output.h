#pragma once

// Where the vouchers of one Tally export go: the voucher file of the chosen form, the masters
// the vouchers name, and the bill payments that wait in a file of their own.

#include "services/tally/export_repository.h"
#include "services/tally/tally_masters.h"
#include "services/tally/tally_records.h"
#include "services/tally/tally_sink.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QUrl>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace tally {

// The amounts paid on bills wait in a file of their own while the invoices are written: their
// vouchers follow all invoice vouchers. One line per payment, fields percent-encoded.
class PaymentSpill {
public:
    explicit PaymentSpill(const QString& path)
        : m_path(path)
        , m_sink(std::make_unique<FileSink>(path))
    {
    }
    void add(const TallyBillPayment& b)
    {
        QByteArray line;
        line += b.receipt ? "R\t" : "P\t";
        line += QByteArray::number(b.date.isValid() ? b.date.toSecsSinceEpoch() : std::numeric_limits<qint64>::min()) + '\t';
        line += QUrl::toPercentEncoding(b.partyName) + '\t';
        line += QUrl::toPercentEncoding(b.billReference) + '\t';
        line += QUrl::toPercentEncoding(b.voucherNumber) + '\t';
        line += QByteArray::number(qint64(b.paise)) + '\n';
        m_sink->write(std::string_view(line.constData(), std::size_t(line.size())));
    }
    template <typename F>
    void replay(F&& each)
    {
        m_sink->close();
        m_sink.reset();
        QFile in(m_path);
        if (!in.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + m_path + ": " + in.errorString()).toStdString());
        while (!in.atEnd()) {
            const QByteArray line = in.readLine();
            const QList<QByteArray> f = line.trimmed().split('\t');
            if (f.size() != 6)
                continue;
            TallyBillPayment b;
            b.receipt = f[0] == "R";
            const qint64 secs = f[1].toLongLong();
            if (secs != std::numeric_limits<qint64>::min())
                b.date = QDateTime::fromSecsSinceEpoch(secs);
            b.partyName = QUrl::fromPercentEncoding(f[2]);
            b.billReference = QUrl::fromPercentEncoding(f[3]);
            b.voucherNumber = QUrl::fromPercentEncoding(f[4]);
            b.paise = f[5].toLongLong();
            each(b);
        }
    }

private:
    QString m_path;
    std::unique_ptr<FileSink> m_sink;
};

// Where the vouchers of one export go, with the masters they name and the bill payments that
// wait for the invoices to end.
class ExportRepository::Output {
public:
    explicit Output(const QString& spillPath)
        : spill(spillPath)
    {
    }
    virtual ~Output() = default;
    virtual void invoice(const TallyVoucher& v) = 0;
    virtual void billPayment(const TallyBillPayment& b) = 0;
    virtual void expense(const TallyExpense& e) = 0;
    virtual void finish() = 0;

    MasterSets masters;
    PaymentSpill spill;
};

// The output of `format` writing its vouchers to `path`, its waiting bill payments to
// `spillPath`; a workbook holds at most `rowLimit` rows a sheet.
std::unique_ptr<ExportRepository::Output> makeExportOutput(ExportFormat format, const QString& path, const QString& spillPath,
                                                           const QString& company, qint64 rowLimit);

} // namespace tally
