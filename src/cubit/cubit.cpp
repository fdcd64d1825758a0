#include "cubit/cubit.h"
