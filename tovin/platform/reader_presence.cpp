/*
 * Keeps a set of the other programs on the accessibility bus, from which mayListen answers without
 * asking the bus. The set is filled from one listing of the bus and then kept up to date by the
 * bus's own news of names coming and going. Following starts at construction or, failing that,
 * when accessibility is switched on later.
 */
#include "reader_presence.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

#include "reader_bus.h"

namespace tovin {
namespace {

/// The connection Qt's bridge opens to the accessibility bus, by the name Qt gives it: what
/// readers send comes in on it, after the news of the reader joining the bus.
constexpr const char* kBridgeConnection = "a11y";

// The view borrows the bytes, so the array must outlive it; the temporaries in mayRead last until
// its call returns.
std::string_view viewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

bool mayRead(const QString& name, const QString& own, const QString& registry) {
    return mayBeAReader(viewOf(name.toUtf8()), viewOf(own.toUtf8()), viewOf(registry.toUtf8()));
}

}  // namespace

ReaderPresence& ReaderPresence::instance() {
    // Never deleted, because QAccessible holds a pointer to it as an observer.
    static ReaderPresence* presence = new ReaderPresence;
    return *presence;
}

ReaderPresence::ReaderPresence() {
    QAccessible::installActivationObserver(this);
    // Already active means no activation notice is due, so following starts here.
    if (QAccessible::isActive())
        watchBus();
}

void ReaderPresence::accessibilityActiveChanged(bool active) {
    // A failed attempt leaves watching_ false, so the next activation tries again.
    if (active && !watching_ && watchBus())
        emit readerMayHaveCome();
}

bool ReaderPresence::mayListen() const {
    if (!QAccessible::isActive())
        return false;
    return !watching_ || !others_.empty();
}

bool ReaderPresence::watchBus() {
    // This constructor only looks up an existing connection by name; it opens none.
    QDBusConnection bus(QString::fromLatin1(kBridgeConnection));
    if (!bus.isConnected() || bus.interface() == nullptr)
        return false;
    // QtDBus connects a bus's signals by the slot's signature only.
    if (!bus.connect(QStringLiteral("org.freedesktop.DBus"),
                     QStringLiteral("/org/freedesktop/DBus"),
                     QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"),
                     this, SLOT(nameOwnerChanged(QString, QString, QString))))
        return false;
    ownName_ = bus.baseService();
    const QDBusReply<QString> registry =
        bus.interface()->serviceOwner(QString::fromLatin1(kAccessibilityRegistry.data()));
    registryOwner_ = registry.isValid() ? registry.value() : QString();
    // Listed after the signal is connected, so a program joining in between is not missed; the set
    // absorbs one seen twice.
    const QDBusReply<QStringList> names = bus.interface()->registeredServiceNames();
    if (!names.isValid())
        return false;
    for (const QString& name : names.value())
        if (mayRead(name, ownName_, registryOwner_))
            others_.insert(name);
    watching_ = true;
    return true;
}

void ReaderPresence::nameOwnerChanged(const QString& name, const QString& /*oldOwner*/,
                                      const QString& newOwner) {
    if (name == QLatin1String(kAccessibilityRegistry.data(), kAccessibilityRegistry.size())) {
        registryOwner_ = newOwner;
        // The new registry may have been added under its unique name, such as ":1.7", before it
        // took the registry's name.
        others_.erase(newOwner);
        return;
    }
    if (newOwner.isEmpty()) {
        others_.erase(name);
        return;
    }
    // A new connection is announced with its unique name as its own owner; other names belong to
    // connections already announced.
    if (name == newOwner && mayRead(name, ownName_, registryOwner_)) {
        others_.insert(name);
        emit readerMayHaveCome();
    }
}

}  // namespace tovin
