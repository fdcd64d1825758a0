#pragma once

class ServiceLocator;

// The stock reports: their repositories (lazy singletons) and state holders (factories).
void registerStockReportServices(ServiceLocator& locator);
