#pragma once

class ServiceLocator;

// Registers what the document editors, their line grid and the document lists are built with.
void registerEditorServices(ServiceLocator& locator);
