#!/usr/bin/python3
"""Prints what an application on the session bus shows through the accessibility bus: one line
per object, "showing" or "hidden", its role, its name, its text (a field's text, a bar's value,
or else the description), its place on the screen (x, y, width, height), the part of that place
its parents leave in view (the same four; 0 0 0 0 when none: scrolled away, or in a list that is
not open) and the name of its window, tab-separated and in tree order. Tests read a window's texts
from it instead of from its pixels, and click a control in the part of it that is in view.

Usage: accessible_tree.py APPLICATION-NAME   (as the accessibility registry lists it)
"""
import sys

import dbus

ACCESSIBLE = 'org.a11y.atspi.Accessible'
COMPONENT = 'org.a11y.atspi.Component'
STATE_SHOWING = 25  # bit of the first state word
SCREEN = 0  # extents in screen coordinates
NOWHERE = (0, 0, 0, 0)


def text_of(obj, interfaces):
    if 'org.a11y.atspi.Text' in interfaces:
        return str(obj.GetText(0, -1, dbus_interface='org.a11y.atspi.Text'))
    if 'org.a11y.atspi.Value' in interfaces:
        value = obj.Get('org.a11y.atspi.Value', 'CurrentValue', dbus_interface='org.freedesktop.DBus.Properties')
        return str(int(value)) if float(value).is_integer() else str(float(value))
    return str(obj.Get(ACCESSIBLE, 'Description', dbus_interface='org.freedesktop.DBus.Properties'))


def place_of(obj, interfaces):
    if COMPONENT not in interfaces:
        return NOWHERE
    return tuple(int(n) for n in obj.GetExtents(SCREEN, dbus_interface=COMPONENT))


def overlap(a, b):
    left, top = max(a[0], b[0]), max(a[1], b[1])
    right, bottom = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    return (left, top, right - left, bottom - top) if right > left and bottom > top else NOWHERE


def walk(bus, name, path, out, depth=0, view=None, window=''):
    """depth 0 is the application, 1 its windows; view is the part of the screen the parents
    leave in view (None above the windows)."""
    obj = bus.get_object(name, path, introspect=False)
    interfaces = [str(i) for i in obj.GetInterfaces(dbus_interface=ACCESSIBLE)]
    label = obj.Get(ACCESSIBLE, 'Name', dbus_interface='org.freedesktop.DBus.Properties')
    states = obj.GetState(dbus_interface=ACCESSIBLE)
    showing = 'showing' if states[0] & (1 << STATE_SHOWING) else 'hidden'
    text = text_of(obj, interfaces)
    place = place_of(obj, interfaces)
    seen = place if view is None else overlap(place, view)
    row = [showing, str(obj.GetRoleName(dbus_interface=ACCESSIBLE)), str(label), text]
    if depth == 1:
        window = str(label)
    row += [str(n) for n in place + seen] + [window]
    out.append('\t'.join(field.replace('\t', ' ').replace('\n', ' | ') for field in row))
    # An object without a place (the application) leaves its children's view as it was.
    inner = view if place == NOWHERE else seen
    for child_name, child_path in obj.GetChildren(dbus_interface=ACCESSIBLE):
        walk(bus, child_name, child_path, out, depth + 1, inner, window)


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    session = dbus.SessionBus()
    address = session.get_object('org.a11y.Bus', '/org/a11y/bus').GetAddress(dbus_interface='org.a11y.Bus')
    bus = dbus.bus.BusConnection(str(address))
    registry = bus.get_object('org.a11y.atspi.Registry', '/org/a11y/atspi/accessible/root')
    out = []
    for name, path in registry.GetChildren(dbus_interface=ACCESSIBLE):
        app = bus.get_object(name, path, introspect=False)
        if str(app.Get(ACCESSIBLE, 'Name', dbus_interface='org.freedesktop.DBus.Properties')) == sys.argv[1]:
            walk(bus, name, path, out)
    if not out:
        print('no application named ' + sys.argv[1] + ' on the accessibility bus', file=sys.stderr)
        return 1
    print('\n'.join(out))
    return 0


if __name__ == '__main__':
    sys.exit(main())
