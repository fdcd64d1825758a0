#include "models/category_model.h"

#include "models/records/category_model_json.inc"
