#pragma once

class ServiceLocator;

// The report hub's catalogue, the report filter holders (new instances per request) and the
// report file writer (one for the process).
void registerReportFrameServices(ServiceLocator& locator);
