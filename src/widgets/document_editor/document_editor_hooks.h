#pragma once

#include "models/json_rules.h"
#include "models/party_model.h"
#include "models/stored_codes.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// What a payment-link dialog is asked: the party's open documents of the direction, minus the
// avoided transaction, plus the exception one, with the existing links selected.
struct PaymentLinkRequest {
    QWidget* context = nullptr;
    std::optional<QString> avoidTransactionId;
    std::optional<QString> exceptionTransactionId;
    OrderedJson existingLinks = OrderedJson::array();
    PartyModel party;
    double paidAmount = 0.0;
    qint64 direction = 1;
};

// The screens of other parts of the program that the document editors hand over to: the payment
// link dialog and the payment history panel (payment screens), the printed invoice (invoice
// documents) and the add-party panel (party screens). Each part installs its own at start-up;
// an editor asks whether one is there before offering it.
class DocumentEditorHooks {
public:
    // Completes with the chosen links after "Done", or none when the dialog was closed otherwise.
    using LinkDialog = std::function<QCoro::Task<std::optional<OrderedJson>>(PaymentLinkRequest)>;
    using HistoryPanel = std::function<QCoro::Task<void>(QWidget* context, QString partyName, OrderedJson linkedPaymentData,
                                                         std::optional<QString> purchaseId, std::optional<QString> saleId)>;
    // Prints the stored sale document of that id; a failure is the hook's own to show.
    using PrintSale = std::function<QCoro::Task<void>(QWidget* context, QString saleId, DocumentType type)>;
    // Completes with the party saved in the panel, or none. `typedName` is what the user typed in
    // the party box before asking for a new party; the panel's name starts with it.
    using AddParty = std::function<QCoro::Task<std::optional<PartyModel>>(QWidget* context, qint64 partyType, QString typedName)>;

    static LinkDialog& linkDialog();
    static HistoryPanel& historyPanel();
    static PrintSale& printSale();
    static AddParty& addParty();
};
