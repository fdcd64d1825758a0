#pragma once

#include "cubit/document/document_holder_stores.h"

class ServiceLocator;

// Registers the document number series and the sale and purchase document holders.
void registerDocumentServices(ServiceLocator& locator);

// The stores a sale or purchase holder is built with, as the registry holds them.
DocumentHolderStores documentHolderStoresOf(ServiceLocator& locator);
