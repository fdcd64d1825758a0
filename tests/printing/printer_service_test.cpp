/*
 * Tests the printer service at two levels. The first tests feed it a fake spooler and check the
 * order of the list, the choice of default, the rule for local printers and the reading of status
 * texts. The CupsLayerTest cases drop the fake and send jobs through the CUPS backend to a
 * scheduler started for the test, then compare what arrived with what was sent. PrinterService is
 * a single shared instance, so the fixtures reset it before and after a test to keep one list from
 * leaking into the next.
 */
#include "printing/cups_scheduler.h"

#include "platform/printing/printer_backend.h"
#include "services/printing/barcode_label.h"
#include "services/printing/printer_service.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

// A spooler of fixed printers; a printer without properties throws when asked for them.
class FakeBackend : public PrinterBackend {
public:
    std::vector<PlatformPrinterInfo> printers;
    // Names listed here still appear in printerNames, but properties throws for them, like a queue
    // that can be seen and not queried.
    QStringList unreadable;
    QStringList printerNames() override
    {
        QStringList n;
        for (const auto& p : printers)
            n << p.name;
        return n;
    }
    PlatformPrinterInfo properties(const QString& name) override
    {
        if (unreadable.contains(name))
            throw std::runtime_error("access denied");
        for (const auto& p : printers)
            if (p.name == name)
                return p;
        throw std::runtime_error("unknown");
    }
    bool setDefaultPrinter(const QString&) override { return false; }
    PrintJobResult printRaw(const QString&, const QByteArray&, const QString&) override { return {}; }
    PrintJobResult printPdf(const QString&, const QByteArray&, const QString&) override { return {}; }
};

// The defaults describe an idle, unshared USB printer, so a test names only the properties that
// differ from that.
PlatformPrinterInfo printer(const QString& name, bool isDefault = false, const QString& port = QStringLiteral("usb://x"),
                            bool network = false, bool shared = false, const QString& status = QStringLiteral("idle"))
{
    PlatformPrinterInfo p{.name = name, .isDefault = isDefault, .isShared = shared, .isNetworkPrinter = network, .status = status,
                          .portName = port};
    return p;
}

class PrinterServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend goes in before the reset, so that whatever the service reads next comes from
        // the fake.
        PrinterBackend::install(&backend);
        PrinterService::instance().resetForTests();
    }
    void TearDown() override
    {
        PrinterBackend::install(nullptr);
        PrinterService::instance().resetForTests();
    }
    QStringList names()
    {
        QStringList n;
        for (const auto& p : PrinterService::instance().printers())
            n << p.name;
        return n;
    }
    FakeBackend backend;
};

} // namespace

TEST_F(PrinterServiceTest, WithoutAFlaggedDefaultTheFirstOfTheSpoolerBecomesDefaultAndListsFirst)
{
    // No printer is flagged, so B leads as the first one reported. The other two follow by
    // character code: A is 65 and a is 97.
    backend.printers = {printer("B"), printer("A"), printer("a")};
    PrinterService::instance().initialize();
    EXPECT_EQ(names(), (QStringList{"B", "A", "a"}));
    ASSERT_TRUE(PrinterService::instance().defaultPrinter());
    EXPECT_EQ(PrinterService::instance().defaultPrinter()->name, "B");
    EXPECT_EQ(PrinterService::instance().printers().front().displayName(), "B (Default)");

    // Z now carries the flag and moves to the front although the spooler reports it second. B (66)
    // then sorts before a (97), which a comparison that ignores case would turn round.
    backend.printers = {printer("a"), printer("Z", true), printer("B")};
    PrinterService::instance().refreshPrinters();
    EXPECT_EQ(names(), (QStringList{"Z", "B", "a"})) << "default first, then by character codes";
}

TEST_F(PrinterServiceTest, NoPrintersGiveNoDefaultAndNoLocalPrinter)
{
    PrinterService::instance().initialize();
    EXPECT_TRUE(PrinterService::instance().printers().empty());
    EXPECT_FALSE(PrinterService::instance().defaultPrinter());
    EXPECT_FALSE(PrinterService::instance().hasUsbPrintersConnected());
}

TEST_F(PrinterServiceTest, LocalPrinterRule)
{
    // One printer for each side of the rule: a network flag does not exclude a printer on a USB
    // port, while being offline or being shared under an ipp address does.
    backend.printers = {printer("net-usb", false, "USB001", true), printer("offline-lpt", false, "LPT1:", false, false, "offline"),
                        printer("shared", false, "ipp://host/q", false, true), printer("unreadable")};
    backend.unreadable = {"unreadable"};
    PrinterService::instance().refreshPrinters();
    QStringList usb;
    for (const auto& p : PrinterService::instance().getUsbPrinters())
        usb << p.name;
    EXPECT_EQ(usb, (QStringList{"net-usb", "unreadable"}));
    // A failed properties call does not drop the printer. It stays in the list with status unknown
    // and still counts as local.
    EXPECT_EQ(PrinterService::instance().findPrinter("unreadable")->status, PrinterStatus::unknown);
}

TEST(PrinterStatusText, Parsing)
{
    // Letter case does not matter. A bare state number such as "3" is unknown here, because
    // turning numbers into words is the work of statusText below.
    const std::vector<std::pair<std::optional<QString>, PrinterStatus>> cases = {
        {QStringLiteral("Paper Jam"), PrinterStatus::error}, {QStringLiteral("WARMING UP"), PrinterStatus::busy},
        {QStringLiteral("idle"), PrinterStatus::ready},      {QStringLiteral("not available"), PrinterStatus::offline},
        {QStringLiteral("3"), PrinterStatus::unknown},        {std::nullopt, PrinterStatus::unknown},
        {QStringLiteral("stopped"), PrinterStatus::unknown}};
    for (const auto& [text, status] : cases)
        EXPECT_EQ(PrinterService::parseStatus(text), status) << text.value_or("none").toStdString();
    // The second argument can overrule the state: "3" with "none" reads as idle, but "3" with
    // "media-empty-warning" reads as out of paper.
    EXPECT_EQ(CupsPrinterBackend::statusText("3", "none"), "idle");
    EXPECT_EQ(CupsPrinterBackend::statusText("4", ""), "printing");
    EXPECT_EQ(CupsPrinterBackend::statusText("5", "paused"), "not available");
    EXPECT_EQ(CupsPrinterBackend::statusText("3", "media-empty-warning"), "out of paper");
    EXPECT_EQ(CupsPrinterBackend::statusText("3", "offline-report"), "offline");
}

// The CUPS layer against a scheduler of its own whose queues write each job to a file.
class CupsLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without an installed fake, PrinterBackend::instance() serves the CUPS backend that these
        // tests are about.
        PrinterBackend::install(nullptr);
        PrinterService::instance().resetForTests();
        const QString why = cups.start();
        // Skipping inside SetUp also keeps the test body from running, so a machine without a
        // usable scheduler reports a skip and not a failure.
        if (!why.isEmpty())
            GTEST_SKIP() << "CUPS scheduler cannot run here: " << why.toStdString();
        ASSERT_EQ(cups.addRawQueue("Receipt58"), "");
        ASSERT_EQ(cups.addRawQueue("Labels"), "");
    }
    void TearDown() override { PrinterService::instance().resetForTests(); }
    CupsScheduler cups;
};

TEST_F(CupsLayerTest, ListsTheQueuesWithStateAndDefault)
{
    // The queues are changed before initialize, so the first list already holds Labels as default
    // and Receipt58 as stopped.
    ASSERT_TRUE(cups.admin("lpadmin", {"-d", "Labels"}));
    ASSERT_TRUE(cups.admin("cupsdisable", {"Receipt58"}));
    PrinterService& service = PrinterService::instance();
    service.initialize();
    ASSERT_TRUE(service.isInitialized());
    ASSERT_EQ(service.printers().size(), 2u);
    EXPECT_EQ(service.printers().front().name, "Labels");
    EXPECT_TRUE(service.printers().front().isDefault);
    EXPECT_EQ(service.printers().front().status, PrinterStatus::ready);
    const auto receipt = service.findPrinter("Receipt58");
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->status, PrinterStatus::offline) << "a stopped queue prints nothing";
    EXPECT_EQ(receipt->portName.value_or(""), "tofile:" + cups.jobsDir());
    EXPECT_FALSE(receipt->isNetworkPrinter);
    QStringList usb;
    for (const auto& p : service.getUsbPrinters())
        usb << p.name;
    // Receipt58 is missing because its queue is stopped and so counts as offline, the same rule as
    // in LocalPrinterRule.
    EXPECT_EQ(usb, QStringList{"Labels"});
}

TEST_F(CupsLayerTest, RawBytesArriveUnchanged)
{
    // The length is given because the text holds a zero byte. The 16 bytes are the 15 written ones
    // and the closing zero of the literal; the loop then adds each byte value from 0 to 255, so a
    // layer that cut or converted text would be noticed.
    QByteArray bytes("\x1B\x40 receipt \x1D\x76\x30\x00", 16);
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    const PrintJobResult job = PrinterBackend::instance().printRaw("Receipt58", bytes, "Receipt");
    ASSERT_TRUE(job.ok) << job.error.toStdString();
    EXPECT_EQ(cups.waitForJob(job.jobId), bytes);
}

TEST_F(CupsLayerTest, LabelPdfGoesToTheNamedPrinterWithoutADialog)
{
    BarcodeGeneratorItem item{.itemId = "i1", .itemName = "Basmati Rice", .code = "RICE-5KG", .price = 120, .numberOfLabels = 2};
    const QByteArray pdf = BarcodeDesign::buildLabelPdf({item}, "48 Lables (48*24 mm)", true);
    const PrintJobResult job = PrinterBackend::instance().printPdf("Labels", pdf, "Document");
    ASSERT_TRUE(job.ok) << job.error.toStdString();
    // The queue is raw, so the file must equal the built PDF byte for byte.
    EXPECT_EQ(cups.waitForJob(job.jobId), pdf);
}

TEST_F(CupsLayerTest, AJobForAnUnknownPrinterFailsWithTheSpoolersReason)
{
    const PrintJobResult job = PrinterBackend::instance().printRaw("NoSuchPrinter", "x", "Receipt");
    EXPECT_FALSE(job.ok);
    EXPECT_FALSE(job.error.isEmpty());
}
