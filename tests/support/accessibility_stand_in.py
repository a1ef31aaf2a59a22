"""The session's accessibility service for a test, as a python3-dbusmock template: it gives every
program that asks the address of the accessibility bus the test started (parameter "address"),
and says that a screen reader is on, so that the programs serve their windows there."""

import dbus

BUS_NAME = 'org.a11y.Bus'
MAIN_OBJ = '/org/a11y/bus'
MAIN_IFACE = 'org.a11y.Bus'
SYSTEM_BUS = False


def load(mock, parameters):
    mock.AddMethod(MAIN_IFACE, 'GetAddress', '', 's', 'ret = %r' % parameters['address'])
    mock.AddProperties('org.a11y.Status', dbus.Dictionary(
        {'IsEnabled': True, 'ScreenReaderEnabled': True}, signature='sv'))
