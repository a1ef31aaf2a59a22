#!/usr/bin/env python3
"""Checks that the folders under src/ depend on one another in one direction only.

Every `#include "folder/..."` of src/ and every link between the static libraries defined under
src/ is checked against the layer order below. Prints each include or link that points the wrong
way and exits 1 when there is one.

Usage: scripts/check_layers.py [--count] [SRC_DIR]
  --count  print only the number of wrong includes (and exit 0)
"""

import pathlib
import re
import sys

# The layers, each with the layers it may use. The logic layers form one order:
#   common <- protocol <- connection, macros <- profiles <- page <- service <- shell, cli;
#   sim over protocol; battery (the battery's history, estimate and plot) over common, for shell
#   and cli; backend (which builds the adapters behind the device ports) over page, sim and the
#   adapters, for shell and cli.
LOGIC = {
    "common": set(),
    "protocol": {"common"},
    "connection": {"protocol", "common"},
    "macros": {"protocol", "common"},
    "profiles": {"macros", "protocol", "common"},
    "page": {"profiles", "macros", "connection", "protocol", "common"},
    "sim": {"protocol", "common"},
    "battery": {"common"},
    "service": {"page", "profiles", "macros", "connection", "protocol", "common"},
    "backend": {"page", "profiles", "macros", "connection", "protocol", "common", "sim", "platform", "modules"},
    "shell": {"backend", "service", "battery", "page", "profiles", "macros", "connection", "protocol", "common", "sim",
              "ui", "platform", "modules"},
    "cli": {"backend", "service", "battery", "page", "profiles", "macros", "connection", "protocol", "common", "sim",
            "platform", "modules"},
}
# Adapters: they use common and one another, and of the layers only the port headers below.
ADAPTERS = {"ui", "platform", "modules"}
ADAPTER_USES = {"common"} | ADAPTERS
# The ports: interfaces a layer owns and an adapter (or the virtual mouse) implements.
PORTS = {
    "protocol/hid_api.h",
    "protocol/cable_library.h",
    "connection/device_events.h",
    "connection/gatt_port.h",
    "macros/hook_library.h",
    "macros/keyboard_layout.h",
    "battery/battery_history.h",
    "battery/memory_battery_history.h",
    # Not a port but the values the window library's plot widget draws.
    "battery/battery_plot_data.h",
}
PORT_USERS = ADAPTERS | {"sim"}
# Layers whose library kestrova_<layer> builds without Qt (their windows are a library apart).
QT_FREE = {"common", "protocol", "connection", "macros", "profiles", "page", "sim", "battery", "service"}
# A layer's windows (files named *_window.*) may use the window library.
WINDOW_FILE = re.compile(r"_window\.(h|cpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z0-9_]+)/([^"]+)"', re.M)


def include_allowed(layer, path_in_src, target_layer, target):
    if target_layer == layer:
        return True
    if layer in ADAPTERS:
        return target_layer in ADAPTER_USES or (target in PORTS and layer in PORT_USERS)
    if target in PORTS and layer in PORT_USERS:
        return True
    if target_layer == "ui":
        return "ui" in LOGIC[layer] or bool(WINDOW_FILE.search(path_in_src))
    return target_layer in LOGIC.get(layer, set())


def wrong_includes(src):
    found = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(src).as_posix()
        layer = rel.split("/")[0]
        if layer not in LOGIC and layer not in ADAPTERS:
            found.append(f"{rel}: folder {layer}/ is in no layer")
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for m in INCLUDE.finditer(text):
            target_layer, target = m.group(1), f"{m.group(1)}/{m.group(2)}"
            if not (src / target).exists():
                continue  # system or third-party header with a slash
            if not include_allowed(layer, rel, target_layer, target):
                found.append(f"{rel}: includes {target}")
    return found


TARGET_DEF = re.compile(r"\badd_(?:library|executable)\(\s*([A-Za-z0-9_.-]+)")
TARGET_LINK = re.compile(r"\btarget_link_libraries\(\s*([A-Za-z0-9_.-]+)([^)]*)\)", re.S)


def wrong_links(src):
    owner = {}  # target -> layer of the folder that defines it
    files = sorted(src.rglob("CMakeLists.txt"))
    for f in files:
        rel = f.relative_to(src).parts
        layer = rel[0] if len(rel) > 1 else None
        for m in TARGET_DEF.finditer(f.read_text()):
            owner[m.group(1)] = layer
    found = []
    for f in files:
        for m in TARGET_LINK.finditer(f.read_text()):
            target, deps = m.group(1), m.group(2).split()
            layer = owner.get(target)
            if layer is None:
                continue
            logic_library = target == f"kestrova_{layer}" and layer in QT_FREE
            for dep in deps:
                if logic_library and dep.startswith("Qt6::"):
                    found.append(f"{target} ({layer}) links {dep}: a layer's logic has no Qt")
                dep_layer = owner.get(dep)
                if dep_layer is None or dep_layer == layer:
                    continue
                if layer in ADAPTERS:
                    ok = dep_layer in ADAPTER_USES
                elif dep_layer == "ui":
                    ok = "ui" in LOGIC[layer] or not logic_library
                else:
                    ok = dep_layer in LOGIC.get(layer, set())
                if ok:
                    continue
                found.append(f"{target} ({layer}) links {dep} ({dep_layer})")
    return found


def main(argv):
    count_only = "--count" in argv
    args = [a for a in argv if not a.startswith("--")]
    src = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent / "src")
    includes = wrong_includes(src)
    if count_only:
        print(len(includes))
        return 0
    links = wrong_links(src)
    for line in includes + links:
        print(line)
    print(f"layers: {len(includes)} upward includes, {len(links)} upward links")
    return 1 if includes or links else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
