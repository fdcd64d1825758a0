#pragma once

#include <QObject>

#include <utility>
#include <variant>

// The signal half of a state holder (moc cannot handle templates).
class CubitBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isClosed() const { return m_closed; }
    // After close() nothing is published any more; screens that went away never hear late states.
    void close() { m_closed = true; }

signals:
    void changed();

protected:
    bool m_closed = false;
};

// A state holder: publishes immutable states (usually a std::variant of small structs) to the
// screens that listen to `changed`. Publishing after close() is ignored; an equal state is not
// published again unless the state holder asks for it. `Base` is CubitBase or a QObject class
// derived from it that carries signals of its own.
template <typename State, typename Base = CubitBase>
class Cubit : public Base {
public:
    explicit Cubit(State initial, QObject* parent = nullptr)
        : Base(parent)
        , m_state(std::move(initial))
    {
    }

    const State& state() const { return m_state; }

protected:
    // Publishes `next`. Returns false when nothing was published (closed, or equal and suppressed).
    bool emitState(State next, bool suppressEqual = false)
    {
        if (this->m_closed)
            return false;
        if constexpr (requires(const State& a, const State& b) { a == b; }) {
            if (suppressEqual && next == m_state)
                return false;
        }
        m_state = std::move(next);
        emit this->changed();
        return true;
    }

    // Changes the held state in place by `change` and publishes it, without the copy of the whole
    // state emitState takes: for a change of one part of a large state. Returns false (and changes
    // nothing) after close(). `change` should not throw: what it changed before a throw stays.
    template <typename F>
    bool emitChanged(F&& change)
    {
        if (this->m_closed)
            return false;
        change(m_state);
        emit this->changed();
        return true;
    }

private:
    State m_state;
};
