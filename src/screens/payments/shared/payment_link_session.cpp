#include "screens/payments/shared/payment_link_session.h"

#include "cubit/transaction/transaction_cubit.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "composition/service_locator.h"
#include "widgets/common/common_snackbar.h"

#include <algorithm>

PaymentLinkSession::PaymentLinkSession(PaymentLinkArgs args)
    : m_args(std::move(args))
    , m_reader(std::shared_ptr<TransactionCubit>(getIt().create<TransactionCubit>().release()))
    , m_model(std::make_unique<PaymentLinkModel>(m_args.paidAmount, std::vector<TransactionModel>{}))
{
}

PaymentLinkSession::~PaymentLinkSession()
{
    m_reader->close();
}

std::vector<qint64> PaymentLinkSession::moduleTypesFor(qint64 paymentType)
{
    if (paymentType == PaymentDirection::paymentOut)
        return {2, 9, 6, 8};
    return {5, 3, 10, 7};
}

void PaymentLinkSession::fetch()
{
    m_reader->fetchByPartyAndModuleTypes(m_args.party.id.value_or(QString()), moduleTypesFor(m_args.paymentType), m_args.avoidTransactionId,
                                         m_args.exceptionTransactionId);
}

bool PaymentLinkSession::takeLoaded(std::optional<QString>* failure)
{
    if (const auto* loaded = std::get_if<TransactionLoaded>(&m_reader->state())) {
        std::vector<TransactionModel> offered = loaded->transactions;
        if (m_args.onlyModuleTypes) {
            const auto codes = moduleTypesFor(m_args.paymentType);
            std::erase_if(offered, [&](const TransactionModel& t) {
                if (m_args.exceptionTransactionId && t.id == m_args.exceptionTransactionId)
                    return false;
                return !t.moduleType || std::find(codes.begin(), codes.end(), *t.moduleType) == codes.end();
            });
        }
        m_model = std::make_unique<PaymentLinkModel>(m_args.paidAmount, std::move(offered));
        m_model->prePopulate(m_args.existingLinks);
        m_loading = false;
        return true;
    }
    if (const auto* failed = std::get_if<TransactionFailure>(&m_reader->state())) {
        if (failure)
            *failure = failed->message;
        m_loading = false;
        return true;
    }
    return false;
}

std::optional<std::vector<PaymentLinkEntry>> PaymentLinkSession::done() const
{
    const auto links = m_model->done();
    if (!links)
        CommonSnackbar::showError(loc("msLinkTotalOverPaid"));
    return links;
}
