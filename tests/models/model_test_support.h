#pragma once

#include "models/json_rules.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

inline QDateTime localAt(int y, int mo, int d, int h = 10, int mi = 15, int s = 30, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

inline QDateTime utcAt(int y, int mo, int d, int h = 10, int mi = 15, int s = 30, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

inline QStringList keysOf(const OrderedJson& j)
{
    QStringList keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys << QString::fromStdString(it.key());
    return keys;
}

inline QStringList splitKeys(const char* spaceSeparated)
{
    return QString::fromLatin1(spaceSeparated).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// toJson writes exactly `keys` in order and fromJson of it gives back an equal model.
template <typename M>
void expectRoundTrip(const M& model, const char* keys)
{
    const OrderedJson j = model.toJson();
    EXPECT_EQ(keysOf(j), splitKeys(keys));
    const M back = M::fromJson(OrderedJson::parse(j.dump()));
    EXPECT_TRUE(back == model) << j.dump();
    EXPECT_EQ(back.hash(), model.hash());
}

// For models without value equality: the JSON written after a round trip is the same text.
template <typename M>
void expectJsonRoundTrip(const M& model, const char* keys)
{
    const OrderedJson j = model.toJson();
    EXPECT_EQ(keysOf(j), splitKeys(keys));
    const M back = M::fromJson(OrderedJson::parse(j.dump()));
    EXPECT_EQ(back.toJson().dump(), j.dump());
}

inline OrderedJson js(const char* text) { return OrderedJson::parse(text); }
