#pragma once

class ServiceLocator;

// Registers the document number series and the sale and purchase document holders.
void registerDocumentServices(ServiceLocator& locator);
