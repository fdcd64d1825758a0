#pragma once

#include "screens/reports/report_declaration.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CommonDatePickerField;
class DateFilterDropdown;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class QHBoxLayout;
class QTabBar;
class QTimer;
class QToolButton;
class SearchableDropdownCore;
class DesktopSearchField;
class EmptyStateMessage;
class MonthYearPickerField;
class ReportTableModel;
class TablePaginationFooter;

// The frame of every report screen: the title, the declared filters, print and download, the
// content states (loading, failure, nothing found, the table), one table over the shown page with
// the totals of the whole filter pinned under it (or the summary as cards), and the pager.
// Opening loads the report once for "This Month" (or today) when the screen is first shown; a
// filter chosen before that is the one read instead. A changed filter loads page one.
class ReportFrame : public QWidget {
    Q_OBJECT
public:
    explicit ReportFrame(report_screens::ReportDeclaration declaration, QWidget* parent = nullptr);
    ~ReportFrame() override;

    const report_screens::FilterValues& filter() const { return m_filter; }
    report_screens::ReportSource* source() const { return m_source.get(); }
    QTableView* table() const { return m_table; }
    // In a phone window the rows and the totals stand as cards in these lists (none on a desktop).
    QListView* phoneRows() const { return m_phoneRows; }
    QListView* phoneTotals() const { return m_phoneTotals; }
    QTableView* totalsTable() const { return m_totals; }
    ReportTableModel* model() const { return m_model; }
    TablePaginationFooter* footer() const { return m_footer; }
    QLabel* rangeError() const { return m_rangeError; }
    QWidget* cards() const { return m_cards; }
    QStackedWidget* content() const { return m_stack; }
    // The text of the message shown in place of the rows (failure, nothing found, nothing chosen).
    QString messageText() const;
    // The preset box.
    DateFilterDropdown* presetBox() const { return m_preset; }
    CommonDatePickerField* fromBox() const { return m_from; }
    CommonDatePickerField* toBox() const { return m_to; }

    // The filter operations the header's fields call.
    void choosePreset(const QString& label);
    void chooseFrom(const QDateTime& day);
    void chooseTo(const QDateTime& day);
    void choosePaymentMode(std::optional<int> mode);
    void chooseCategoryType(const QString& type);
    void chooseDay(const QDateTime& day);
    // The search text; the report is read again once typing pauses.
    void typeSearch(const QString& text);
    void chooseMonths(const QDate& fromMonth, const QDate& toMonth);
    // The party or item the report is for (an empty id: none chosen, nothing is read).
    void chooseParty(const QString& id, const QString& name);
    void choosePartyType(std::optional<qint64> type);
    // The terminal the report is for (an empty id: every terminal).
    void chooseTerminal(const QString& id, const QString& name);
    void chooseHideInactive(bool hide);
    // What the picker offers: every live party (or item) of the company, by the picker's name.
    // Read when the picker is first used or this is first asked.
    const std::vector<std::pair<QString, QString>>& partyChoices() const;
    // The active terminals of the company, by name.
    const std::vector<std::pair<QString, QString>>& terminalChoices() const;
    // The party (customer, item) picker and the terminal picker, where the report has them.
    SearchableDropdownCore* partyPicker() const { return m_partyPicker; }
    SearchableDropdownCore* terminalPicker() const { return m_terminalPicker; }
    // The line under the filters that says a typed name matched nothing.
    QLabel* pickNote() const { return m_pickNote; }
    QTabBar* tabs() const { return m_tabs; }
    QLabel* tabEmptyMessage() const { return m_tabEmpty; }
    DesktopSearchField* searchField() const { return m_search; }
    // The number of loads asked of the report so far.
    int loadsAsked() const { return m_loadsAsked; }
    void goToPage(int page);
    void exportAs(reports::ExportFlags flags);
    // The row shown while a file is written a page at a time: what it says, its bar, its cancel.
    QWidget* exportProgress() const { return m_exportRow; }
    QProgressBar* exportBar() const { return m_exportBar; }
    QPushButton* exportCancel() const { return m_exportCancel; }
    // Whether an export started here is still running.
    bool exporting() const { return m_exportCancelled != nullptr; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The pages of the frame's stack, in the order the constructor adds them.
    enum Page { loadingPage, messagePage, tablePage, blankPage, linePage };

    void buildHeader(QHBoxLayout* row, QHBoxLayout* titleRow);
    void reload();
    void render();
    void syncDates();
    // The preset box names the filter's preset; the From and To boxes show under "Custom" alone.
    void showPreset();
    // The table area's message for a state without rows.
    void showMessage(const report_screens::StateMessage& message);
    void renderCards(const reports::ReportDocument& doc);
    // A picked From (or To, `end`) day; the preset becomes "Custom".
    void chooseEnd(bool end, const QDateTime& day);
    QCoro::Task<void> runExport(reports::ExportFlags flags, reports::ExportScreen screen);
    void showExportProgress(qint64 done, qint64 total);

    report_screens::ReportDeclaration m_d;
    std::unique_ptr<report_screens::ReportSource> m_source;
    report_screens::FilterValues m_filter;
    DateFilterDropdown* m_preset = nullptr;
    CommonDatePickerField* m_from = nullptr;
    CommonDatePickerField* m_to = nullptr;
    QLabel* m_rangeError = nullptr;
    MonthYearPickerField* m_fromMonth = nullptr;
    MonthYearPickerField* m_toMonth = nullptr;
    QWidget* m_cards = nullptr;
    QStackedWidget* m_stack = nullptr;
    EmptyStateMessage* m_message = nullptr;
    // The one-line message (grey or red) of the screens that show no icon.
    QLabel* m_line = nullptr;
    QTableView* m_table = nullptr;
    QTableView* m_totals = nullptr;
    QListView* m_phoneRows = nullptr;
    QListView* m_phoneTotals = nullptr;
    ReportTableModel* m_model = nullptr;
    ReportTableModel* m_totalsModel = nullptr;
    TablePaginationFooter* m_footer = nullptr;
    QTabBar* m_tabs = nullptr;
    // The message of a tab without rows, in place of the grid.
    QLabel* m_tabEmpty = nullptr;
    DesktopSearchField* m_search = nullptr;
    QTimer* m_searchPause = nullptr;
    QWidget* m_exportRow = nullptr;
    QProgressBar* m_exportBar = nullptr;
    QPushButton* m_exportCancel = nullptr;
    // Set by the cancel of the export running; none while no export runs.
    std::shared_ptr<bool> m_exportCancelled;
    int m_loadsAsked = 0;
    bool m_opened = false;
    // A pick list over `choices` with a clear button beside it while something is chosen; a typed
    // name that matches nothing says so in the note line (`noMatchKey`).
    // `read` fills `choices` when the picker is first used (a failure shows `failureKey` under it).
    SearchableDropdownCore* addPicker(QHBoxLayout* row, std::vector<std::pair<QString, QString>>* choices,
                                      std::function<std::vector<std::pair<QString, QString>>()> read, const QString& label,
                                      const QString& hint, const char* failureKey, const char* noMatchKey,
                                      std::function<void(const QString& id, const QString& name)> choose);
    void ensureChoices(const std::vector<std::pair<QString, QString>>* choices) const;
    void showPickNote(const QString& text);

    // Filled on first use (see addPicker); the loader of each list runs once.
    mutable std::vector<std::pair<QString, QString>> m_parties;
    mutable std::vector<std::pair<QString, QString>> m_terminals;
    struct ChoiceLoader {
        std::vector<std::pair<QString, QString>>* choices;
        std::function<void()> fill;
    };
    mutable std::vector<ChoiceLoader> m_choiceLoaders;
    SearchableDropdownCore* m_partyPicker = nullptr;
    SearchableDropdownCore* m_terminalPicker = nullptr;
    QLabel* m_pickNote = nullptr;
};
