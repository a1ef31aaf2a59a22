// Kestrova: tells the program which window is in front, so that its profile can follow the
// application. The call goes to the program's D-Bus method and is dropped when the program does
// not run (no auto-start, a short timeout, errors ignored). This is the extension as GNOME Shell
// 45 and later load it (an ES module); ../../42/ holds the same for GNOME Shell 42 to 44.

import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

const kestrovaService = 'org.kestrova.Kestrova1';
const kestrovaPath = '/org/kestrova/Kestrova1/mouse0';
const kestrovaInterface = 'org.kestrova.Kestrova1';

function programOf(window) {
    try {
        const pid = window.get_pid();
        if (pid > 0)
            return GLib.path_get_basename(GLib.file_read_link(`/proc/${pid}/exe`));
    } catch (e) {
        // A process of another user, or one that is gone: no program name.
    }
    return '';
}

function report() {
    const window = global.display.focus_window;
    const appId = window ? (window.get_gtk_application_id() || window.get_sandboxed_app_id() || window.get_wm_class() || '') : '';
    const title = window ? (window.get_title() || '') : '';
    Gio.DBus.session.call(kestrovaService, kestrovaPath, kestrovaInterface, 'FocusChanged',
        new GLib.Variant('(sss)', [appId, window ? programOf(window) : '', title]),
        null, Gio.DBusCallFlags.NO_AUTO_START, 1000, null, () => {});
}

export default class KestrovaFocus extends Extension {
    enable() {
        this._handler = global.display.connect('notify::focus-window', report);
        report();
    }

    disable() {
        if (this._handler)
            global.display.disconnect(this._handler);
        this._handler = null;
    }
}
