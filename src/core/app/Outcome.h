// What an operation that can fail without an exception hands back: its value, or the reason the
// operator is told. The database engine's refusals stay db::Error and the rules' refusals of typed
// input stay InputRefused; this is for everything else that can go wrong on the way (a file that
// cannot be written, a workbook that cannot be read, an upgrade declined).
#pragma once

#include <QString>
#include <optional>
#include <utility>

// The failed side: `return Failure{"The file could not be written."};`
struct Failure {
    QString reason;
};

template <class T = void> class [[nodiscard]] Outcome {
public:
    Outcome(T value) : m_value(std::move(value)) {}
    Outcome(Failure failure) : m_reason(std::move(failure.reason)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only on success.
    const T& value() const& { return *m_value; }
    T& value() & { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    const T* operator->() const { return &*m_value; }
    T* operator->() { return &*m_value; }
    // Only on failure: what the operator is told.
    const QString& reason() const { return m_reason; }

private:
    std::optional<T> m_value;
    QString m_reason;
};

template <> class [[nodiscard]] Outcome<void> {
public:
    Outcome() = default;
    Outcome(Failure failure) : m_failed(true), m_reason(std::move(failure.reason)) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString& reason() const { return m_reason; }

private:
    bool m_failed = false;
    QString m_reason;
};
