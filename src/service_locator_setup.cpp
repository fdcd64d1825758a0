#include "service_locator.h"

// Every registration of the program, in registration order. Each feature adds its own lines.
void setupLocator()
{
    auto& locator = getIt();
    (void)locator;
}
