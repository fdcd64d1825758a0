#pragma once

class ServiceLocator;

// The day book, party statement and party report: their query repositories (lazy singletons on
// the database) and their state holders (a new one per request).
void registerPartyReportServices(ServiceLocator& locator);
