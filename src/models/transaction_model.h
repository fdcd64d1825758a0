#pragma once

// TransactionModel, TransactionPaymentModel and TransactionTypeModel, declared in
// records/transaction_model.json.
#include "models/records/transaction_model.h"
#include "models/stored_codes.h"
