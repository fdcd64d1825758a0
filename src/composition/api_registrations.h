#pragma once

class ServiceLocator;

// Registers the server API client, this device's identity service and the sign-in calls as lazy
// singletons (setupLocator calls it once). Throws ServiceLocatorError when one is already registered.
void registerApiServices(ServiceLocator& locator);
