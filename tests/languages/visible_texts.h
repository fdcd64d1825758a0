#pragma once

#include "widgets/common/elided_label.h"
#include "widgets/common/new_feature_indicator.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTreeView>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QAbstractSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>

#include <algorithm>
#include <map>

// The texts a user sees in a window: labels, buttons, placeholders, combo entries, tab titles,
// table headers and cells, group titles, chart titles, axes and legends, and the "NEW" tags. Each
// text maps to where it was seen (class and object name), for the failure message.
using SeenTexts = std::map<QString, QString>;

namespace visible_texts {

inline QString plain(const QString& text)
{
    if (Qt::mightBeRichText(text))
        return QTextDocumentFragment::fromHtml(text).toPlainText().trimmed();
    return text.trimmed();
}

inline void add(SeenTexts& out, const QString& text, const QObject* where)
{
    const QString t = plain(text);
    if (t.isEmpty())
        return;
    // A text of several lines is seen line by line (a line may be data, another a label).
    for (const QString& line : t.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString l = line.trimmed();
        if (!l.isEmpty() && !out.count(l))
            out[l] = QString::fromLatin1(where->metaObject()->className()) + QLatin1Char('#') + where->objectName();
    }
}

inline void addChart(SeenTexts& out, QChartView* view)
{
    QChart* chart = view->chart();
    if (!chart)
        return;
    add(out, chart->title(), view);
    for (QAbstractAxis* axis : chart->axes()) {
        if (!axis->isVisible())
            continue;
        if (axis->isTitleVisible())
            add(out, axis->titleText(), view);
        if (auto* bars = qobject_cast<QBarCategoryAxis*>(axis))
            for (const QString& c : bars->categories())
                add(out, c, view);
        if (auto* cats = qobject_cast<QCategoryAxis*>(axis))
            for (const QString& c : cats->categoriesLabels())
                add(out, c, view);
    }
    if (chart->legend() && chart->legend()->isVisible()) {
        for (QAbstractSeries* s : chart->series()) {
            if (auto* bars = qobject_cast<QBarSeries*>(s)) {
                for (QBarSet* set : bars->barSets())
                    add(out, set->label(), view);
            } else if (auto* pie = qobject_cast<QPieSeries*>(s)) {
                for (QPieSlice* slice : pie->slices())
                    add(out, slice->label(), view);
            } else {
                add(out, s->name(), view);
            }
        }
    }
}

inline void addItemView(SeenTexts& out, QAbstractItemView* view)
{
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    auto* table = qobject_cast<QTableView*>(view);
    auto* tree = qobject_cast<QTreeView*>(view);
    QHeaderView* header = table ? table->horizontalHeader() : (tree ? tree->header() : nullptr);
    const int columns = model->columnCount();
    if (header && header->isVisible()) {
        for (int c = 0; c < columns; ++c)
            if (!header->isSectionHidden(c))
                add(out, model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), view);
    }
    const int rows = std::min(model->rowCount(), 40);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < std::max(columns, 1); ++c) {
            if (header && header->isSectionHidden(c))
                continue;
            add(out, model->index(r, c).data(Qt::DisplayRole).toString(), view);
        }
}

// Every text shown inside `root` (widgets hidden from the user are left out).
inline SeenTexts collect(QWidget* root)
{
    SeenTexts out;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!w->isVisible())
            continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            add(out, l->text(), w);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            add(out, b->text(), w);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            add(out, e->placeholderText(), w);
            add(out, e->text(), w);
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            add(out, t->placeholderText(), w);
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            add(out, t->placeholderText(), w);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                add(out, c->itemText(i), w);
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(out, tabs->tabText(i), w);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            add(out, g->title(), w);
        } else if (auto* v = qobject_cast<QChartView*>(w)) {
            addChart(out, v);
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            addItemView(out, v);
        } else if (auto* e = qobject_cast<ElidedLabel*>(w)) {
            add(out, e->text(), w);
        } else if (auto* tag = qobject_cast<NewFeatureTag*>(w)) {
            if (!tag->isVisitedFlag())
                add(out, tag->text(), w);
        }
    }
    return out;
}

// The part of a text that is not a value the test stored (names, numbers), longest values first.
inline QString withoutStoredValues(const QString& text, const QSet<QString>& storedValues)
{
    QString rest = text;
    QStringList values(storedValues.begin(), storedValues.end());
    std::sort(values.begin(), values.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // A stored value cut with an ellipsis to fit its label ("Shree Traders Br…") is still that value.
    if (rest.endsWith(QChar(0x2026))) {
        const QString head = rest.chopped(1);
        bool cut = false;
        for (const QString& v : values) {
            for (qsizetype k = v.size() - 1; k >= 2 && !cut; --k)
                if (head.endsWith(v.left(k))) {
                    rest = head.left(head.size() - k) + QLatin1Char(' ');
                    cut = true;
                }
            if (cut)
                break;
        }
    }
    for (const QString& v : values)
        rest.replace(v, QStringLiteral(" "));
    return rest;
}

// Latin words every language writes in Latin letters: codes and abbreviations in capitals (GSTIN,
// HSN, MRP, PDF, IGST), units of measure (mm, pt, the "x" of 210mm x 297mm, the seconds of a
// countdown "(42s)"), and key names.
inline bool latinInEveryLanguage(const QString& word)
{
    static const QSet<QString> words = {QStringLiteral("mm"),   QStringLiteral("pt"),    QStringLiteral("x"),   QStringLiteral("s"),
                                        QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("Esc"), QStringLiteral("Alt")};
    return word == word.toUpper() || words.contains(word);
}

// Whether a text may read the same in every language: once the values the test stored are taken
// out, no Latin word is left but those of latinInEveryLanguage (so numbers, amounts and dates in
// digits pass as well).
inline bool sameInEveryLanguage(const QString& text, const QSet<QString>& storedValues)
{
    static const QRegularExpression words(QStringLiteral("[A-Za-z]+"));
    const QString rest = withoutStoredValues(text, storedValues);
    for (auto it = words.globalMatch(rest); it.hasNext();)
        if (!latinInEveryLanguage(it.next().captured()))
            return false;
    return true;
}

// An English word left inside a text of another language ("औसत Month इनवॉइस"), or the empty text.
inline QString englishWordIn(const QString& text, const QSet<QString>& storedValues)
{
    static const QRegularExpression words(QStringLiteral("[A-Za-z]+"));
    const QString rest = withoutStoredValues(text, storedValues);
    for (auto it = words.globalMatch(rest); it.hasNext();) {
        const QString word = it.next().captured();
        if (!latinInEveryLanguage(word))
            return word;
    }
    return {};
}

} // namespace visible_texts
