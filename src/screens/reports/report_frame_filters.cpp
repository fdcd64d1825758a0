#include "screens/reports/report_frame.h"

#include "cubit/reports/report_pick_choices.h"
#include "cubit/reports/report_presets.h"
#include "cubit/reports/report_support.h"
#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "composition/service_locator.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/desktop_search_field.h"
#include "widgets/common/plain_pick_lists.h"

#include <QCheckBox>
#include <QCollator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>

// The report frame's filter row: the period, day, month, mode and type pickers, the party, item
// and terminal pickers with their lazily read choices, the search field, print and download.

namespace {

const QDate kFirstDay(2000, 1, 1);
const QDate kLastDay(2100, 12, 31);

using PartyChoice = ReportPickChoices::Choice;

// Every live party of the session's company (of `type`: 1 customers) by the picker's name rule,
// in the order of their names.
std::vector<PartyChoice> companyParties(std::optional<qint64> type = std::nullopt)
{
    const QString company = reports::requireCompanyId(loc("reportScreensCompanyNotFound"));
    return getIt().get<ReportPickChoices>()->parties(company, type);
}

// Every live item of the session's company by name, in the order of the language on screen.
std::vector<PartyChoice> companyItems()
{
    const QString company = reports::requireCompanyId(loc("reportScreensCompanyNotFound"));
    struct Keyed {
        PartyChoice choice;
        QCollatorSortKey key;
    };
    const QCollator collator;
    std::vector<Keyed> keyed;
    for (PartyChoice& item : getIt().get<ReportPickChoices>()->items(company)) {
        QCollatorSortKey key = collator.sortKey(item.second);
        keyed.push_back({std::move(item), std::move(key)});
    }
    // One sort key per name, not a locale comparison per pair.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key.compare(b.key) < 0; });
    std::vector<PartyChoice> out;
    out.reserve(keyed.size());
    for (Keyed& k : keyed)
        out.push_back(std::move(k.choice));
    return out;
}

// The active point-of-sale terminals of the session's company by name.
std::vector<PartyChoice> companyTerminals()
{
    const QString company = reports::requireCompanyId(loc("reportScreensCompanyNotFound"));
    return getIt().get<ReportPickChoices>()->activeTerminals(company);
}

// Runs `first` once, when the watched field first takes the focus or a press (before the field's
// own handling opens its list).
class FirstUse : public QObject {
public:
    FirstUse(QObject* parent, std::function<void()> first)
        : QObject(parent)
        , m_first(std::move(first))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_first && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)) {
            const std::function<void()> first = std::move(m_first);
            m_first = nullptr;
            first();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_first;
};

} // namespace

void ReportFrame::buildHeader(QHBoxLayout* row, QHBoxLayout* titleRow)
{
    using namespace report_screens;
    if (m_d.filters & periodFilter) {
        QStringList shown;
        for (reports::DatePreset p : reports::allDatePresets())
            shown << reports::datePresetText(p);
        m_preset = new DateFilterDropdown(reports::datePresetText(reports::DatePreset::thisMonth),
                                          [this, shown](const QString& text) {
                                              const qsizetype at = shown.indexOf(text);
                                              if (at >= 0)
                                                  choosePreset(reports::datePresetLabel(reports::allDatePresets()[size_t(at)]));
                                          },
                                          shown, 140, 36, this);
        m_preset->setObjectName(QStringLiteral("reportPreset"));
        row->addWidget(m_preset);
        const auto endField = [this](bool end) {
            CommonDatePickerField::Options o;
            o.label = loc(end ? "reportScreensTo" : "reportScreensFrom");
            o.firstDate = kFirstDay;
            o.lastDate = kLastDay;
            o.onDateSelected = [this, end](const QDateTime& day) { chooseEnd(end, day); };
            auto* field = new CommonDatePickerField(std::move(o), this);
            field->setObjectName(end ? QStringLiteral("reportTo") : QStringLiteral("reportFrom"));
            field->setMinimumWidth(135);
            return field;
        };
        m_from = endField(false);
        m_to = endField(true);
        row->addWidget(m_from);
        row->addWidget(m_to);
    }
    if (m_d.filters & oneDayFilter) {
        CommonDatePickerField::Options day;
        day.label = m_d.dayLabel.isEmpty() ? loc("reportScreensDay") : m_d.dayLabel;
        day.pattern = m_d.dayPattern;
        day.selectedDate = QDateTime::currentDateTime();
        day.firstDate = kFirstDay;
        day.lastDate = kLastDay;
        day.onDateSelected = [this](const QDateTime& picked) { chooseDay(picked); };
        auto* field = new CommonDatePickerField(std::move(day), this);
        field->setObjectName(QStringLiteral("reportDay"));
        row->addWidget(field);
    }
    if (m_d.filters & paymentModeFilter) {
        auto* mode = new PaymentModeDropdown(std::nullopt, [this](std::optional<int> m) { choosePaymentMode(m); },
                                             loc("reportScreensPaymentMode"), 36, true, this);
        mode->setObjectName(QStringLiteral("reportPaymentMode"));
        row->addWidget(mode);
    }
    if (m_d.filters & categoryTypeFilter) {
        AppDropdown::Options o;
        o.label = loc("reportScreensCategoryType");
        o.value = QStringLiteral("All");
        o.items = {{QStringLiteral("All"), loc("reportScreensAll")},
                   {QStringLiteral("Direct"), loc("reportScreensDirect")},
                   {QStringLiteral("Indirect"), loc("reportScreensIndirect")}};
        o.onChanged = [this](const QVariant& v) { chooseCategoryType(v.toString()); };
        auto* type = new AppDropdown(std::move(o), this);
        type->setObjectName(QStringLiteral("reportCategoryType"));
        row->addWidget(type);
    }
    if (m_d.filters & monthRangeFilter) {
        const QDate today = QDate::currentDate();
        const QDate month(today.year(), today.month(), 1);
        m_fromMonth = new MonthYearPickerField(loc("reportScreensFromMonth"), month,
                                               [this](const QDate& m) { chooseMonths(m, m_filter.toMonth); }, this);
        m_fromMonth->setObjectName(QStringLiteral("reportFromMonth"));
        m_toMonth = new MonthYearPickerField(loc("reportScreensToMonth"), month,
                                             [this](const QDate& m) { chooseMonths(m_filter.fromMonth, m); }, this);
        m_toMonth->setObjectName(QStringLiteral("reportToMonth"));
        row->addWidget(m_fromMonth);
        row->addWidget(m_toMonth);
    }
    if (m_d.filters & (partyFilter | itemFilter | customerFilter)) {
        const bool items = (m_d.filters & itemFilter) != 0;
        const bool customers = (m_d.filters & customerFilter) != 0;
        const QString label = loc(items ? "reportScreensItem" : customers ? "reportScreensCustomer" : "reportScreensParty");
        const QString hint = loc(items ? "reportScreensPickItem" : customers ? "reportScreensCustomers" : "reportScreensPickParty");
        const char* noMatch = items ? "reportScreensNoItemMatch" : customers ? "reportScreensNoCustomerMatch" : "reportScreensNoPartyMatch";
        m_partyPicker = addPicker(
            row, &m_parties,
            [items, customers] { return items ? companyItems() : companyParties(customers ? std::optional<qint64>(1) : std::nullopt); },
            label, hint, items ? "reportScreensItemsFailed" : "reportScreensPartiesFailed", noMatch,
            [this](const QString& id, const QString& name) { chooseParty(id, name); });
        m_partyPicker->setObjectName(QStringLiteral("reportParty"));
    }
    if (m_d.filters & terminalFilter) {
        m_terminalPicker = addPicker(row, &m_terminals, [] { return companyTerminals(); }, loc("reportScreensTerminal"),
                                     loc("reportScreensAllTerminals"), "reportScreensTerminalsFailed", "reportScreensNoTerminalMatch",
                                     [this](const QString& id, const QString& name) { chooseTerminal(id, name); });
        m_terminalPicker->setObjectName(QStringLiteral("reportTerminal"));
    }
    if (m_d.filters & hideInactiveFilter) {
        auto* hide = new QCheckBox(loc("reportScreensHideInactive"), this);
        hide->setObjectName(QStringLiteral("reportHideInactive"));
        connect(hide, &QCheckBox::toggled, this, [this](bool on) { chooseHideInactive(on); });
        row->addWidget(hide, 0, Qt::AlignBottom);
    }
    if (m_d.filters & partyTypeFilter) {
        AppDropdown::Options o;
        o.label = loc("reportScreensPartyType");
        o.value = 0;
        o.items = {{0, loc("reportScreensAll")}, {1, loc("reportScreensCustomers")}, {2, loc("reportScreensSuppliers")}};
        o.onChanged = [this](const QVariant& v) {
            const qint64 type = v.toLongLong();
            choosePartyType(type == 0 ? std::nullopt : std::optional<qint64>(type));
        };
        auto* type = new AppDropdown(std::move(o), this);
        type->setObjectName(QStringLiteral("reportPartyType"));
        row->addWidget(type);
    }
    if (m_d.filters & searchFilter) {
        m_searchPause = new QTimer(this);
        m_searchPause->setSingleShot(true);
        m_searchPause->setInterval(350);
        connect(m_searchPause, &QTimer::timeout, this, [this] { reload(); });
        const QString hint = m_d.searchHint.isEmpty() ? loc("reportScreensSearch") : m_d.searchHint;
        m_search = new DesktopSearchField(hint, [this](const QString& text) { typeSearch(text); }, [this] { typeSearch(QString()); });
        m_search->setParent(this);
        m_search->setObjectName(QStringLiteral("reportSearch"));
        // A long hint is read whole.
        m_search->setFixedWidth(m_d.searchHint.isEmpty() ? 240 : 380);
        row->addWidget(m_search, 0, Qt::AlignBottom);
    }
    row->addStretch(1);
    // Print and download stand on the title's line, which leaves the filters' line to the filters.
    auto* print = new QPushButton(loc("reportScreensPrint"), this);
    print->setObjectName(QStringLiteral("reportPrint"));
    connect(print, &QPushButton::clicked, this, [this] { exportAs({false, true, false}); });
    titleRow->addWidget(print, 0, Qt::AlignVCenter);
    auto* download = new CommonDownloadMenu(
        [this](const QString& choice) {
            if (choice == QLatin1String("excel"))
                exportAs({false, false, true});
            else if (choice == QLatin1String("csv"))
                exportAs({true, false, false});
            else
                exportAs({false, false, false});
        },
        36, 36, this);
    download->setObjectName(QStringLiteral("reportDownload"));
    titleRow->addWidget(download, 0, Qt::AlignVCenter);
}

SearchableDropdownCore* ReportFrame::addPicker(QHBoxLayout* row, std::vector<PartyChoice>* choices,
                                               std::function<std::vector<PartyChoice>()> read, const QString& label, const QString& hint,
                                               const char* failureKey, const char* noMatchKey,
                                               std::function<void(const QString&, const QString&)> choose)
{
    using Picker = CustomSearchableDropdownDesktop<PartyChoice>;
    auto* clear = new QToolButton(this);
    clear->setObjectName(QStringLiteral("reportPickClear"));
    clear->setIcon(AppIcons::icon(AppIcons::Icon::close, 16, AppColors::textGrey));
    clear->setAutoRaise(true);
    clear->setToolTip(loc("reportScreensClearPick"));
    clear->hide();
    QPointer<QToolButton> clearButton(clear);
    auto picked = std::make_shared<std::function<void(std::optional<PartyChoice>)>>();
    Picker::Options o;
    o.itemLabel = [](const PartyChoice& p) { return p.second; };
    o.onChanged = [picked](std::optional<PartyChoice> p) {
        if (*picked)
            (*picked)(std::move(p));
    };
    o.config.labelText = label;
    o.config.hintText = hint;
    o.config.onTypedTextDropped = [this, noMatchKey](const QString& typed) {
        if (!typed.trimmed().isEmpty())
            showPickNote(locFormat(noMatchKey, {typed.trimmed()}));
    };
    auto* picker = new Picker(std::move(o), this);
    picker->setFixedWidth(200);
    QPointer<Picker> field(picker);
    // The choices (a company may hold thousands of items) are read when the picker is first
    // used, or first asked for.
    auto fill = [field, choices, read = std::move(read), failureKey] {
        try {
            *choices = read();
        } catch (const std::exception& e) {
            choices->clear();
            if (field)
                field->setErrorText(loc(failureKey));
            loggerDavuveZaz().error(QStringLiteral("[Report] ReportFrame pick list: ") + QString::fromUtf8(e.what()));
        }
        if (field)
            field->setItems(*choices);
    };
    m_choiceLoaders.push_back({choices, fill});
    picker->lineEdit()->installEventFilter(new FirstUse(picker->lineEdit(), [this, choices] { ensureChoices(choices); }));
    *picked = [this, field, clearButton, choose](std::optional<PartyChoice> p) {
        showPickNote({});
        if (field)
            field->setSelectedItem(p);
        if (clearButton)
            clearButton->setVisible(p.has_value());
        choose(p ? p->first : QString(), p ? p->second : QString());
    };
    connect(clear, &QToolButton::clicked, this, [picked] { (*picked)(std::nullopt); });
    row->addWidget(picker);
    row->addWidget(clear, 0, Qt::AlignBottom);
    return picker;
}

void ReportFrame::ensureChoices(const std::vector<PartyChoice>* choices) const
{
    for (ChoiceLoader& l : m_choiceLoaders) {
        if (l.choices != choices || !l.fill)
            continue;
        const std::function<void()> fill = std::move(l.fill);
        l.fill = nullptr;
        fill();
    }
}

const std::vector<std::pair<QString, QString>>& ReportFrame::partyChoices() const
{
    ensureChoices(&m_parties);
    return m_parties;
}

const std::vector<std::pair<QString, QString>>& ReportFrame::terminalChoices() const
{
    ensureChoices(&m_terminals);
    return m_terminals;
}

void ReportFrame::showPickNote(const QString& text)
{
    if (!m_pickNote)
        return;
    m_pickNote->setText(text);
    m_pickNote->setVisible(!text.isEmpty());
}
