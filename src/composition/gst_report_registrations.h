#pragma once

class ServiceLocator;

// The GST reports: their repositories as lazily made singletons over the registry's database and
// their state holders (GSTR-1, GSTR-3B, GST rate-wise) as factories. Registers nothing twice.
void registerGstReportServices(ServiceLocator& locator);
