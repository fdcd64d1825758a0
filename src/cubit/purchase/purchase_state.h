#pragma once

#include "cubit/document/document_state.h"
#include "db/repositories/purchase_repository.h"

// States of PurchaseCubit.
using PurchaseStates = DocumentStates<PurchaseOrderListItem>;
using PurchaseInitial = PurchaseStates::Initial;
using PurchaseLoading = PurchaseStates::Loading;
using PurchaseSuccess = PurchaseStates::Success;
using PurchaseFailure = PurchaseStates::Failure;
using PurchaseListLoading = PurchaseStates::ListLoading;
using PurchaseListLoaded = PurchaseStates::ListLoaded;
using PurchaseState = PurchaseStates::State;
