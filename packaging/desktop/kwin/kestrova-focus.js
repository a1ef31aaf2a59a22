// Kestrova: tells the program which window is in front, so that its profile can follow the
// application. KWin runs this script once the program loads it through org.kde.KWin /Scripting.
// Plasma 6 names the signal windowActivated, Plasma 5 clientActivated.

const kestrovaService = "org.kestrova.Kestrova1";
const kestrovaPath = "/org/kestrova/Kestrova1/mouse0";
const kestrovaInterface = "org.kestrova.Kestrova1";

function kestrovaReport(window) {
    // No window in front: the desktop itself.
    const appId = window ? String(window.desktopFileName || window.resourceClass || "") : "";
    const title = window ? String(window.caption || "") : "";
    callDBus(kestrovaService, kestrovaPath, kestrovaInterface, "FocusChanged", appId, "", title);
}

if (workspace.windowActivated) {
    workspace.windowActivated.connect(kestrovaReport);
    kestrovaReport(workspace.activeWindow);
} else {
    workspace.clientActivated.connect(kestrovaReport);
    kestrovaReport(workspace.activeClient);
}
