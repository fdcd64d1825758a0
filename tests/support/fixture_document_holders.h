#pragma once

// The sale and purchase state holders a report test saves its documents through, as the editors
// save them: each made when first asked for, over the registry's repositories, and dropped by
// resetDocumentHolders() while the registry is still there.

#include "composition/document_registrations.h"
#include "cubit/purchase/purchase_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "composition/service_locator.h"

#include <memory>

namespace test_support {

class DocumentHolders {
public:
    SaleCubit& sales()
    {
        if (!m_sales)
            m_sales = std::make_unique<SaleCubit>(documentHolderStoresOf(getIt()));
        return *m_sales;
    }
    PurchaseCubit& purchases()
    {
        if (!m_purchases)
            m_purchases = std::make_unique<PurchaseCubit>(documentHolderStoresOf(getIt()));
        return *m_purchases;
    }
    void resetDocumentHolders()
    {
        m_sales.reset();
        m_purchases.reset();
    }

private:
    std::unique_ptr<SaleCubit> m_sales;
    std::unique_ptr<PurchaseCubit> m_purchases;
};

} // namespace test_support
