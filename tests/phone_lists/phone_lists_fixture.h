#pragma once

#include "document_lists/document_list_fixture.h"

#include "screens/document_lists/mobile/phone_filter_sheets.h"
#include "screens/document_lists/mobile/phone_list_parts.h"
#include "screens/document_lists/mobile/quotation_screen_mobile.h"
#include "screens/document_lists/mobile/sale_screen_mobile.h"
#include "utils/utills.h"
#include "widgets/common/modal_overlay.h"

#include "utils/startup_wait.h"
#include "support/shop_toasts.h"

#include <QTest>

using test_support::shownToasts;

// The phone lists on the real database at the phone's size (390 x 844).
class PhoneListTest : public DocumentListTest {
protected:
    void TearDown() override
    {
        for (ModalOverlay* o : ModalOverlay::openOverlays())
            o->closeWith();
        QTest::qWait(5);
        DocumentListTest::TearDown();
    }

    template <typename Screen>
    void showPhone(Screen& s)
    {
        s.resize(390, 844);
        s.show();
        QTest::qWait(5);
    }

    // The count and sum of `column` over the first `limit` rows of a list of `type`, in the
    // lists' order, by plain SQL.
    std::pair<qint64, double> firstRows(qint64 type, int limit, const QString& column)
    {
        const auto rows = db()->customSelect(
            QStringLiteral("SELECT COUNT(*), COALESCE(SUM(%1), 0) FROM (SELECT %1 FROM sales WHERE type = ? AND deleted_at IS NULL "
                           "ORDER BY COALESCE(updated_at, created_at) DESC, created_at DESC LIMIT ?)")
                .arg(column),
            {db::toSql(type), db::toSql(qint64(limit))});
        return {db::intFromSql(rows.front().values()[0]), db::realFromSql(rows.front().values()[1])};
    }
};
