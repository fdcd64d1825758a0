#include "document_list_fixture.h"

#include "utils/startup_wait.h"
#include "generated/app_localizations.h"
#include "screens/document_lists/document_list_flows.h"
#include "support/shop_toasts.h"
#include "support/editor_holder_parts.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace {

// A PDF service whose every flow waits on the event loop before it answers, with texts held in
// heap storage: a result destroyed twice on the way back frees them twice.
class SlowPdfService : public DocumentPdfService {
public:
    explicit SlowPdfService(QString folder)
        : m_folder(std::move(folder))
    {
    }

    QCoro::Task<DocumentPdfResult> preview(QWidget*, DocumentKind, DocumentListRow row) override
    {
        return answer(QStringLiteral("preview"), std::move(row), false);
    }
    QCoro::Task<DocumentPdfResult> print(QWidget*, DocumentKind, DocumentListRow row) override
    {
        return answer(QStringLiteral("print"), std::move(row), false);
    }
    QCoro::Task<DocumentPdfResult> download(QWidget*, DocumentKind, DocumentListRow row) override
    {
        return answer(QStringLiteral("download"), std::move(row), true);
    }
    QCoro::Task<DocumentPdfResult> thermalReceipt(QWidget*, DocumentKind, DocumentListRow row) override
    {
        return answer(QStringLiteral("thermal"), std::move(row), false);
    }

    // What each flow answers for `row`.
    static QString errorFor(const QString& flow, const QString& rowId) { return flow + QStringLiteral(" failed for bill ") + rowId; }
    QString pathFor(const QString& rowId) const { return m_folder + QStringLiteral("/bill-") + rowId + QStringLiteral(".pdf"); }

    QStringList calls;

private:
    QCoro::Task<DocumentPdfResult> answer(QString flow, DocumentListRow row, bool ok)
    {
        calls << flow;
        const auto delay = std::chrono::milliseconds(2);
        co_await QCoro::sleepFor(delay);
        DocumentPdfResult r;
        r.ok = ok;
        if (ok)
            r.filePath = pathFor(row.documentId());
        else
            r.error = errorFor(flow, row.documentId());
        co_return r;
    }

    QString m_folder;
};

struct PdfCase {
    const char* key;
    const char* flow; // the service call the key makes
};

const PdfCase kCases[] = {
    {"preview", "preview"},
    {"print", "print"},
    {"download_pdf", "download"},
    {"thermal_print_receipt", "thermal"},
};

} // namespace

class DocumentListPdfFlowsTest : public DocumentListTest {
protected:
    void SetUp() override
    {
        DocumentListTest::SetUp();
        seed(false, 2, 2);
        host.resize(900, 600);
        host.show();
        CommonSnackbar::setHost(&host);
    }

    void TearDown() override
    {
        DocumentPdfService::install(nullptr);
        CommonSnackbar::closeAll();
        CommonSnackbar::setHost(nullptr);
        DocumentListTest::TearDown();
    }

    // Runs the row action `key` to its end and gives the toast it left.
    QString runAndReadToast(DocumentListFlows& flows, const char* key, const DocumentListRow& row)
    {
        CommonSnackbar::closeAll();
        waitForTask(flows.run(QString::fromLatin1(key), row));
        return test_support::lastToast(QStringLiteral("<no toast>"));
    }

    QWidget host;
};

// Each PDF action of a bill row, with and without an installed PDF service, run again and again:
// every result comes back whole and is destroyed once (the sanitizer build fails on a double
// destruction), and each flow shows its own outcome.
TEST_F(DocumentListPdfFlowsTest, EveryPdfActionRunsRepeatedlyWithAndWithoutAServiceAndShowsItsOutcome)
{
    DocumentListController controller(DocumentKind::saleBill, listParts(), granting(std::make_shared<QSet<QString>>()));
    controller.start();
    ASSERT_EQ(controller.view().rows.size(), 2u);
    DocumentListFlows flows(&host, &controller);
    const auto kind = DocumentKind::saleBill;

    auto service = std::make_shared<SlowPdfService>(folders.root());
    for (int round = 0; round < 3; ++round) {
        for (const DocumentListRow& row : controller.view().rows) {
            for (const PdfCase& c : kCases) {
                SCOPED_TRACE(std::string(c.key) + " round " + std::to_string(round) + " row " + row.documentId().toStdString());
                const QString flow = QString::fromLatin1(c.flow);
                const QString error = SlowPdfService::errorFor(flow, row.documentId());

                DocumentPdfService::install(service);
                service->calls.clear();
                const QString shown = runAndReadToast(flows, c.key, row);
                EXPECT_EQ(service->calls, QStringList{flow});
                QString want;
                if (flow == QLatin1String("preview"))
                    want = DocumentListFlows::previewFailure(kind, error);
                else if (flow == QLatin1String("download"))
                    want = DocumentListFlows::downloadSuccess(kind, row, service->pathFor(row.documentId()));
                else
                    want = DocumentListFlows::printFailure(kind, error);
                EXPECT_EQ(shown, want);

                // Without a service every flow says that PDFs cannot be made here.
                DocumentPdfService::install(nullptr);
                const QString missing = loc("docListPdfUnavailable");
                const QString unavailable = runAndReadToast(flows, c.key, row);
                if (flow == QLatin1String("preview"))
                    want = DocumentListFlows::previewFailure(kind, missing);
                else if (flow == QLatin1String("download"))
                    want = DocumentListFlows::downloadFailure(kind, missing);
                else
                    want = DocumentListFlows::printFailure(kind, missing);
                EXPECT_EQ(unavailable, want);
            }
        }
    }
}
