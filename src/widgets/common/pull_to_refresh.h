#pragma once

#include <QObject>

#include <functional>

class CircularProgressIndicator;
class QAbstractScrollArea;
class QWidget;

// Pull-to-refresh for a phone list: a downward drag (finger or mouse) that starts while the list
// is scrolled to its top and is let go past `kThreshold` pixels runs `onRefresh`. While pulled, a
// spinner follows the finger at the top of the list. The release of a pull that refreshed reaches
// nothing under the finger (a pulled card does not open); a shorter drag is an ordinary tap or
// drag. Off while disabled (e.g. while an empty message is shown).
class PullToRefresh : public QObject {
    Q_OBJECT
public:
    static constexpr int kThreshold = 64;

    PullToRefresh(QAbstractScrollArea* area, std::function<void()> onRefresh);
    ~PullToRefresh() override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Whether a pull is under way (the spinner is shown).
    bool isPulling() const { return m_tracking && m_pulled > 0; }
    int refreshCount() const { return m_refreshes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool belongs(QObject* watched) const;
    bool atTop() const;
    void begin(int y);
    void followPull(int y);
    bool end(); // true when the pull refreshed
    void placeSpinner();

    // Raw: this object is the area's child and goes with it (cleared when the area's
    // destruction starts, before its children go).
    QAbstractScrollArea* m_area;
    std::function<void()> m_onRefresh;
    CircularProgressIndicator* m_spinner;
    bool m_enabled = true;
    bool m_tracking = false;
    int m_startY = 0;
    int m_pulled = 0;
    int m_refreshes = 0;
};
