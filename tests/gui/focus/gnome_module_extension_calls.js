// Runs the GNOME Shell 45+ extension (an ES module; gjs -m) as GNOME Shell would: with the
// shell's Extension base class from a stand-in resource (ARGV[0]), a stand-in of global.display,
// and the real Gio on the session bus, whose calls therefore reach whoever serves the method
// there. Loads ARGV[1], enables it, gives the focus to a window with ARGV[2] as its id, disables
// it, and waits until the calls are written to the bus.
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import System from 'system';

const [resourceFile, extensionFile, appId] = System.programArgs;
Gio.resources_register(Gio.Resource.load(resourceFile));

const handlers = [];
let connected = 0;
globalThis.global = {
    display: {
        focus_window: null,
        connect: (signal, handler) => {
            if (signal === 'notify::focus-window')
                handlers.push(handler);
            return ++connected;
        },
        disconnect: id => {
            if (id === connected)
                handlers.length = 0;
        },
    },
};
const window = {
    get_gtk_application_id: () => appId, get_sandboxed_app_id: () => null, get_wm_class: () => 'ignored',
    get_title: () => 'A title', get_pid: () => 0,
};

const {default: KestrovaFocus} = await import(`file://${extensionFile}`);
const metadata = JSON.parse(new TextDecoder().decode(
    GLib.file_get_contents(GLib.build_filenamev([GLib.path_get_dirname(extensionFile), 'metadata.json']))[1]));
const extension = new KestrovaFocus({...metadata, path: GLib.path_get_dirname(extensionFile)});
extension.enable();
global.display.focus_window = window;
handlers.forEach(h => h());
extension.disable();
if (handlers.length !== 0)
    throw new Error('disable() left the focus handler connected');
Gio.DBus.session.flush_sync(null);
