#pragma once
// Whether a screen reader may be listening to Tovin. Tovin joins the accessibility bus whenever
// there is one (see letScreenReadersFindUsAnyTime), reader or not; the words it works out for
// readers at every key (the caret's description) are worth their time only while some other
// program is on that bus, and are brought up to date when one comes.

#include <QAccessible>
#include <QObject>
#include <QString>
#include <set>

namespace tovin {

class ReaderPresence : public QObject, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    /// The one watcher of the process, made on first use (after the application).
    static ReaderPresence& instance();

    /// False while Qt's bridge to readers is off, or while no program but Tovin and the bus's
    /// registry is on the accessibility bus; true otherwise, and whenever Tovin cannot tell.
    bool mayListen() const;

signals:
    /// A program that may be a reader joined the bus: what readers hear is to be brought up to
    /// date now.
    void readerMayHaveCome();

private slots:
    void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    ReaderPresence();
    void accessibilityActiveChanged(bool active) override;
    /// Starts following who joins and leaves the bus Qt's bridge is on; false when there is
    /// none to follow.
    bool watchBus();

    /// True once the bus is followed; before that (or without it) Tovin cannot tell.
    bool watching_ = false;
    /// Tovin's own connection and the registry's, by their unique names.
    QString ownName_;
    QString registryOwner_;
    /// The other connections on the bus, which may be readers.
    std::set<QString> others_;
};

}  // namespace tovin
