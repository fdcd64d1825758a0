#pragma once

class ServiceLocator;

// The dashboard's statistics repository (one for the process) and its state holder (a new one
// per dashboard page).
void registerDashboardServices(ServiceLocator& locator);
