// A stand-in for GNOME Shell's own extensions/extension.js, as far as an extension's base class
// goes: the shell constructs the extension with its metadata, then calls enable() and disable().
export class Extension {
    constructor(metadata) {
        this.metadata = metadata;
    }

    get uuid() {
        return this.metadata.uuid;
    }

    get path() {
        return this.metadata.path;
    }
}
