#pragma once

// GoogleTest runs these tests, not QTest::qExec: Qt's QVERIFY, QCOMPARE and QFAIL only return
// from the function when they fail, so a QTRY_VERIFY or QTRY_COMPARE that timed out ended its
// test as a pass. Given to every test file before its own includes, these forms keep Qt's
// comparison and waiting and fail the GoogleTest test as well.
#include <QtTest/qtestcase.h>
#include <gtest/gtest.h>

#undef QVERIFY
#define QVERIFY(statement)                                                                         \
    do {                                                                                           \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, "", __FILE__, __LINE__)) {   \
            ADD_FAILURE_AT(__FILE__, __LINE__) << "QVERIFY(" #statement ") failed";                \
            return;                                                                                \
        }                                                                                          \
    } while (false)

#undef QCOMPARE
#define QCOMPARE(actual, expected)                                                                 \
    do {                                                                                           \
        if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__)) {          \
            ADD_FAILURE_AT(__FILE__, __LINE__) << "QCOMPARE(" #actual ", " #expected ") failed";   \
            return;                                                                                \
        }                                                                                          \
    } while (false)

#undef QFAIL
#define QFAIL(message)                                                                             \
    do {                                                                                           \
        QTest::qFail(static_cast<const char*>(message), __FILE__, __LINE__);                       \
        ADD_FAILURE_AT(__FILE__, __LINE__) << (message);                                           \
        return;                                                                                    \
    } while (false)
