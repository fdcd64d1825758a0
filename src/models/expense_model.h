#pragma once

// ExpenseModel and ExpenseCategoryModel, declared in records/expense_model.json.
#include "models/records/expense_model.h"
#include "models/stored_codes.h"
