#pragma once

class ServiceLocator;

// The frame's registrations: the one workspace tab register, the company switcher's state holder,
// and the update repository and state holder.
void registerFrameServices(ServiceLocator& locator);
