#pragma once

// The phone item pages of the route table: the label list behind "/barcode_list". Installed
// once, by the route set-up.
void installPhoneItemPages();
