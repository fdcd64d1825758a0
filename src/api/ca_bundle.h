#pragma once

// Adds the trusted root certificates of the asset "assets/certs/cacert.pem" to the process's
// default TLS configuration, beside the system's own roots. Never throws: a failure is logged
// and the system's trust store stays as it was. Returns true when roots were added.
bool loadBundledCaCerts();
