#include "device_fixture.h"

// `party-links` gives the SMS and chat addresses of a party from its digits only, and whether a
// reminder can be sent for the balance the database holds.
TEST_F(DevicesTest, PartyLinksAreBuiltFromTheNumbersDigits)
{
    ok(a, {QStringLiteral("add-party"), QStringLiteral("Sunita Patil"), QStringLiteral("--mobile"), QStringLiteral("+91 98220-12345")});
    const Json links = ok(a, {QStringLiteral("party-links"), QStringLiteral("Sunita Patil")});
    EXPECT_EQ(links["name"], "Sunita Patil");
    EXPECT_EQ(links["sms"], "sms:+919822012345?body=Pending%20amount%20:%20%E2%82%B90.00") << links.dump();
    EXPECT_EQ(links["whatsapp"], "https://wa.me/919822012345");
    EXPECT_EQ(links["reminder"], false);
    const Run missing = run(a, {QStringLiteral("party-links"), QStringLiteral("Nobody")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.result["ok"], false);
}
