// Runs the KWin script or the GNOME Shell extension (ARGV[0] "kwin" or "gnome", ARGV[1] the
// file) against stand-ins of what KWin and GNOME Shell give them, makes a window with ARGV[2]
// as its id take the focus, and prints each D-Bus call the helper made as one JSON line:
// {"service", "path", "interface", "method", "signature", "args"}.
const source = new TextDecoder().decode(imports.gi.GLib.file_get_contents(ARGV[1])[1]);
const calls = [];
const window = {
    desktopFileName: ARGV[2], resourceClass: 'ignored-class', caption: 'A title',
    get_gtk_application_id: () => ARGV[2], get_sandboxed_app_id: () => null, get_wm_class: () => 'ignored',
    get_title: () => 'A title', get_pid: () => 0,
};

if (ARGV[0] === 'kwin') {
    const handlers = [];
    const workspace = {windowActivated: {connect: h => handlers.push(h)}, activeWindow: null};
    const callDBus = (service, path, iface, method, ...args) =>
        calls.push({service, path, interface: iface, method, signature: args.map(() => 's').join(''), args});
    new Function('workspace', 'callDBus', source)(workspace, callDBus);
    handlers.forEach(h => h(window));
} else {
    const handlers = [];
    const display = {focus_window: null, connect: (signal, h) => { handlers.push(h); return 1; }, disconnect: () => {}};
    const Variant = function (signature, args) { this.signature = signature; this.args = args; };
    const gi = {
        Gio: {DBus: {session: {call: (service, path, iface, method, params) =>
            calls.push({service, path, interface: iface, method, signature: params.signature.replace(/[()]/g, ''), args: params.args})}},
              DBusCallFlags: {NO_AUTO_START: 1}},
        GLib: {Variant, path_get_basename: p => p.split('/').pop(), file_read_link: () => { throw new Error('none'); }},
    };
    const extension = new Function('imports', 'global', source + '\nreturn init();')({gi}, {display});
    extension.enable();
    display.focus_window = window;
    handlers.forEach(h => h());
    extension.disable();
}
calls.forEach(c => print(JSON.stringify(c)));
