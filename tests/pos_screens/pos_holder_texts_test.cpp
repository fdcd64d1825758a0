#include "generated/app_localizations.h"
#include "screens/pos/pos_holder_texts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Holder texts that stay English in every language (the fixed texts of the counter's own
// design), and texts that are no message (a bill's description, a log's words).
const QSet<QString> kEnglishOnly = {
    QStringLiteral("Cart is empty"),
    QStringLiteral("Missing company"),
    QStringLiteral("Missing user"),
    QStringLiteral("No active financial year"),
    QStringLiteral("Company not found"),
    QStringLiteral("No company selected"),
    QStringLiteral("Terminal not found"),
    QStringLiteral("Terminal name already exists"),
    QStringLiteral("Processing payment..."),
    QStringLiteral("Initializing POS..."),
    QStringLiteral("Searching..."),
    QStringLiteral("Filtering..."),
    QStringLiteral("POS Sale"),
    QStringLiteral("Walking Customer"),
};

// Every literal text the POS holders hand to a state, a result or a refusal: the lines that
// publish or answer, not the log lines.
QStringList holderMessages()
{
    QStringList out;
    const QStringList files = {QStringLiteral("src/cubit/pos/pos_cubit.cpp"), QStringLiteral("src/cubit/pos/pos_cubit_checkout.cpp"),
                               QStringLiteral("src/cubit/pos/pos_session_sync.cpp"),
                               QStringLiteral("src/cubit/pos_terminal/pos_terminal_cubit.cpp"),
                               QStringLiteral("src/cubit/customer_search/customer_search_cubit.cpp")};
    static const QRegularExpression literal(QStringLiteral("QStringLiteral\\(\"([A-Z][^\"]* [^\"]*)\"\\)"));
    static const QRegularExpression publishing(QStringLiteral("emitState|refuse\\(|message = |return QStringLiteral|const QString k"));
    for (const QString& f : files) {
        QFile file(QStringLiteral(ORVANE_SOURCE_DIR "/") + f);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << f.toStdString();
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (!line.contains(publishing) || line.contains(QStringLiteral("log")))
                continue;
            for (auto it = literal.globalMatch(line); it.hasNext();) {
                QString text = it.next().captured(1);
                // "Payment failed: " and the like come with a detail.
                if (text.endsWith(QLatin1String(": ")))
                    text += QStringLiteral("The sale was not saved");
                text.replace(QStringLiteral("%1"), QStringLiteral("Sugar"));
                if (!out.contains(text))
                    out << text;
            }
        }
    }
    return out;
}

struct Language {
    const char* code;
};

class PosHolderTexts : public ::testing::Test {
protected:
    void TearDown() override { LocalizationX::instance().setLocale(QStringLiteral("en")); }
};

} // namespace

// Each refusal a POS holder publishes reaches the cashier in the interface language, or is one of
// the texts kept in English.
TEST_F(PosHolderTexts, EveryHolderRefusalIsShownInTheInterfaceLanguage)
{
    const QStringList messages = holderMessages() + QStringList{
        // The stand-in's (and the server's) refusal of a terminal held by another device.
        QStringLiteral("This terminal is already in use on another device."),
        QStringLiteral("You do not have permission for this action"),
    };
    ASSERT_GT(messages.size(), 20);
    for (const char* code : {"hi", "gu", "mr"}) {
        LocalizationX::instance().setLocale(QString::fromLatin1(code));
        for (const QString& m : messages) {
            SCOPED_TRACE(std::string(code) + ": " + m.toStdString());
            const QString shown = posHolderText(m);
            if (kEnglishOnly.contains(m)) {
                EXPECT_EQ(shown, m);
                continue;
            }
            EXPECT_NE(shown, m);
            // The item's name comes through.
            if (m.contains(QStringLiteral("Sugar")))
                EXPECT_TRUE(shown.contains(QStringLiteral("Sugar")));
        }
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
    for (const QString& m : messages)
        EXPECT_EQ(posHolderText(m), m) << m.toStdString();
}

TEST_F(PosHolderTexts, APrefixKeepsItsDetailAndAnUnknownTextPassesThrough)
{
    LocalizationX::instance().setLocale(QStringLiteral("mr"));
    struct Case {
        QString english;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("Payment failed: There is no open session of this device on this terminal"),
         loc("posHtPaymentFailed") + QStringLiteral(": ") + loc("posHtNoOpenSession")},
        {QStringLiteral("Failed to start session: disk I/O error"), loc("posHtFailedToStartSession") + QStringLiteral(": disk I/O error")},
        {QStringLiteral("Quantity of Chai Patti 250g must be more than 0"), locFormat("posHtLineQuantityInvalid", {QStringLiteral("Chai Patti 250g")})},
        {QStringLiteral("database is locked"), QStringLiteral("database is locked")},
        {QStringLiteral("Payment failed: "), QStringLiteral("Payment failed: ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(posHolderText(c.english), c.shown) << c.english.toStdString();
}
