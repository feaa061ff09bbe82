// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BridgeGuard.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

// Where Qt's bridge serves the bus (Qt 6.4, src/gui/accessible/linux): a connection of its own,
// named in dbusconnection.cpp, and one object answering for every accessible object's path
// under ObjectsPath (qspiaccessiblebridge.cpp), the application's at RootPath.
const QString BridgeConnection = QStringLiteral("a11y");
const QString ObjectsPath = QStringLiteral("/org/a11y/atspi/accessible");
const QString RootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString AtSpi = QStringLiteral("org.a11y.atspi.");
const QString Text = QStringLiteral("org.a11y.atspi.Text");
const QString Table = QStringLiteral("org.a11y.atspi.Table");
const QString Accessible = QStringLiteral("org.a11y.atspi.Accessible");
// AT-SPI's reference to no object.
const QString NullPath = QStringLiteral("/org/a11y/atspi/null");

// One of the text ranges AT-SPI's GetBoundedRanges answers with, (iisv) on the bus. The bridge
// answers with a list of its own type that it never registered with the bus, so the reply is
// never sent and the caller waits until it gives up.
struct TTextRange {
    int start = 0;
    int end = 0;
    QString text;
    QDBusVariant attributes;
};

QDBusArgument& operator<<(QDBusArgument& out, const TTextRange& range) {
    out.beginStructure();
    out << range.start << range.end << range.text << range.attributes;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TTextRange& range) {
    in.beginStructure();
    in >> range.start >> range.end >> range.text >> range.attributes;
    in.endStructure();
    return in;
}

// What an object says of itself when the bus asks it: its interfaces and, by interface and
// member, how many arguments a call must carry.
struct TDeclared {
    QSet<QString> interfaces;
    QHash<QString, int> arguments;

    static QString Key(const QString& interface, const QString& member) {
        return interface + u' ' + member;
    }
};

TDeclared Parse(const QString& introspection) {
    TDeclared declared;
    // The bridge describes the interfaces one after another, with no node around them.
    QXmlStreamReader xml(QStringLiteral("<node>") + introspection + QStringLiteral("</node>"));
    QString interface;
    QString method;
    QStringList setters;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::EndElement &&
            xml.name() == QLatin1String("method")) {
            method.clear();
        }
        if (!xml.isStartElement()) continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString name = attributes.value(QLatin1String("name")).toString();
        if (xml.name() == QLatin1String("interface")) {
            interface = name;
            declared.interfaces.insert(interface);
        } else if (xml.name() == QLatin1String("method")) {
            method = name;
            declared.arguments.insert(TDeclared::Key(interface, method), 0);
        } else if (xml.name() == QLatin1String("arg") && !method.isEmpty() &&
                   attributes.value(QLatin1String("direction")) == QLatin1String("in")) {
            ++declared.arguments[TDeclared::Key(interface, method)];
        } else if (xml.name() == QLatin1String("property") &&
                   attributes.value(QLatin1String("access")).contains(QLatin1String("write"))) {
            setters << TDeclared::Key(interface, QStringLiteral("Set") + name);
        }
    }
    // The bridge serves a property's setter as the member Set<name>, and reads the value where
    // a Properties.Set call carries it, the third argument, even when it declares the setter as
    // a method of one.
    for (const QString& setter : setters) {
        declared.arguments[setter] = std::max(declared.arguments.value(setter), 3);
    }
    return declared;
}

// Objects of the same interfaces describe themselves alike: a handful of descriptions in all.
const TDeclared& Declared(const QString& introspection) {
    static QHash<QString, TDeclared> known;
    auto found = known.find(introspection);
    if (found == known.end()) found = known.insert(introspection, Parse(introspection));
    return *found;
}

// The accessible object the bridge finds at a path of the bus, as it finds it.
QAccessibleInterface* ObjectAt(const QString& path) {
    if (path == RootPath) return QAccessible::queryAccessibleInterface(qApp);
    if (!path.startsWith(ObjectsPath + u'/')) return nullptr;
    bool number = false;
    const QAccessible::Id id = path.mid(ObjectsPath.size() + 1).toUInt(&number);
    return number ? QAccessible::accessibleInterface(id) : nullptr;
}

bool HasCell(QAccessibleTableInterface* table, int row, int column) {
    QAccessibleInterface* cell = table->cellAt(row, column);
    return cell != nullptr && cell->tableCellInterface() != nullptr;
}

class TBridgeGuard : public QDBusVirtualObject {
public:
    // A child of the bridge, it lives as long as the bridge it stands in front of.
    explicit TBridgeGuard(QDBusVirtualObject* bridge)
        : QDBusVirtualObject(bridge), bridge_(bridge) {}

    QString introspect(const QString& path) const override {
        return bridge_.isNull() ? QString() : bridge_->introspect(path);
    }

    bool handleMessage(const QDBusMessage& call, const QDBusConnection& bus) override {
        if (bridge_.isNull()) return false;
        const QList<QVariant> arguments = call.arguments();
        QString interface = call.interface();
        QString member = call.member();
        if (interface == Properties) {
            // The bridge takes any call here for the member Get<name> or Set<name> of the
            // interface named first, the property's name second, and reads both unchecked.
            if (arguments.size() < 2) return Refuse(call, bus, QDBusError::InvalidArgs);
            interface = arguments.at(0).toString();
            member = call.member() + arguments.at(1).toString();
        }
        if (!interface.startsWith(AtSpi)) return bridge_->handleMessage(call, bus);
        // An object that is gone is the bridge's to answer for.
        QAccessibleInterface* object = ObjectAt(call.path());
        if (object == nullptr || !object->isValid()) return bridge_->handleMessage(call, bus);

        const TDeclared& declared = Declared(bridge_->introspect(call.path()));
        // The bridge serves an interface on any object, and reads a table's or a text's
        // interface through a null pointer where the object has none.
        if (!declared.interfaces.contains(interface)) {
            return Refuse(call, bus, QDBusError::UnknownInterface);
        }
        if (arguments.size() < declared.arguments.value(TDeclared::Key(interface, member))) {
            return Refuse(call, bus, QDBusError::InvalidArgs);
        }

        // Qt's own interfaces of some widgets (a scroll area's, as a chart view has) find a child
        // by its index without looking whether there is one.
        if (interface == Accessible && member == u"GetChildAtIndex") {
            const int index = arguments.at(0).toInt();
            if (index < 0 || index >= object->childCount()) return NoObject(call, bus);
        }
        if (interface == Text && object->textInterface() != nullptr) {
            if (member == u"GetBoundedRanges") {
                return Answer(call, bus, QVariant::fromValue(QList<TTextRange>()));
            }
            if (member == u"GetRangeExtents") return WithinText(call, bus, object, arguments);
        }
        if (interface == Table && object->tableInterface() != nullptr) {
            return TableCall(call, bus, object, arguments, member);
        }
        return bridge_->handleMessage(call, bus);
    }

private:
    template <typename Reply>
    static bool Answer(const QDBusMessage& call, const QDBusConnection& bus, const Reply& reply) {
        bus.send(call.createReply(reply));
        return true;
    }

    static bool Refuse(const QDBusMessage& call, const QDBusConnection& bus,
                       QDBusError::ErrorType error) {
        bus.send(call.createErrorReply(error, call.interface() + u'.' + call.member()));
        return true;
    }

    // The reference to no object, (so) on the bus, as the bridge answers for a missing child.
    static bool NoObject(const QDBusMessage& call, const QDBusConnection& bus) {
        QDBusArgument reference;
        reference.beginStructure();
        reference << bus.baseService() << QDBusObjectPath(NullPath);
        reference.endStructure();
        return Answer(call, bus, QVariant::fromValue(reference));
    }

    // The bridge unites the rectangles of every offset from start to end, however far beyond
    // the text either lies, and never ends when end is the largest integer. Beyond the text each
    // offset is an empty rectangle and adds nothing: the range is cut to the text.
    bool WithinText(const QDBusMessage& call, const QDBusConnection& bus,
                    QAccessibleInterface* object, QList<QVariant> arguments) {
        const int count = object->textInterface()->characterCount();
        const int start = arguments.at(0).toInt();
        const int end = arguments.at(1).toInt();
        arguments[0] = std::max(start, 0);
        // -1 is the end of the text.
        arguments[1] = end == -1 ? end : std::min(end, count);
        QDBusMessage within = call;
        within.setArguments(arguments);
        return bridge_->handleMessage(within, bus);
    }

    // The bridge reads these of the cell at a row and column without looking whether there is
    // a cell there; where there is none, the answer is that of no cell.
    bool TableCall(const QDBusMessage& call, const QDBusConnection& bus,
                   QAccessibleInterface* object, const QList<QVariant>& arguments,
                   const QString& member) {
        QAccessibleTableInterface* table = object->tableInterface();
        if (member == u"GetRowColumnExtentsAtIndex") {
            const int index = arguments.at(0).toInt();
            const int columns = table->columnCount();
            // The bridge finds the cell of an index as of a table without header cells.
            if (columns > 0 && !HasCell(table, index / columns, index % columns)) {
                return Answer(call, bus, QList<QVariant>{false, -1, -1, -1, -1, false});
            }
        } else if (member == u"GetRowExtentAt" || member == u"GetColumnExtentAt" ||
                   member == u"IsSelected") {
            if (!HasCell(table, arguments.at(0).toInt(), arguments.at(1).toInt())) {
                return Answer(call, bus, member == u"IsSelected" ? QVariant(false) : QVariant(0));
            }
        }
        return bridge_->handleMessage(call, bus);
    }

    QPointer<QDBusVirtualObject> bridge_;
};

// Puts the guard in the bridge's place on its connection, once the bridge is there.
void GuardBridge() {
    QDBusConnection bus(BridgeConnection);
    if (!bus.isConnected()) return;
    auto* bridge = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(ObjectsPath));
    if (bridge == nullptr || dynamic_cast<TBridgeGuard*>(bridge) != nullptr) return;
    auto* guard = new TBridgeGuard(bridge);
    bus.unregisterObject(ObjectsPath);
    if (!bus.registerVirtualObject(ObjectsPath, guard, QDBusConnection::SubPath)) {
        bus.registerVirtualObject(ObjectsPath, bridge, QDBusConnection::SubPath);
        delete guard;
    }
}

// The bridge starts serving the bus when it turns accessibility on: right after it tells the
// observers, in the same turn of the event loop.
class TBridgeStart : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (active) QTimer::singleShot(0, qApp, GuardBridge);
    }
};

}  // namespace

void InstallBridgeGuard() {
    // Installing it twice changes nothing.
    static TBridgeStart start;
    static const bool registered = [] {
        qDBusRegisterMetaType<TTextRange>();
        qDBusRegisterMetaType<QList<TTextRange>>();
        return true;
    }();
    (void)registered;
    QAccessible::installActivationObserver(&start);
    // Without a screen reader, and on a platform with no bridge, nothing turns accessibility on:
    // the program never opens a bus connection on the guard's account.
    if (QAccessible::isActive()) GuardBridge();
}
