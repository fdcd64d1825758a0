#pragma once

#include "repositories/purchase_repository.h"

// The purchase-bill view of the purchase store: the same operations and state, registered on its own.
class PurchaseBillRepository : public PurchaseRepository {
public:
    using PurchaseRepository::PurchaseRepository;
};
