#pragma once

// The phone screens of the document lists, the dashboard and the "More" page, installed in the
// route table for the phone layout (the routes keep their guards). Safe to call more than once.
void installPhoneListPages();
