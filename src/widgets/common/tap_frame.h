#pragma once

#include <QFrame>

#include <functional>

class QMouseEvent;

// Whether `e`, a release that `w` gets, is a tap on `w`: the left button released over it. A
// press that slides off the widget before the release is no tap.
bool isTapRelease(const QWidget* w, const QMouseEvent* e);

// A frame that runs `onTap` when the left mouse button is released on it.
class TapFrame : public QFrame {
public:
    TapFrame(std::function<void()> onTap, QWidget* parent);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::function<void()> m_onTap;
};

// A frame that runs `onTap` when the left mouse button is released over it: a press that slides
// off the frame before the release is no tap. The release goes no further than the frame.
class InsideTapFrame : public QFrame {
public:
    InsideTapFrame(std::function<void()> onTap, QWidget* parent);

    bool hasTap() const { return bool(m_onTap); }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::function<void()> m_onTap;
};

// A card showing one record that reports a tap with its record. The release goes on to the
// widget under the card as well.
template <class Record>
class RecordCard : public QFrame {
public:
    using OnTap = std::function<void(const Record&)>;

    const Record& record() const { return m_record; }
    void setOnTap(OnTap onTap) { m_onTap = std::move(onTap); }

protected:
    RecordCard(Record record, QWidget* parent)
        : QFrame(parent)
        , m_record(std::move(record))
    {
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (isTapRelease(this, e) && m_onTap)
            m_onTap(m_record);
        QFrame::mouseReleaseEvent(e);
    }

private:
    Record m_record;
    OnTap m_onTap;
};
