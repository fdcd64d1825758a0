#pragma once

#include <memory>

class ThemeCubit;

// The process's one ThemeCubit: the registry's, or (before the registry is filled) one kept here.
std::shared_ptr<ThemeCubit> sharedThemeCubit();
