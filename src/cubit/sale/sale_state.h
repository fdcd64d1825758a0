#pragma once

#include "cubit/document/document_state.h"
#include "db/repositories/sale_repository.h"

// States of SaleCubit.
using SaleStates = DocumentStates<SaleOrderListItem>;
using SaleInitial = SaleStates::Initial;
using SaleLoading = SaleStates::Loading;
using SaleSuccess = SaleStates::Success;
using SaleFailure = SaleStates::Failure;
using SaleListLoading = SaleStates::ListLoading;
using SaleListLoaded = SaleStates::ListLoaded;
using SaleState = SaleStates::State;
