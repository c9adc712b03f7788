#pragma once
// Whatever checks a tab's text while the student types: the resident compiler in Tovin, a
// scripted stand-in in window tests. Answers come later, as a signal, so the window never
// waits for them.

#include <QObject>

#include "source_check.h"

namespace tovin {

class SourceChecker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    /// True when a check asked now can be answered (the helper has started).
    virtual bool canCheck() const = 0;
    /// Asks for a check of request; its answer comes as checked() with the id returned here.
    /// A newer request does not cancel an older one: the caller drops answers it no longer
    /// wants by their id.
    virtual quint64 check(const CheckRequest& request) = 0;

signals:
    void checked(quint64 id, const tovin::CheckResult& result);
};

}  // namespace tovin
