/*
 * Turns sales, purchases and payment receipts into PDF bytes, and saves, prints or copies the
 * files. For an invoice it first gathers settings, bank details, logo and dairy item names into
 * one context, then picks a layout from the theme and the lines, and renders that. Extras that
 * cannot be loaded are left out or replaced by defaults, while a failure to render, save, print or
 * copy is logged and thrown again with a "Failed to ..." prefix. File writes all pass through
 * writeFileIn, which keeps the file in the folder it was meant for. The print handler and the save
 * dialog are shared by all instances, and printing needs its handler set beforehand.
 */
#include "services/pdf/pdf_repository.h"
#include "utils/file_names.h"

#include "repositories/account_repository.h"
#include "repositories/company_repository.h"
#include "repositories/item_repository.h"
#include "models/stored_codes.h"
#include "pdf_designs/bill_ui/milk_collection_card_theme.h"
#include "pdf_designs/bill_ui/purchase_sale_theme_ui_default.h"
#include "pdf_designs/bill_ui/purchase_sale_theme_ui_modern.h"
#include "pdf_designs/payout_pdf_design.h"
#include "platform/file_dialogs.h"
#include "services/pdf/pdf_template_source.h"
#include "session/session_manager.h"
#include "utils/file_download_helper.h"
#include "platform/file_writing.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "utils/amounts/amount_text.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <set>
#include <stdexcept>

namespace {

QString exceptionText(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The handler lives in a function-local static, so it is built on first use and can be set at any
// point of start-up without depending on the order in which globals are built.
PdfRepository::PrintHandler& printHandler()
{
    static PdfRepository::PrintHandler handler;
    return handler;
}

PdfRepository::SaveDialog& saveDialog()
{
    static PdfRepository::SaveDialog dialog;
    return dialog;
}

// Only builds the error; the caller has to throw it. The prefix is read as Latin-1, so it should
// stay plain ASCII, while the cause may hold any text.
std::runtime_error failure(const char* prefix, const QString& cause)
{
    return std::runtime_error((QString::fromLatin1(prefix) + cause).toStdString());
}

// Only a value above 0 is accepted. Absent text, zero and negative numbers give the fallback, so a
// size taken from here cannot collapse the print to nothing.
double numberOr(const std::optional<QString>& text, double fallback)
{
    if (!text)
        return fallback;
    const double v = amounts::parseAmount(*text);
    return v > 0 ? v : fallback;
}

} // namespace

PdfRepository::PdfRepository(Parts parts)
    : m_parts(std::move(parts))
{
}

// A missing settings source is treated like a failing one: it is logged and gives no settings, and
// the caller goes on without them.
std::optional<PdfTemplateSettingsData> PdfRepository::templateSettings(DocumentKind kind) const
{
    try {
        if (!m_parts.templates || !m_parts.templates->settingsFor)
            throw std::runtime_error("no template settings source");
        return m_parts.templates->settingsFor(kind.textId());
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error loading template settings: ") + exceptionText(e));
        return std::nullopt;
    }
}

// Unlike the template settings, a missing source is an ordinary case here: the default table is
// used and nothing is logged, even when the source throws.
ItemTableConfig PdfRepository::itemTableConfig() const
{
    try {
        if (!m_parts.templates || !m_parts.templates->itemTableConfig)
            return ItemTableConfig::defaultConfig();
        return m_parts.templates->itemTableConfig();
    } catch (const std::exception&) {
        return ItemTableConfig::defaultConfig();
    }
}

// Uses the first account in the order the repository returns them. No account at all is a quiet
// "none"; a missing repository or a failed read is logged as well.
std::optional<PdfBankDetails> PdfRepository::firstBankDetails() const
{
    try {
        if (!m_parts.accounts)
            throw std::runtime_error("no account repository");
        const QString company = SessionManager::getCompanyId().value_or(QString());
        const auto accounts = m_parts.accounts->getAll(company, false);
        if (accounts.empty())
            return std::nullopt;
        const AccountModel& a = accounts.front();
        // Details that are absent or not a JSON object are replaced by an empty object, so the
        // lookups below find nothing and need no further type check.
        const OrderedJson details = a.details && a.details->is_object() ? *a.details : OrderedJson::object();
        auto textOf = [&](const char* key) -> QString {
            const auto it = details.find(key);
            if (it == details.end() || it->is_null())
                return {};
            // A value stored as a number is still printed: 12345 comes out as "12345" through
            // dump(). Strings are taken directly, since dump() would put quotes around them.
            return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
        };
        // Only a JSON true counts. A missing key, the text "true" or the number 1 reads as false,
        // so nothing is printed on the strength of a loosely typed value.
        auto isTrue = [&](const char* key) {
            const auto it = details.find(key);
            return it != details.end() && it->is_boolean() && it->get<bool>();
        };
        PdfBankDetails b;
        b.bankName = a.name;
        b.printBankDetails = isTrue("print_bank_details");
        b.printUpiQrCode = isTrue("print_upi_qr_code");
        // Recorded apart from the text because an absent name and a stored empty one both read as
        // empty below. The contains() test has to come first: on a const object, operator[] cannot
        // insert a key and needs it to exist.
        b.hasAccountHolderName = details.contains("account_holder_name") && !details["account_holder_name"].is_null();
        b.accountHolderName = textOf("account_holder_name");
        b.accountNumber = textOf("account_number");
        b.ifscCode = textOf("ifsc_code");
        b.upiId = textOf("upi_id");
        return b;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error reading the bank account: ") + exceptionText(e));
        return std::nullopt;
    }
}

// Reads the logo from a file below the application's support folder and gives a null image in
// every other case. It does not use the network.
QImage loadCompanyLogo(const QString& reference)
{
    const QString ref = reference.trimmed();
    if (ref.isEmpty())
        return {};
    QString path;
    // The folder is resolved to its canonical form because it is compared with a canonical file
    // path below. It is empty if the folder does not exist, and then no logo is loaded.
    const QString images = QFileInfo(Utils::appSupportPath()).canonicalFilePath();
    if (ref.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        // A web logo is looked up in the cache under the SHA-256 of its trimmed address, in hex.
        // An entry is found only under exactly that name; if it is not there, the invoice has no
        // logo.
        const QByteArray hash = QCryptographicHash::hash(ref.toUtf8(), QCryptographicHash::Sha256).toHex();
        path = images + QStringLiteral("/logo_cache/") + QString::fromLatin1(hash);
    } else if (ref.contains(QLatin1String("://"))) {
        return {};
    } else {
        path = QFileInfo(ref).isAbsolute() ? ref : images + QLatin1Char('/') + ref;
    }
    // Links and ".." are resolved before the comparison, so "../other/logo.png" is judged by where
    // it really leads. The slash added to the folder matters: without it, a neighbour called
    // "data2" would pass as being inside "data". A file that does not exist has an empty canonical
    // path and ends here too.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || images.isEmpty() || !canonical.startsWith(images + QLatin1Char('/')))
        return {};
    QFile f(canonical);
    // The size is checked before reading, so a file above 8 MiB (8,388,608 bytes) is not pulled
    // into memory.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 8 * 1024 * 1024)
        return {};
    QImage img;
    // A file that is not a readable image only leaves a debug line; the image stays null and the
    // invoice is printed without a logo.
    if (!img.loadFromData(f.readAll()))
        loggerDavuveZaz().debug(QStringLiteral("Company logo could not be read: ") + canonical);
    return img;
}

void PdfRepository::setPrintHandler(PrintHandler handler) { printHandler() = std::move(handler); }

InvoiceContext PdfRepository::invoiceContext(const PdfDocumentData& data, DocumentKind kind)
{
    InvoiceContext ctx;
    ctx.data = data;
    ctx.kind = kind;
    // The settings have to be loaded before the steps below, which read the dairy item ids from
    // them.
    ctx.settingsValue = templateSettings(kind);
    // 8 is the base text size: a setting of 8 gives a scale of 1, and 10 gives 1.25. A missing or
    // non-positive setting also gives 1.
    ctx.scale = numberOr(SessionManager::getInvoiceTextSize(), 8) / 8.0;
    ctx.companyNameSize = numberOr(SessionManager::getCompanyNameTextSize(), 14);
    ctx.itemTableConfig = itemTableConfig();
    // The account is read only for sale bills whose template turns this option on; other documents
    // carry no bank details and cost no lookup.
    if (kind == DocumentKind::saleBill && ctx.on(&PdfTemplateSettingsData::showBankQRCode))
        ctx.bank = firstBankDetails();
    ctx.logo = loadCompanyLogo(data.companyLogo);
    // The names have a try of their own, so a failed lookup leaves them empty without stopping the
    // invoice. The dairy theme then falls back to the classic layout as soon as there is a line to
    // print.
    try {
        const QString company = SessionManager::getCompanyId().value_or(QString());
        if (!company.isEmpty() && ctx.settingsValue && !ctx.settingsValue->milkCollectionItems.isEmpty()) {
            if (!m_parts.items)
                throw std::runtime_error("no item repository");
            std::vector<QString> ids(ctx.settingsValue->milkCollectionItems.begin(), ctx.settingsValue->milkCollectionItems.end());
            for (const auto& n : m_parts.items->getItemNamesByIds(company, ids))
                ctx.milkItemNames << n;
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error reading dairy-card items: ") + exceptionText(e));
    }
    return ctx;
}

// An absent or unknown theme gives the classic layout. "theme3" is only a wish for the dairy card,
// and the lines decide whether it is met.
InvoiceLayout PdfRepository::chooseLayout(const std::optional<QString>& theme, const InvoiceContext& ctx)
{
    if (theme == QStringLiteral("theme2"))
        return InvoiceLayout::modern;
    if (theme == QStringLiteral("theme3")) {
        // Names are compared trimmed and in lower case, so " Cow Milk" matches "cow milk". The set
        // makes each line a single lookup.
        std::set<QString> names;
        for (const auto& n : ctx.milkItemNames)
            names.insert(n.trimmed().toLower());
        // One line that is not a dairy item is enough for the classic layout: with "cow milk"
        // configured, an invoice for cow milk and ghee is not a dairy card. An invoice without
        // lines keeps `all` true and gets the card.
        bool all = true;
        for (const auto& i : ctx.data.items)
            all = all && names.count(i.itemName.trimmed().toLower()) > 0;
        return all ? InvoiceLayout::dairyCard : InvoiceLayout::classic;
    }
    return InvoiceLayout::classic;
}

// The classic layout keeps the default page margins, while the other two set their own, given as
// left, top, right, bottom. The return after the switch is reached only by a value outside the
// listed layouts and gives a document without blocks.
pdfkit::PagedDocument PdfRepository::layoutInvoice(const InvoiceContext& ctx, InvoiceLayout layout)
{
    pdfkit::PageSetup setup;
    switch (layout) {
    case InvoiceLayout::classic:
        return pdfkit::flow(PurchaseSaleThemeUiDefault::pageBlocks(ctx), setup);
    case InvoiceLayout::modern:
        setup.margins = QMarginsF(20, 12, 20, 20);
        return pdfkit::flow(PurchaseSaleThemeUiModern::dataContain(ctx), setup);
    case InvoiceLayout::dairyCard:
        setup.margins = QMarginsF(20, 12, 20, 20);
        return pdfkit::flow(MilkCollectionCardTheme::dataContain(ctx), setup);
    }
    return pdfkit::flow({}, setup);
}

QByteArray PdfRepository::renderInvoice(const PdfDocumentData& data, DocumentKind kind, std::optional<QString> theme,
                                        InvoiceLayout* used)
{
    try {
        pdfkit::ensureFonts();
        const InvoiceContext ctx = invoiceContext(data, kind);
        // A theme passed by the caller goes before the one stored in the session.
        const InvoiceLayout layout = chooseLayout(theme ? theme : SessionManager::getRegularPdfTheme(), ctx);
        // Set before the pages are laid out, so the caller learns the chosen layout even if
        // rendering then throws.
        if (used)
            *used = layout;
        // The party's name stays out of the log.
        loggerDavuveZaz().info(QStringLiteral("[Party] PdfRepository generatePurchaseOrderPdf data: type %1, orderNo %2, lines %3")
                                   .arg(code(data.type))
                                   .arg(data.orderNo)
                                   .arg(data.items.size()));
        return pdfkit::renderPdf(layoutInvoice(ctx, layout), BillCommonUsage::headerTitle(kind) + QLatin1Char(' ') + data.orderNo);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Party] PdfRepository generatePurchaseOrderPdf e:") + exceptionText(e));
        throw failure("Failed to generate PDF: ", exceptionText(e));
    }
}

// A `kind` of 2 makes a payment-out receipt and every other value a payment-in. Without a company
// repository or record the company fields stay empty, but a lookup that throws fails the whole
// receipt.
QByteArray PdfRepository::renderPaymentReceipt(const TransactionModel& payment, int kind)
{
    try {
        pdfkit::ensureFonts();
        PayoutPdfData d;
        std::optional<CompanyModel> company;
        const QString companyId = SessionManager::getCompanyId().value_or(QString());
        if (m_parts.companies)
            company = m_parts.companies->getCompanyById(companyId);
        if (company) {
            // The business name stands in twice: value_or covers an absent name, and the check
            // after it covers a name that is stored but empty.
            d.companyName = company->name.value_or(company->businessName);
            if (d.companyName.isEmpty())
                d.companyName = company->businessName;
            d.companyPhone = company->phoneNo.value_or(QString());
            d.companyEmail = company->email.value_or(QString());
        }
        d.partyName = payment.partyName.value_or(QString());
        d.partyMobile = payment.partyMobileNo.value_or(QString());
        // A payment without a date is printed with the current time.
        d.date = payment.transactionDate.value_or(QDateTime::currentDateTime());
        d.amount = payment.amount;
        d.amountInWords = PdfDataHelpers::convertAmountToWords(payment.amount);
        d.paymentOut = kind == 2;
        return pdfkit::renderPdf(pdfkit::flow(PayoutPdfDesign::buildPayoutPdf(d)), d.paymentOut ? QStringLiteral("Payment-Out") : QStringLiteral("Payment-In"));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Party] PdfRepository generatePaymentPdf e:") + exceptionText(e));
        throw failure("Failed to generate PDF: ", exceptionText(e));
    }
}

// Replaces characters that Windows does not allow in file names, path separators included, and
// control characters one for one, so "INV/12:3" becomes "INV_12_3".
QString PdfRepository::safeFileComponent(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        static const QString reserved = QStringLiteral("/\\:*?\"<>|");
        out += (reserved.contains(c) || c.unicode() < 0x20) ? QLatin1Char('_') : c;
    }
    // Only the first dot is changed, which already ends the loop: "..a" becomes "_.a". The result
    // is then neither a hidden file on Unix nor a reference to the parent folder.
    while (out.startsWith(QLatin1Char('.')))
        out[0] = QLatin1Char('_');
    return out;
}

// Without a prefix, an order numbered "PO/7" gives a name like
// "purchase_order_PO_7_1700000000000.pdf"; any other document type starts with "purchase_bill".
// The milliseconds keep repeated prints of one document from sharing a name.
QString PdfRepository::invoiceFileName(const std::optional<QString>& prefix, const PdfDocumentData& data, qint64 epochMs)
{
    const QString p = prefix && !prefix->isEmpty() ? *prefix : (data.type == DocumentType::order ? QStringLiteral("purchase_order") : QStringLiteral("purchase_bill"));
    return FileNames::fitted(safeFileComponent(p) + QLatin1Char('_') + safeFileComponent(data.orderNo),
                             QLatin1Char('_') + QString::number(epochMs) + QStringLiteral(".pdf"));
}

QString PdfRepository::writeFileIn(const QString& folder, const QString& fileName, const QByteArray& bytes)
{
    file_writing::makeFolder(folder);
    const QString dir = QFileInfo(folder).absoluteFilePath();
    const QString path = QDir(dir).absoluteFilePath(FileNames::fitted(fileName));
    // The folder of the finished path has to be the one asked for. A name that still carries a
    // folder part, such as "sub/a.pdf", has a different parent and is refused before anything is
    // written, though the folder itself has already been created.
    if (QFileInfo(path).absolutePath() != dir)
        throw std::runtime_error(("the file name leaves its folder: " + fileName).toStdString());
    file_writing::writeWhole(path, bytes);
    return path;
}

void PdfRepository::setSaveDialog(SaveDialog dialog)
{
    saveDialog() = std::move(dialog);
}

QCoro::Task<PdfOutput> PdfRepository::savePdfFile(QByteArray bytes, QString fileName, bool isTemp)
{
    auto task = saveFile(std::move(bytes), std::move(fileName), QStringLiteral("pdf"), isTemp);
    co_return co_await std::move(task);
}

// Gives the path to write to, or none when the user backs out. A dialog set through setSaveDialog
// is preferred, and the platform helper is used otherwise.
QCoro::Task<std::optional<QString>> PdfRepository::askSavePath(QString fileName, QString extension)
{
    fileName = FileNames::fitted(fileName);
    std::optional<QString> chosen;
    if (saveDialog()) {
        // The dialog is copied so that it outlives the wait: setSaveDialog could replace the
        // shared one while this coroutine is suspended, which would destroy the captures the
        // running dialog may still use.
        auto dialog = saveDialog();
        auto asked = dialog(fileName);
        chosen = co_await std::move(asked);
        // An empty path counts as backing out, so the later steps need to check only for an absent
        // value.
        if (chosen && chosen->isEmpty())
            chosen.reset();
        if (chosen)
            chosen = FileDownloadHelper::resolveSavePath(*chosen, fileName, QStringList{extension});
    } else {
        const QStringList allowed{extension};
        auto asked = FileDownloadHelper::showSaveFileDialog(allowed, fileName);
        chosen = co_await std::move(asked);
    }
    loggerDavuveZaz().debug(QStringLiteral("Generated ") + fileName + QStringLiteral(": ") + (chosen ? QStringLiteral("true") : QStringLiteral("false")));
    co_return chosen;
}

// The parameters are taken by value because the coroutine may go on after the caller's own
// variables are gone; references could dangle across the waits.
QCoro::Task<PdfOutput> PdfRepository::saveFile(QByteArray bytes, QString fileName, QString extension, bool isTemp)
{
    fileName = FileNames::fitted(fileName);
    // A temporary file is written without asking. The documents folder is used when there is no
    // temporary path.
    if (isTemp) {
        QString folder = Utils::fileTempPath();
        if (folder.isEmpty())
            folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        co_return PdfOutput{PdfOutput::Status::Saved, writeFileIn(folder, fileName, bytes)};
    }
    auto asking = askSavePath(fileName, extension);
    const std::optional<QString> chosen = co_await std::move(asking);
    // Backing out is a normal result with an empty path, not an error, so callers have to look at
    // the status before using the path.
    if (!chosen)
        co_return PdfOutput{PdfOutput::Status::Cancelled, QString()};
    const QFileInfo target(*chosen);
    // The chosen path is split into folder and name so that it goes through the same folder check
    // as the generated names.
    co_return PdfOutput{PdfOutput::Status::Saved, writeFileIn(target.absolutePath(), target.fileName(), bytes)};
}

// Serves sales too, through generateSaleOrderPdf, despite its name and the wording of its log
// lines.
QCoro::Task<PdfOutput> PdfRepository::generatePurchaseOrderPdf(PdfDocumentData data, std::optional<QString> prefix, DocumentKind kind,
                                                               bool isTemp)
{
    // Rendering stays outside the try because renderInvoice logs its own failure and adds the
    // "Failed to generate PDF: " prefix; inside, the message would carry it twice.
    QByteArray bytes = renderInvoice(data, kind);
    const QString name = invoiceFileName(prefix, data, QDateTime::currentMSecsSinceEpoch());
    try {
        PdfOutput out = co_await savePdfFile(bytes, name, isTemp);
        loggerDavuveZaz().info(QStringLiteral("[Party] PdfRepository generatePurchaseOrderPdf filePath:") + out.path);
        co_return out;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Party] PdfRepository generatePurchaseOrderPdf e:") + exceptionText(e));
        throw failure("Failed to generate PDF: ", exceptionText(e));
    }
}

QCoro::Task<PdfOutput> PdfRepository::generateSaleOrderPdf(PdfDocumentData data, bool isTemp, DocumentKind kind)
{
    loggerDavuveZaz().debug(QStringLiteral("DocumentKind-PDF-Repo->") + kind.name());
    // The lower-cased kind name is passed as prefix, so a sale does not fall back to the purchase
    // names in invoiceFileName.
    const std::optional<QString> prefix = kind.name().toLower();
    co_return co_await generatePurchaseOrderPdf(std::move(data), prefix, kind, isTemp);
}

QCoro::Task<PdfOutput> PdfRepository::generatePaymentPdf(TransactionModel payment, int kind, bool isTemp)
{
    loggerDavuveZaz().info(QStringLiteral("[Party] PdfRepository generatePaymentPdf data:") + payment.id.value_or(QString()));
    // Kept out of the try below for the same reason as in generatePurchaseOrderPdf: the receipt's
    // own error already has the prefix.
    const QByteArray bytes = renderPaymentReceipt(payment, kind);
    // The party name is cleaned before it enters the file name. If it is absent, the name simply
    // has two underscores in a row, as in "payment_in__1700000000000.pdf".
    const QString name = FileNames::fitted((kind == 2 ? QStringLiteral("payment_out_") : QStringLiteral("payment_in_"))
                                               + safeFileComponent(payment.partyName.value_or(QString())),
                                           QLatin1Char('_') + QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".pdf"));
    try {
        PdfOutput out = co_await savePdfFile(bytes, name, isTemp);
        loggerDavuveZaz().info(QStringLiteral("[Party] PdfRepository generatePaymentPdf filePath:") + out.path);
        co_return out;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Party] PdfRepository generatePaymentPdf e:") + exceptionText(e));
        throw failure("Failed to generate PDF: ", exceptionText(e));
    }
}

QCoro::Task<void> PdfRepository::printPdf(QString filePath)
{
    loggerDavuveZaz().info(QStringLiteral("[Party] PdfRepository printPdf filePath:->") + filePath);
    try {
        if (!QFileInfo::exists(filePath))
            throw std::runtime_error(("PDF file not found at: " + filePath).toStdString());
        // Unlike saving, printing has nothing to fall back on: without a handler the call fails,
        // and the caller gets the prefixed error.
        if (!printHandler())
            throw std::runtime_error("no print dialog is available");
        // Copied for the same reason as the save dialog: setPrintHandler may replace the shared
        // handler while this one is still being awaited.
        auto handler = printHandler();
        co_await handler(filePath);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Party] PdfRepository printPdf e:") + exceptionText(e));
        throw failure("Failed to print PDF: ", exceptionText(e));
    }
}

// Copies an existing PDF to a place the user picks, or else to the download folder, and returns
// the path written.
QCoro::Task<QString> PdfRepository::downloadPdf(QString filePath)
{
    try {
        if (!QFileInfo::exists(filePath)) {
            loggerDavuveZaz().error(QStringLiteral("[Party] PdfRepository downloadPdf PDF file not found at:") + filePath);
            throw std::runtime_error(("PDF file not found at: " + filePath).toStdString());
        }
        loggerDavuveZaz().info(QStringLiteral("[Party] PdfRepository downloadPdf filePath:") + filePath);
        const QString name = QFileInfo(filePath).fileName();
        QFile source(filePath);
        if (!source.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + filePath).toStdString());
        // The whole file is read before the dialog opens, so the copy no longer depends on the
        // source, even if that is removed or picked as the target during the wait.
        const QByteArray bytes = source.readAll();
        std::optional<QString> chosen;
        // A dialog that fails is only logged. `chosen` stays absent, and the copy goes to the
        // download folder below.
        try {
            const FileTypeGroup group{QStringLiteral("All Files"), {}};
            const QString initial;
            chosen = co_await FileDialogs::instance().saveFile(name, group, initial);
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("[Party] PdfRepository downloadPdf e:") + exceptionText(e));
        }
        if (chosen && !chosen->isEmpty()) {
            QString target = *chosen;
            // The ending is compared in lower case, so "A.PDF" is kept. Another ending is not
            // replaced but added to: "bill.txt" becomes "bill.txt.pdf".
            if (QFileInfo(target).suffix().toLower() != QLatin1String("pdf"))
                target += QStringLiteral(".pdf");
            // A failed write to the chosen place is caught here and not passed on, so control
            // falls through to the download folder and the user still gets a copy.
            try {
                const QFileInfo t(target);
                co_return writeFileIn(t.absolutePath(), t.fileName(), bytes);
            } catch (const std::exception& e) {
                loggerDavuveZaz().error(QStringLiteral("[Party] PdfRepository downloadPdf e:") + exceptionText(e));
            }
        }
        QString folder = Utils::fileDownloadPath().value_or(QString());
        if (folder.isEmpty())
            folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        loggerDavuveZaz().info(QStringLiteral("[Party] PdfRepository downloadPdf originalFileName:") + name);
        const QFileInfo info(name);
        QString candidate = name;
        // An existing file is not overwritten: if "bill.pdf" is there, "bill_1.pdf" is tried, then
        // "bill_2.pdf". Each try starts again from the original name, so the numbers do not pile
        // up as in "bill_1_2.pdf".
        for (int n = 1; QFileInfo::exists(QDir(folder).filePath(candidate)); ++n)
            candidate = FileNames::fitted(info.completeBaseName(), QLatin1Char('_') + QString::number(n)
                                                                       + (info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix()));
        loggerDavuveZaz().info(QStringLiteral("[Party] PdfRepository downloadPdf downloadPath:") + QDir(folder).filePath(candidate));
        const QString written = writeFileIn(folder, candidate, bytes);
        loggerDavuveZaz().info(QStringLiteral("[Party] PdfRepository downloadPdf File copied successfully to: ") + written);
        co_return written;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Party] PdfRepository downloadPdf e:") + exceptionText(e));
        throw failure("Failed to download PDF: ", exceptionText(e));
    }
}
