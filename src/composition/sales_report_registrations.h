#pragma once

class ServiceLocator;

// The sales, purchase and expense reports: their query repositories as process-wide singletons
// and their state holders as factories (a new one per screen).
void registerSalesReportServices(ServiceLocator& locator);
