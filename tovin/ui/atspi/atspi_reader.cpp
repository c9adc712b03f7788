// A small screen-reader side for the end-to-end tests: it finds the accessibility bus through
// the session bus (starting it, as a reader does), waits for the application of a process to
// appear in the registry, and prints that application's tree, one object a line:
//   depth TAB role TAB name TAB description TAB text
// with line breaks and tabs in the texts shown as \n and \t. It uses only the AT-SPI D-Bus
// interfaces, as any screen reader does.
//
//   tovin_atspi_reader PID [SECONDS]     exit 0: printed; 2: the application never appeared
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

// Where one accessible object lives: the bus connection of its application and the object's path
// there. The path alone is not enough, because two applications may use the same one. The two
// operators below must keep this order, service first and then path, as AT-SPI sends the pair.
struct ObjectRef {
    QString service;
    QDBusObjectPath path;
};

}  // namespace

// Q_DECLARE_METATYPE has to stand at global scope, so the unnamed namespace is closed before it
// and opened again after it.
Q_DECLARE_METATYPE(ObjectRef)

namespace {

// qDBusRegisterMetaType in main needs both directions, so this operator has to exist beside the
// reading one.
QDBusArgument& operator<<(QDBusArgument& out, const ObjectRef& ref) {
    out.beginStructure();
    out << ref.service << ref.path;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, ObjectRef& ref) {
    in.beginStructure();
    in >> ref.service >> ref.path;
    in.endStructure();
    return in;
}

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
// The limits keep a huge or looping tree from holding the reader: print stops at the first two,
// and text asks for no more than the third.
constexpr int kMostObjects = 6000;
constexpr int kDeepest = 30;
constexpr int kLongestText = 4000;

class Reader {
public:
    explicit Reader(QDBusConnection bus) : bus_(std::move(bus)) {}

    // An error reply gives an empty list. So an object that vanished during the walk prints as a
    // leaf, and main's loop simply asks again while the registry does not answer yet.
    QList<ObjectRef> children(const ObjectRef& of) {
        const QDBusMessage reply = call(of, kAccessible, "GetChildren");
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return qdbus_cast<QList<ObjectRef>>(reply.arguments().at(0));
    }

    // Get wraps its value in a D-Bus variant, which is taken off here. A failed call gives an
    // invalid QVariant, which the callers turn into an empty string or 0.
    QVariant property(const ObjectRef& of, const char* interface, const char* name) {
        const QDBusMessage reply =
            call(of, "org.freedesktop.DBus.Properties", "Get", {QString(interface), QString(name)});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return qvariant_cast<QDBusVariant>(reply.arguments().at(0)).variant();
    }

    QString roleName(const ObjectRef& of) {
        const QDBusMessage reply = call(of, kAccessible, "GetRoleName");
        return reply.arguments().isEmpty() ? QString() : reply.arguments().at(0).toString();
    }

    // Objects without the Text interface are told apart first and give an empty string. For the
    // others the end offset is the smaller of their length and the limit: 10000 characters are
    // read as 0 to 4000, 85 as 0 to 85.
    QString text(const ObjectRef& of) {
        const QDBusMessage interfaces = call(of, kAccessible, "GetInterfaces");
        if (interfaces.arguments().isEmpty() ||
            !interfaces.arguments().at(0).toStringList().contains("org.a11y.atspi.Text"))
            return {};
        const int length =
            std::min(property(of, "org.a11y.atspi.Text", "CharacterCount").toInt(), kLongestText);
        const QDBusMessage reply = call(of, "org.a11y.atspi.Text", "GetText", {0, length});
        return reply.arguments().isEmpty() ? QString() : reply.arguments().at(0).toString();
    }

    // The bus itself is asked which process owns the connection; 0 means it gave no answer, for
    // instance because the application has just left.
    uint processOf(const QString& service) {
        const QDBusReply<uint> pid = bus_.interface()->servicePid(service);
        return pid.isValid() ? pid.value() : 0;
    }

    // Prints an object before its children, so depth is enough to rebuild the tree from the lines.
    // The count is passed by reference through the recursion and therefore limits the whole tree,
    // not one branch.
    void print(const ObjectRef& of, int depth, int& printed) {
        if (printed >= kMostObjects || depth > kDeepest)
            return;
        ++printed;
        // The backslash must be replaced first. Done last, it would double the one just written
        // for a line break, and the test's unflat would read a backslash and an n instead of the
        // break.
        const auto flat = [](QString text) {
            return text.replace('\\', "\\\\").replace('\n', "\\n").replace('\t', "\\t");
        };
        std::printf("%d\t%s\t%s\t%s\t%s\n", depth, qPrintable(roleName(of)),
                    qPrintable(flat(property(of, kAccessible, "Name").toString())),
                    qPrintable(flat(property(of, kAccessible, "Description").toString())),
                    qPrintable(flat(text(of))));
        for (const ObjectRef& child : children(of))
            print(child, depth + 1, printed);
    }

private:
    // Blocks for up to 5000 ms; a timeout comes back as an error message, not a reply, so callers
    // check the type or the arguments.
    QDBusMessage call(const ObjectRef& of, const char* interface, const char* method,
                      const QVariantList& arguments = {}) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(of.service, of.path.path(), interface, method);
        message.setArguments(arguments);
        return bus_.call(message, QDBus::Block, 5000);
    }

    QDBusConnection bus_;
};

}  // namespace

// Besides 0 and 2, it exits with 1 when no PID is given and with 3 when the accessibility bus
// cannot be reached.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tovin_atspi_reader PID [SECONDS]\n");
        return 1;
    }
    const uint wanted = QString(argv[1]).toUInt();
    const int seconds = argc > 2 ? QString(argv[2]).toInt() : 20;
    qDBusRegisterMetaType<ObjectRef>();
    qDBusRegisterMetaType<QList<ObjectRef>>();

    // As a reader does: ask the session bus for the accessibility bus, which starts it.
    const QDBusMessage address = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
    if (address.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "no accessibility bus: %s\n", qPrintable(address.errorMessage()));
        return 3;
    }
    QDBusConnection bus =
        QDBusConnection::connectToBus(address.arguments().at(0).toString(), "a11y");
    if (!bus.isConnected()) {
        std::fprintf(stderr, "cannot connect to the accessibility bus\n");
        return 3;
    }
    Reader reader(bus);
    const ObjectRef root{"org.a11y.atspi.Registry",
                         QDBusObjectPath("/org/a11y/atspi/accessible/root")};
    QElapsedTimer clock;
    clock.start();
    // The application may register only some time after the bus has started, hence the repeated
    // asking every 100 ms. The time is checked between rounds only, so slow calls can carry the
    // last round past the limit.
    while (clock.elapsed() < seconds * 1000) {
        for (const ObjectRef& application : reader.children(root))
            if (reader.processOf(application.service) == wanted) {
                int printed = 0;
                reader.print(application, 0, printed);
                return 0;
            }
        QThread::msleep(100);
    }
    std::fprintf(stderr, "no application of process %u appeared\n", wanted);
    return 2;
}
