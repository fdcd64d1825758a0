#include "cubit/payment/payment_form_rows.h"

#include "cubit/holder_support.h"
#include "db/table_base.h"
#include "models/stored_codes.h"
#include "utils/amounts/amount_text.h"

#include <cmath>
#include <stdexcept>

namespace payment_form_rows {

QString jsonText(const OrderedJson& object, const char* key)
{
    if (!object.is_object() || !object.contains(key) || object[key].is_null())
        return {};
    const auto& v = object[key];
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
}

double jsonAmount(const OrderedJson& object, const char* key)
{
    if (!object.is_object() || !object.contains(key))
        return 0.0;
    const auto& v = object[key];
    if (v.is_number())
        return v.get<double>();
    if (v.is_string())
        return amounts::parseAmount(QString::fromStdString(v.get<std::string>()));
    return 0.0;
}

double linkTotal(const OrderedJson& links)
{
    double sum = 0.0;
    for (const auto& link : links)
        sum += jsonAmount(link, "amount");
    return sum;
}

void validateForm(const PaymentForm& form)
{
    if (!std::isfinite(form.amount) || form.amount <= 0)
        throw std::invalid_argument("The amount must be greater than zero");
    if (form.partyId.trimmed().isEmpty())
        throw std::invalid_argument("Select a party");
    if (!form.links.is_array())
        throw std::invalid_argument("The linked documents are not a list");
    for (const auto& link : form.links) {
        const double amount = jsonAmount(link, "amount");
        if (jsonText(link, "transactionId").isEmpty() || !std::isfinite(amount) || amount <= 0)
            throw std::invalid_argument("Each linked document needs an id and an amount greater than zero");
    }
}

void tidy(PaymentForm& form)
{
    if (form.chequeNo)
        form.chequeNo = form.chequeNo->trimmed();
    form.note = holder_support::nonEmpty(form.note);
}

ChequeModel newCheque(const QString& companyId, const QString& lineId, const PaymentForm& form, const QDateTime& date,
                      const QDateTime& now)
{
    ChequeModel cheque;
    cheque.id = db::newUuidV4();
    cheque.companyId = companyId;
    cheque.transactionPaymentId = lineId;
    cheque.amount = form.amount;
    cheque.chequeNo = *form.chequeNo;
    cheque.issueDate = form.chequeDate ? form.chequeDate->toUTC() : date;
    cheque.accountId = form.accountId;
    cheque.chequeStatus = code(ChequeStatus::pending);
    cheque.isSynced = false;
    cheque.createdAt = now;
    return cheque;
}

void setMainLine(TransactionPaymentModel& line, const PaymentForm& form, qint64 lineType, qint64 lineStatus, const QDateTime& date)
{
    line.paymentType = lineType;
    line.accountId = form.accountId.isEmpty() ? std::nullopt : std::optional<QString>(form.accountId);
    line.amount = form.amount;
    line.refNo = form.note ? *form.note : form.referenceNo;
    line.paymentDate = date;
    line.paymentStatus = lineStatus;
    line.isSynced = false;
}

} // namespace payment_form_rows
