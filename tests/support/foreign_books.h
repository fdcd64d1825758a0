#pragma once

#include "db/app_database.h"

#include <QString>

namespace test_support {

// Books at the database's standard path written with a key this installation never kept: the
// program's own key cannot open them (a restored or foreign file).
inline void writeBooksWithAnotherKey()
{
    DatabaseOpenOptions other = DatabaseOpenOptions::standard();
    other.key = QStringLiteral("a key this installation never kept");
    other.otherKeys.clear();
    AppDatabase written(other);
    written.customStatement(QStringLiteral("CREATE TABLE kept (v TEXT)"));
    written.customStatement(QStringLiteral("INSERT INTO kept VALUES ('the shop''s books')"));
}

} // namespace test_support
