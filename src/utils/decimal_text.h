#pragma once

#include <QString>

// 12 -> "12.0", 0.5 -> "0.5": the shortest text that reads back, whole numbers with ".0".
QString realText(double value);
// The shortest text that reads back, as the C++ library writes it, whole numbers with ".0"
// (12 -> "12.0", 1e+25 stays, "inf" and "nan" stay).
QString shortestDecimalText(double value);
// 12 -> "12", 2.5 -> "2.5".
QString shortQty(double value);
