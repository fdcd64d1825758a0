#pragma once

// CategoryModel, declared in records/category_model.json.
#include "models/records/category_model.h"
