#pragma once

class ServiceLocator;

// The state holders of the point-of-sale day reports, as factories (a new holder per screen)
// built on the registry's SaleRepository and AccountTransactionRepository.
void registerPosReportServices(ServiceLocator& locator);
