#pragma once

class ServiceLocator;

// The state holders of receipt and label printing: the thermal settings holder (a new instance
// for every request over the one repository) and the one barcode generator of the process.
void registerPrintingServices(ServiceLocator& locator);
