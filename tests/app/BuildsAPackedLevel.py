#!/usr/bin/python3
# The end-to-end scenario: a level designer's session in the real program, under an X server and
# a session bus of its own (xvfb-run, dbus-run-session). The script drives the editor through its
# automation service "MOX.App", as a plug-in does, and sends real key and mouse events to the
# real windows (xdotool) where the service has no member: it creates a MOTS project, builds three
# rooms from the cube by extrude and cleave, adjoins them, sets their materials with the resource
# picker on a game folder made here, places the player start, a light and a door with its COG,
# calculates the lighting, runs the consistency checks, saves the project and the JKL, packs the
# GOB and runs the game test through a launcher that only records its arguments; the wireframe
# 3D preview follows every edit. Every edit is undone once and done again. Then the JKL passes
# the level and resource checks, reads back into the same level, and the GOB holds exactly the
# level's files. The map as it ends is saved as map.png in the work folder.
#
# Usage: BuildsAPackedLevel.py MOX SCREEN_TOOL WORK_FOLDER

import json
import os
import shutil
import struct
import subprocess
import sys
import threading
import time
import traceback

from gi.repository import Gio, GLib

MOX, SCREEN_TOOL, WORK = sys.argv[1:4]
WORK = os.path.abspath(WORK)
# The editor and the screen tool both show on the X server of the test, whatever the suite sets.
os.environ["QT_QPA_PLATFORM"] = "xcb"
GAME = os.path.join(WORK, "game")
PROJECT = os.path.join(WORK, "project")
CONFIG = os.path.join(WORK, "config")
LAUNCH_LOG = os.path.join(WORK, "launcher.log")
JKL = os.path.join(PROJECT, "jkl", "level.jkl")
GOO = os.path.join(WORK, "level.goo")

# Every wait polls its condition; these are the upper bounds, generous for a loaded CI machine.
TIMEOUT = 60.0
CALL_TIMEOUT_MS = 600000

# The map's colours (Windows colour values: blue, green, red from the high byte down), each its
# own, so that the screen shows which item a pixel belongs to.
COLOURS = {
    "clMapBack": 0x000000,
    "clMapGeo": 0x56E412,  # sector lines: #12E456
    "clMapGeoBack": 0x225A0B,
    "clMapSel": 0x5612E4,  # the current item: #E41256
    "clMapSelBack": 0x220B5A,
    "clGrid": 0x303030,
    "clGridX": 0x0000A0,  # the grid's x axis: #A00000
    "clGridY": 0x00A000,  # the grid's y axis: #00A000
    "clThing": 0x10F0F0,
    "clLight": 0xF0F010,
}
GRID_X_AXIS = "A00000"


def log(text):
    print("[%7.2f] %s" % (time.monotonic() - START, text), flush=True)


START = time.monotonic()


class ScenarioError(Exception):
    pass


def wait_until(condition, what, timeout=TIMEOUT, interval=0.05):
    """Polls condition until it gives a true value, which is returned."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise ScenarioError("Timed out waiting for " + what)
        time.sleep(interval)


def check(condition, text):
    if not condition:
        raise ScenarioError(text)


# ---- the game folder, the project folder and the settings ----

def gob_bytes(files):
    """A GOB 2.0 container holding files, a list of (inner name, bytes)."""
    head = b"GOB " + struct.pack("<III", 20, 12, len(files))
    offset = len(head) + 136 * len(files)
    entries, data = b"", b""
    for name, content in files:
        entries += struct.pack("<II", offset + len(data), len(content))
        entries += name.encode("ascii").ljust(128, b"\0")
        data += content
    return head + entries + data


def gob_names(path):
    """The inner names of a GOB 2.0 container."""
    with open(path, "rb") as f:
        blob = f.read()
    check(blob[:4] == b"GOB ", path + " is not a GOB 2.0 container")
    count = struct.unpack_from("<I", blob, 12)[0]
    names = []
    for i in range(count):
        raw = blob[16 + 136 * i + 8:16 + 136 * (i + 1)]
        names.append(raw.split(b"\0", 1)[0].decode("ascii"))
    return names


def mat_bytes(width=64, height=64):
    """A texture material of one picture, one mipmap."""
    header = b"MAT " + struct.pack("<iiii", 0x32, 2, 1, 1) + bytes(76 - 20)
    record = struct.pack("<ii", 8, 0) + bytes(32)
    texture = struct.pack("<iiiiii", width, height, 0, 0, 0, 1)
    return header + record + texture + bytes(width * height)


def cmp_bytes():
    """A colormap: its header, a grey palette and the light levels."""
    header = b"CMP " + struct.pack("<ii", 0x1E, 0) + bytes(52)
    palette = b"".join(bytes((i, i, i)) for i in range(256))
    return header + palette + bytes(64 * 256)


DOOR_COG = b"""# A door that opens when the player touches it.
symbols
thing       door0                            linkid=0 mask=0x405
float       moveSpeed=4.0                    local
message     activated
end

code
activated:
   MoveToFrame(door0, 1, moveSpeed);
   return;
end
"""

# A box 0.4 wide, 0.05 deep and 0.6 high standing on its origin.
DOOR_3DO = b"""# MODEL door.3do
SECTION: HEADER
3DO 2.1
SECTION: MODELRESOURCE
MATERIALS 1
0: door.mat
SECTION: GEOMETRYDEF
RADIUS 0.4
INSERT OFFSET 0 0 0
GEOSETS 1
GEOSET 0
MESHES 1
MESH 0
NAME door
RADIUS 0.4
GEOMETRYMODE 4
LIGHTINGMODE 3
TEXTUREMODE 1
VERTICES 8
0: -0.2 -0.025 0 0
1: 0.2 -0.025 0 0
2: 0.2 0.025 0 0
3: -0.2 0.025 0 0
4: -0.2 -0.025 0.6 0
5: 0.2 -0.025 0.6 0
6: 0.2 0.025 0.6 0
7: -0.2 0.025 0.6 0
TEXTURE VERTICES 1
0: 0 0
VERTEX NORMALS
0: 0 0 -1
1: 0 0 -1
2: 0 0 -1
3: 0 0 -1
4: 0 0 1
5: 0 0 1
6: 0 0 1
7: 0 0 1
FACES 6
0: 0 0x0 4 3 1 0 4 0, 0 3, 0 2, 0 1, 0
1: 0 0x0 4 3 1 0 4 4, 0 5, 0 6, 0 7, 0
2: 0 0x0 4 3 1 0 4 0, 0 1, 0 5, 0 4, 0
3: 0 0x0 4 3 1 0 4 1, 0 2, 0 6, 0 5, 0
4: 0 0x0 4 3 1 0 4 2, 0 3, 0 7, 0 6, 0
5: 0 0x0 4 3 1 0 4 3, 0 0, 0 4, 0 7, 0
FACE NORMALS
0: 0 0 -1
1: 0 0 1
2: 0 -1 0
3: 1 0 0
4: 0 1 0
5: -1 0 0
SECTION: HIERARCHYDEF
HIERARCHY NODES 1
0: 0x0 0 0 -1 -1 -1 -1 0 0 0 0 0 0 0 0 0 0 0 0 door
"""

# The project's own templates: the editor's starting ones and a door.
TEMPLATES = b"""# The starting templates and a door.
# DESC: Root of the starting templates
# BBOX: -0.050000 -0.050000 -0.050000 0.050000 0.050000 0.050000
_base             none              type=ghost
# DESC: A marker with no body
# BBOX: -0.050000 -0.050000 -0.050000 0.050000 0.050000 0.050000
ghost             _base
# DESC: Where the player starts
# BBOX: -0.060000 -0.060000 -0.120000 0.060000 0.060000 0.120000
walkplayer        _base             type=player collide=1 move=physics size=0.065000
# DESC: A sliding door
# BBOX: -0.200000 -0.025000 0.000000 0.200000 0.025000 0.600000
door              _base             type=cog collide=1 move=path model3d=door.3do
"""

MATERIALS = ["m01wall.mat", "m01floor.mat", "m01ceil.mat", "m01trim.mat"]


def make_fixtures():
    if os.path.exists(WORK):
        shutil.rmtree(WORK)
    for folder in (GAME + "/Resource", PROJECT, CONFIG, WORK + "/home", WORK + "/data",
                   WORK + "/runtime"):
        os.makedirs(folder)
    os.chmod(WORK + "/runtime", 0o700)
    main = [("mat\\" + name, mat_bytes()) for name in MATERIALS]
    main += [("3do\\mat\\door.mat", mat_bytes(32, 32)), ("misc\\cmp\\m01.cmp", cmp_bytes()),
             ("3do\\door.3do", DOOR_3DO)]
    sounds = [("sound\\click.wav", b"RIFF\x04\x00\x00\x00WAVE")]
    other = [("misc\\readme.txt", b"synthetic\r\n")]
    containers = {
        # Mysteries of the Sith.
        "Jkmres.goo": main, "JKMsndLO.goo": sounds, "Jkm.goo": other, "Jkm_mp.goo": other,
        "Jkm_kfy.goo": other, "JKM_SABER.GOO": other,
        # Jedi Knight, whose folder the editor looks at when it starts.
        "Res2.gob": main, "Res1hi.gob": sounds, "Jk1.gob": other, "Jk1mp.gob": other,
        "Jk1ctf.gob": other,
    }
    for name, files in containers.items():
        with open(os.path.join(GAME, "Resource", name), "wb") as f:
            f.write(gob_bytes(files))
    # The level's own COG is in the project, so the packed container holds it.
    os.makedirs(os.path.join(PROJECT, "cog"))
    with open(os.path.join(PROJECT, "cog", "00_door.cog"), "wb") as f:
        f.write(DOOR_COG.replace(b"\n", b"\r\n"))
    with open(os.path.join(PROJECT, "mots.tpl"), "wb") as f:
        f.write(TEMPLATES.replace(b"\n", b"\r\n"))
    # The launcher only records what it was started with, and where.
    launcher = os.path.join(WORK, "record-launch.sh")
    with open(launcher, "w") as f:
        f.write("#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%%s\\n' \"$a\"; done; } > '%s'\n"
                % LAUNCH_LOG)
    os.chmod(launcher, 0o755)
    lines = ["JKDir=string:%s/" % GAME, "MOTSDir=string:%s/" % GAME,
             "Launcher=string:%s" % launcher]
    lines += ["%s=integer:%d" % (k, v) for k, v in COLOURS.items()]
    with open(os.path.join(CONFIG, "Mox.conf"), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


# ---- X: windows, keys, the mouse and the screen ----

def xdotool(*args, check_result=True):
    done = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True,
                          timeout=TIMEOUT)
    if check_result and done.returncode != 0:
        raise ScenarioError("xdotool %s: %s" % (" ".join(map(str, args)), done.stderr.strip()))
    return done.stdout


def find_windows(title):
    """The visible windows whose title is exactly title."""
    out = xdotool("search", "--onlyvisible", "--name", "^%s$" % title, check_result=False)
    return [int(w) for w in out.split()]


def wait_window(title, timeout=TIMEOUT):
    return wait_until(lambda: (find_windows(title) or [None])[0], "the window " + title, timeout)


def wait_window_gone(title, timeout=TIMEOUT):
    wait_until(lambda: not find_windows(title), "the window %s to close" % title, timeout)


def geometry(window):
    out = xdotool("getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def focus(window):
    xdotool("windowfocus", "--sync", window)
    wait_until(lambda: xdotool("getwindowfocus").strip() == str(window),
               "the focus on window %d" % window)


def keys(window, *names):
    """Real key presses into a window, after giving it the focus."""
    focus(window)
    xdotool("key", "--delay", 30, *names)


def move_pointer(x, y):
    """Moves the pointer and waits until it is there; --sync alone would wait for a motion that
    never comes when the pointer already is at the spot."""
    out = xdotool("getmouselocation", "--shell")
    where = dict(line.split("=", 1) for line in out.split() if "=" in line)
    if (int(where["X"]), int(where["Y"])) != (x, y):
        xdotool("mousemove", "--sync", x, y)


def type_text(window, text):
    focus(window)
    xdotool("type", "--delay", 20, text)


def screen(window="root", crop=None, colours=(), save=None, dark=80):
    args = [SCREEN_TOOL, str(window), "--dark", str(dark)]
    if crop:
        args += ["--crop"] + [str(c) for c in crop]
    for c in colours:
        args += ["--color", c]
    if save:
        args += ["--save", save]
    done = subprocess.run(args, capture_output=True, text=True, timeout=TIMEOUT)
    if done.returncode != 0:
        raise ScenarioError("screen tool: " + done.stderr.strip())
    return json.loads(done.stdout)


# ---- the automation service ----

class Bus:
    def __init__(self):
        self.conn = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def has_service(self):
        reply = self.conn.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus", "NameHasOwner",
                                    GLib.Variant("(s)", ("MOX.App",)), None,
                                    Gio.DBusCallFlags.NONE, 10000, None)
        return reply.unpack()[0]

    def call(self, path, interface, member, signature="", *args):
        params = GLib.Variant("(" + signature + ")", args) if signature else None
        reply = self.conn.call_sync("MOX.App", path, interface, member, params, None,
                                    Gio.DBusCallFlags.NONE, CALL_TIMEOUT_MS, None)
        return reply.unpack()

    def get(self, path, interface, name):
        return self.call(path, "org.freedesktop.DBus.Properties", "Get", "ss", interface,
                         name)[0]

    def set(self, path, interface, name, value):
        # The property's D-Bus type from the Python value's.
        kind = {bool: "b", int: "i", float: "d", str: "s"}[type(value)]
        self.call(path, "org.freedesktop.DBus.Properties", "Set", "ssv", interface, name,
                  GLib.Variant(kind, value))


class Pending:
    """A call that waits for a dialog: it runs on a thread while the dialog is worked."""

    def __init__(self, function, *args):
        self.result = None
        self.error = None
        self.thread = threading.Thread(target=self._run, args=(function,) + args, daemon=True)
        self.thread.start()

    def _run(self, function, *args):
        try:
            self.result = function(*args)
        except Exception as e:  # handed to the scenario by join
            self.error = e

    def join(self, what):
        self.thread.join(TIMEOUT)
        if self.thread.is_alive():
            raise ScenarioError("Timed out waiting for the call of " + what)
        if self.error:
            raise self.error
        return self.result


class Editor:
    """The application object of the running editor, with the members the scenario uses."""

    def __init__(self, bus):
        self.bus = bus
        self.app = bus.call("/", "MOX.Server", "CreateApp")[0]

    def __getattr__(self, member):
        return lambda signature="", *args: self.bus.call(self.app, "MOX.App", member, signature,
                                                        *args)

    def prop(self, name):
        return self.bus.get(self.app, "MOX.App", name)

    def set_prop(self, name, value):
        self.bus.set(self.app, "MOX.App", name, value)

    def level(self):
        return self.prop("Level")

    def lprop(self, name):
        return self.bus.get(self.level(), "MOX.Level", name)

    def lcall(self, member, signature="", *args):
        return self.bus.call(self.level(), "MOX.Level", member, signature, *args)

    def item(self, getter, signature, *args):
        return Item(self.bus, self.lcall(getter, signature, *args)[0])


class Item:
    INTERFACES = {"Sector": "MOX.Sector", "Surface": "MOX.Surface", "Thing": "MOX.Thing",
                  "Light": "MOX.Light", "COG": "MOX.COG"}

    def __init__(self, bus, path):
        self.bus = bus
        self.path = path
        kind = path.split("/")[1]
        self.interface = self.INTERFACES[kind]

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.call("Release")

    def call(self, member, signature="", *args):
        return self.bus.call(self.path, self.interface, member, signature, *args)

    def get(self, name):
        return self.bus.get(self.path, self.interface, name)

    def set(self, name, value):
        self.bus.set(self.path, self.interface, name, value)


# ---- the level as the service shows it ----

def r4(v):
    return round(v, 4) + 0.0


def r3(v):
    return round(v, 3) + 0.0


def snapshot(ed, lights=True):
    """Everything of the level the scenario changes, read through the service."""
    level = {"mastercmp": ed.lprop("MasterCMP").lower(), "sectors": [], "things": [],
             "lights": [], "cogs": []}
    for sc in range(ed.lprop("NSectors")):
        with ed.item("GetSector", "i", sc) as s:
            sector = {k: s.get(k) for k in ("Flags", "Sound", "Layer")}
            # Resource names are compared without regard to case (the JKL reader upper-cases).
            sector["colormap"] = s.get("ColorMap").lower()
            sector["light"] = (r3(s.get("Ambient")), r3(s.get("ExtraLight")))
            # A sector's vertices as a set and each surface's corners as points: the order of
            # a sector's vertex list is no part of the level (the JKL shares them between
            # sectors and numbers them anew).
            points = [tuple(r4(c) for c in s.call("GetVertex", "i", v))
                      for v in range(s.get("NVertices"))]
            sector["vertices"] = sorted(points)
            sector["surfaces"] = []
            for sf in range(s.get("NSurfaces")):
                with ed.item("GetSurface", "ii", sc, sf) as f:
                    n = f.get("Nvertices")
                    sector["surfaces"].append({
                        "corners": [points[f.call("GetVertex", "i", i)[0]] for i in range(n)],
                        "uv": [tuple(r3(c) for c in f.call("GetVertexUV", "i", i))
                               for i in range(n)],
                        "light": [r3(f.call("GetVertexLight", "i", i)[0]) for i in range(n)],
                        "adjoin": f.call("GetAdjoin"),
                        "flags": f.call("GetFlags"),
                        "modes": f.call("GetGeoLightTex"),
                        "material": f.get("Material").lower(),
                        "extralight": r3(f.get("ExtraLight")),
                    })
            level["sectors"].append(sector)
    for th in range(ed.lprop("NThings")):
        with ed.item("GetThing", "i", th) as t:
            level["things"].append({
                "template": t.get("Template").lower(),
                "xyz": tuple(r4(c) for c in t.call("GetXYZ")),
                "pyr": tuple(r4(c) for c in t.call("GetOrient")),
                "sector": t.get("Sector"),
                "values": [tuple(x.lower() for x in t.call("GetValue", "i", i))
                           for i in range(t.get("NValues"))],
            })
    if lights:
        for lt in range(ed.lprop("NLights")):
            with ed.item("GetLight", "i", lt) as l:
                level["lights"].append({
                    "xyz": tuple(r4(c) for c in l.call("GetXYZ")),
                    "intensity": tuple(r3(c) for c in l.call("GetIntensity")),
                    "range": r3(l.get("Range")), "rgb": tuple(r3(c) for c in l.call("GetRGB")),
                })
    n = 0
    while True:
        try:
            cog = ed.item("GetCOG", "i", n)
        except GLib.Error:
            break
        with cog as g:
            level["cogs"].append({
                "file": g.get("FileName").lower(),
                "values": [(g.call("GetValueName", "i", i)[0].lower(),
                            g.call("GetValue", "i", i)[0].lower())
                           for i in range(g.get("NValues"))],
            })
        n += 1
    return level


def differences(a, b, path="level"):
    """The places where two snapshots differ, at most a few."""
    if type(a) != type(b):
        return ["%s: %r != %r" % (path, a, b)]
    if isinstance(a, dict):
        out = []
        for k in sorted(set(a) | set(b)):
            out += differences(a.get(k), b.get(k), "%s.%s" % (path, k))
        return out[:8]
    if isinstance(a, (list, tuple)):
        if len(a) != len(b):
            return ["%s: %d items != %d items" % (path, len(a), len(b))]
        out = []
        for i, (x, y) in enumerate(zip(a, b)):
            out += differences(x, y, "%s[%d]" % (path, i))
        return out[:8]
    return [] if a == b else ["%s: %r != %r" % (path, a, b)]


def wait_level(ed, expected, what, timeout=TIMEOUT):
    """Polls the level until it is the expected one; a timeout names the differences."""
    end = time.monotonic() + timeout
    while True:
        now = snapshot(ed)
        if now == expected:
            return now
        if time.monotonic() > end:
            raise ScenarioError("Timed out waiting for %s: %s"
                                % (what, "; ".join(differences(expected, now))))
        time.sleep(0.05)


# ---- the running editor ----

# Windows virtual-key codes of the keys the scenario sends through SendKey.
VK_ADD = 0x6B


class Session:
    def __init__(self):
        env = dict(os.environ)
        env.update({"HOME": WORK + "/home", "XDG_DATA_HOME": WORK + "/data",
                    "XDG_CONFIG_HOME": CONFIG, "MOX_CONFIG_DIR": CONFIG,
                    "XDG_RUNTIME_DIR": WORK + "/runtime", "QT_QPA_PLATFORM": "xcb"})
        self.log = open(os.path.join(WORK, "mox.log"), "w")
        self.process = subprocess.Popen([MOX], cwd=WORK, env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.bus = Bus()
        wait_until(lambda: self.exited() or self.bus.has_service(), "the automation service")
        check(not self.exited(), "The editor ended at start-up")
        self.ed = Editor(self.bus)
        self.main = wait_until(self.main_window, "the main window")
        self.map = None  # the map's projection, once calibrated

    def exited(self):
        return self.process.poll() is not None

    def main_window(self):
        for title in ("Mox - Untitled.mox",):
            found = find_windows(title)
            if found:
                return found[0]
        return None

    def stop(self):
        if not self.exited():
            # File > Exit asks about a changed project; a scenario that failed does not save.
            exit_call = Pending(self.ed.ExecuteMenu, "s", "File\\Exit")
            try:
                wait_until(lambda: self.exited() or find_windows("MOX"), "the editor to end")
                for question in find_windows("MOX"):
                    keys(question, "n")
                self.process.wait(TIMEOUT)
            except (ScenarioError, subprocess.TimeoutExpired) as e:
                log("the editor did not end by File > Exit (%s); it is killed" % e)
                self.process.kill()
                self.process.wait()
            del exit_call
        self.log.close()
        return self.process.returncode


# ---- the map on the screen ----

class MapView:
    """Where a point of the grid plane shows on the screen in the top view: calibrated from the
    grid's x and y axes, which run from the grid origin half the grid's size long."""

    def __init__(self, session):
        ed = session.ed
        x, y, w, h = geometry(session.main)
        half = float(ed.GetMOXSetting("s", "DefGridSize")[0]) / 2
        grid = ed.GetGridXYZ()

        def axes():
            shot = screen(crop=(x + 1, y + 1, w - 2, h - 2), colours=(GRID_X_AXIS, "00A000"))
            xa, ya = shot["colors"][GRID_X_AXIS], shot["colors"]["00A000"]
            return (xa, ya) if xa["count"] > 10 and ya["count"] > 10 else None

        xa, ya = wait_until(axes, "the grid axes on the map")
        self.ox, self.oy = ya["box"][0], xa["box"][1]
        self.scale = (xa["box"][2] - self.ox) / half
        self.gx, self.gy = grid[0], grid[1]
        self.window = (x, y, w, h)
        log("map: origin %d,%d, %.1f pixels per unit" % (self.ox, self.oy, self.scale))

    def pixel(self, wx, wy):
        return (int(round(self.ox + (wx - self.gx) * self.scale)),
                int(round(self.oy - (wy - self.gy) * self.scale)))


def mouse_to(wx, wy, m):
    move_pointer(*m.pixel(wx, wy))


def drag(m, start, end, steps=8, modifier=None):
    """A real left-button drag on the map from one grid point to another."""
    mouse_to(start[0], start[1], m)
    if modifier:
        xdotool("keydown", modifier)
    xdotool("mousedown", 1)
    for i in range(1, steps + 1):
        t = i / steps
        mouse_to(start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t, m)
    xdotool("mouseup", 1)
    if modifier:
        xdotool("keyup", modifier)


# ---- the scenario ----

class Scenario:
    def __init__(self, session):
        self.s = session
        self.ed = session.ed
        self.steps = []

    def preview_picture(self, save=None):
        if not getattr(self, "preview", None):
            return None
        return screen(self.preview, save=save)["hash"]

    def open_preview(self):
        log("step: the 3D preview")
        keys(self.s.main, "F12")
        self.preview = wait_window("3D Preview")
        # Beside the map, where no other window covers it.
        xdotool("windowmove", "--sync", self.preview, 1560, 560)
        wait_until(lambda: self.ed.prop("IsPreviewActive"), "the 3D preview's back-end")
        self.ed.SetPreviewCamXYZ("ddd", 2.0, -5.5, 2.2)
        self.ed.SetPreviewCamPY("dd", -15.0, 0.0)
        self.preview_picture(os.path.join(WORK, "preview-start.png"))

    def edit_step(self, name, do, verify, geometry_changes=False, cogs_undone=True):
        """An edit done, checked, undone once with the real Ctrl+Z, and done again."""
        log("step: " + name)
        ed = self.ed
        before = snapshot(ed)
        picture = self.preview_picture()
        do()
        after = wait_until(lambda: (lambda now: now if now != before else None)(snapshot(ed)),
                           "a change of the level by " + name)
        verify(before, after)
        if geometry_changes and picture:
            wait_until(lambda: self.preview_picture() != picture,
                       "the 3D preview to follow " + name)
            self.preview_picture(os.path.join(WORK, "preview-%s.png" % name.replace(" ", "-")))
        keys(self.s.main, "ctrl+z")
        if cogs_undone:
            wait_level(ed, before, "the undo of " + name)
        else:
            # The undo buffer holds no COGs: what the step placed stays, its values naming the
            # things the undo took away set to none, and the plug-in takes it away itself
            # before doing the step again.
            gone = {str(i) for i in range(len(before["things"]), len(after["things"]))}
            cogs = [dict(c, values=[(n, "-1" if v in gone else v) for n, v in c["values"]])
                    for c in after["cogs"]]
            wait_level(ed, dict(before, cogs=cogs), "the undo of " + name)
            ed.lcall("DeleteCOG", "i", len(after["cogs"]) - 1)
        if picture:
            wait_until(lambda: self.preview_picture() == picture,
                       "the 3D preview to follow the undo of " + name)
        do()
        again = wait_until(lambda: (lambda now: now if now != before else None)(snapshot(ed)),
                           "a change of the level by %s, done again" % name)
        check(again == after, "%s done again gives another level: %s"
              % (name, differences(after, again)))
        self.steps.append(name)
        return after

    # ---- the steps ----

    def new_project(self):
        log("step: new MOTS project")
        ed = self.ed
        ed.NewLevel("b", False)
        check(ed.prop("IsMots"), "New MOTS Project left the editor in Jedi Knight mode")
        check(ed.lprop("NSectors") == 1, "A new project has %d sectors" % ed.lprop("NSectors"))
        # The top view, zoomed in on where the rooms will be.
        self.ed.set_prop("MapMode", 0)
        ed.SendKey("ii", 0, ord("1"))
        ed.SetCamXYZ("ddd", -2.0, 0.0, 0.0)
        for _ in range(5):
            ed.SendKey("ii", 0, VK_ADD)
        self.map = MapView(self.s)

    def click_east_wall(self, wall):
        """Surface mode (F), then a click on the cube's east wall in the 3D preview, seen from the
        cube's middle (in the top view a click there picks the floor or the ceiling)."""
        ed = self.ed
        keys(self.s.main, "f")
        wait_until(lambda: ed.prop("MapMode") == 1, "surface mode")
        map_camera = ed.GetCamXYZ()
        camera = ed.GetPreviewCamXYZ() + ed.GetPreviewCamPY()
        # Eastward (yaw -90) from the middle: the wall fills the middle of the picture, which is
        # the lower 240 pixels of the window, below its menu bar.
        ed.SetPreviewCamXYZ("ddd", 0.0, 0.0, 0.5)
        ed.SetPreviewCamPY("dd", 0.0, -90.0)
        x, y, w, h = geometry(self.preview)
        move_pointer(x + w // 2, y + h - 120)
        xdotool("click", 1)
        wait_until(lambda: ed.GetCurSF() == (0, wall), "the click to pick the east wall")
        # The pick centred the map on the wall: the map and the preview go back to their views.
        ed.SetCamXYZ("ddd", *map_camera)
        ed.SetPreviewCamXYZ("ddd", *camera[:3])
        ed.SetPreviewCamPY("dd", *camera[3:])

    def extrude(self):
        ed = self.ed
        # The cube's wall at x = 1, clicked, then extruded 4 units along +x through the depth
        # dialog.
        wall = self.surface_facing(0, (-1.0, 0.0, 0.0))
        self.click_east_wall(wall)

        def do():
            keys(self.s.main, "shift+x")
            dialog = wait_window("Extrude")
            keys(dialog, "ctrl+a")
            type_text(dialog, "4")
            keys(dialog, "Return")
            wait_window_gone("Extrude")

        def verify(before, after):
            check(len(after["sectors"]) == 2, "Extrude made %d sectors" % len(after["sectors"]))
            xs = [v[0] for v in after["sectors"][1]["vertices"]]
            check(min(xs) == 1.0 and max(xs) == 5.0, "The extruded room spans x %r" % xs)
            check(after["sectors"][0]["surfaces"][wall]["adjoin"][0] == 1,
                  "The extruded room is not adjoined to the cube")

        self.edit_step("Extrude", do, verify, geometry_changes=True)

    def cleave(self):
        ed = self.ed
        ed.set_prop("MapMode", 0)
        ed.set_prop("CurSC", 1)

        def do():
            # A cleave line across the extruded room at x = 3, drawn with the mouse.
            keys(self.s.main, "c")
            drag(self.map, (3.0, 1.6), (3.0, -1.6))

        def verify(before, after):
            rooms = sorted((min(v[0] for v in s["vertices"]), max(v[0] for v in s["vertices"]))
                           for s in after["sectors"])
            check(rooms == [(-1.0, 1.0), (1.0, 3.0), (3.0, 5.0)],
                  "The cleave gave the rooms %r" % rooms)

        # The textured preview shows the two halves in the pixels the room filled: its picture
        # need not change.
        self.edit_step("Cleave", do, verify)

    def save_dialog(self, command, path, title):
        """Runs a menu command that asks for a file in the save dialog, and types the path."""
        call = Pending(self.ed.ExecuteMenu, "s", command)
        dialog = wait_window(title)
        keys(dialog, "ctrl+a")
        type_text(dialog, path)
        keys(dialog, "Return")
        wait_window_gone(title)
        check(call.join(command)[0], "The menu has no command " + command)

    def save_as(self):
        log("step: Save As into the project folder")
        path = os.path.join(PROJECT, "level.mox")
        self.save_dialog("File\\Save As...", path, "Select a file to save to")
        wait_until(lambda: os.path.exists(path), path)
        check(self.ed.prop("LevelFile") == path, "The level's file is " + self.ed.prop("LevelFile"))
        check(self.ed.prop("ProjectDir") == PROJECT + "/",
              "The project folder is " + self.ed.prop("ProjectDir"))
        # The project's own templates, with its door.
        check(self.ed.ExecuteMenu("s", "Commands\\Reload Templates")[0],
              "No Commands > Reload Templates")

    def adjoin(self):
        ed = self.ed
        ed.set_prop("MapMode", 0)
        level = snapshot(ed, lights=False)
        rooms = [min(v[0] for v in s["vertices"]) for s in level["sectors"]]
        middle, east = rooms.index(1.0), rooms.index(3.0)
        # The two rooms the cleave made: one selected, the other current.
        ed.ClearMultiselection("i", 0)
        ed.SelectSC("i", middle)
        ed.set_prop("CurSC", east)

        def portals(lv):
            return sorted((sc, sf, tuple(f["adjoin"])) for sc, s in enumerate(lv["sectors"])
                          for sf, f in enumerate(s["surfaces"]) if f["adjoin"][0] >= 0)

        joined = portals(level)

        def unadjoin_verify(before, after):
            left = [p for p in portals(after) if {p[0], p[2][0]} == {middle, east}]
            check(not left, "Unadjoin left the portals %r" % left)

        self.edit_step("Unadjoin", lambda: keys(self.s.main, "alt+a"), unadjoin_verify)

        def adjoin_verify(before, after):
            check(portals(after) == joined, "Adjoin gave the portals %r, not %r"
                  % (portals(after), joined))

        self.edit_step("Adjoin", lambda: keys(self.s.main, "a"), adjoin_verify)

    def pick(self, member, current, typed):
        """A resource picked in the real picker: the name typed into its list selects it."""
        call = Pending(self.ed.__getattr__(member), "s", current)
        picker = wait_window("Resource Picker")
        screen(picker, save=os.path.join(WORK, "picker.png"))
        # The list of names fills the dialog's middle: a click there gives it the focus, and the
        # typed beginning of a name selects that name, which becomes the picked one.
        x, y, w, h = geometry(picker)
        focus(picker)
        move_pointer(x + w // 2, y + h // 2)
        xdotool("click", 1)
        # The list's type-ahead goes on from the last typed text for the keyboard input
        # interval (0.4 s); the picker is the same dialog each time, so wait that out first.
        time.sleep(0.5)
        type_text(picker, typed)
        keys(picker, "Return")
        wait_window_gone("Resource Picker")
        return call.join(member)[0]

    def materials(self):
        log("step: materials and colormap picked")
        picked = {kind: self.pick("PickMAT", "dflt.mat", typed)
                  for kind, typed in (("wall", "m01w"), ("floor", "m01f"), ("ceiling", "m01c"),
                                      ("portal", "m01t"))}
        check(picked == {"wall": "m01wall.mat", "floor": "m01floor.mat",
                         "ceiling": "m01ceil.mat", "portal": "m01trim.mat"},
              "The picker gave the materials %r" % picked)
        cmp = self.pick("PickCMP", "dflt.cmp", "m01")
        check(cmp == "m01.cmp", "The picker gave the colormap " + cmp)
        # The level's master colormap is a header value, outside undo.
        self.ed.bus.set(self.ed.level(), "MOX.Level", "MasterCMP", cmp)
        ed = self.ed

        def do():
            # As a plug-in does it: one undo record, each sector recorded before it changes.
            ed.StartUndo("s", "Set materials")
            for sc in range(ed.lprop("NSectors")):
                ed.SaveUndoForSector("iii", sc, 0, 3)
                with ed.item("GetSector", "i", sc) as s:
                    s.set("ColorMap", cmp)
                    for sf in range(s.get("NSurfaces")):
                        with ed.item("GetSurface", "ii", sc, sf) as f:
                            nz = f.call("GetNormal")[2]
                            kind = ("portal" if f.call("GetAdjoin")[0] >= 0 else
                                    "floor" if nz > 0.5 else "ceiling" if nz < -0.5 else "wall")
                            f.set("Material", picked[kind])
                    s.call("Update")

        def verify(before, after):
            used = {f["material"] for s in after["sectors"] for f in s["surfaces"]}
            check(used == set(picked.values()), "The level's materials are %r" % used)

        self.edit_step("Set materials", do, verify)

    def player_start(self):
        ed = self.ed
        ed.set_prop("MapMode", 3)
        ed.set_prop("CurTH", 0)
        start = snapshot(ed, lights=False)["things"][0]
        check(start["template"] == "walkplayer", "Thing 0 is a " + start["template"])

        def do():
            # Ctrl and the left button drag the player start into the cube's corner.
            drag(self.map, (0.0, 0.0), (-0.4, 0.4), modifier="ctrl")

        def verify(before, after):
            xyz = after["things"][0]["xyz"]
            check(xyz[:2] == (-0.4, 0.4), "The player start was dragged to %r" % (xyz,))

        self.edit_step("Move player start", do, verify)

    def light(self):
        ed = self.ed
        ed.set_prop("MapMode", 5)
        ed.set_prop("CurLT", 0)

        def do():
            # Ins copies the current light to the grid point under the mouse; the grid is raised
            # to where the light goes, and back after.
            ed.SetGridXYZ("ddd", 0.0, 0.0, 0.8)
            mouse_to(4.0, 0.0, self.map)
            keys(self.s.main, "Insert")
            wait_until(lambda: ed.lprop("NLights") == 2, "the new light")
            ed.SetGridXYZ("ddd", 0.0, 0.0, 0.0)

        def verify(before, after):
            check(len(after["lights"]) == 2, "There are %d lights" % len(after["lights"]))
            check(after["lights"][1]["xyz"] == (4.0, 0.0, 0.8),
                  "The light was put at %r" % (after["lights"][1]["xyz"],))

        self.edit_step("Add light", do, verify)

    def door(self):
        ed = self.ed
        level = snapshot(ed, lights=False)
        middle = [min(v[0] for v in s["vertices"]) for s in level["sectors"]].index(1.0)
        self.door_cog = None

        def do():
            # As a plug-in places a door: a thing of the door template in the doorway between
            # the two cleaved rooms, its two frames, and the door's COG naming it.
            ed.StartUndo("s", "Place door")
            th = ed.lcall("AddThing")[0]
            ed.SaveUndoForThing("ii", th, 1)
            with ed.item("GetThing", "i", th) as t:
                t.set("Template", "door")
                t.call("SetXYZ", "ddd", 2.9, 0.0, 0.0)
                t.call("SetOrient", "ddd", 0.0, 90.0, 0.0)
                t.set("Sector", middle)
                for name, value in (("thingflags", "0x408"), ("numframes", "2"),
                                    ("frame", "(2.9/0/0:0/90/0)"),
                                    ("frame", "(2.9/0/0.6:0/90/0)")):
                    t.call("AddValue", "ss", name, value)
                t.call("Update")
            cog = ed.lcall("AddCOG", "s", "00_door.cog")[0]
            with ed.item("GetCOG", "i", cog) as g:
                check(g.call("SetValue", "is", 0, str(th))[0], "The door's COG refused its thing")
                g.call("Update")
            self.door_cog = cog

        def verify(before, after):
            door = after["things"][-1]
            check(door["template"] == "door" and door["sector"] == middle,
                  "The door is %r" % door)
            check(after["cogs"] == [{"file": "00_door.cog",
                                     "values": [("door0", str(len(after["things"]) - 1))]}],
                  "The COGs are %r" % after["cogs"])

        self.edit_step("Place door", do, verify, cogs_undone=False)

    def lighting(self):
        log("step: Calculate Lighting")
        ed = self.ed
        before = snapshot(ed)
        keys(self.s.main, "ctrl+l")
        after = wait_until(lambda: (lambda now: now if now != before else None)(snapshot(ed)),
                           "the lighting")
        lit = [l for s in after["sectors"] for f in s["surfaces"] for l in f["light"]]
        check(max(lit) > 0.0, "Calculate Lighting lit no corner")
        # The full calculation cannot be undone: it empties the undo buffer.
        keys(self.s.main, "ctrl+z")
        time.sleep(0.3)
        check(snapshot(ed) == after, "Ctrl+Z after Calculate Lighting changed the level")
        self.steps.append("Calculate Lighting")

    def consistency_window(self):
        window = wait_window("Consistency Checker")
        x, y, w, h = geometry(window)
        return window, (w, h)

    def findings(self, window, size, name):
        """How many dark (text) pixels the checker's list shows: none for no finding."""
        w, h = size
        # The list fills the window above its row of buttons.
        shot = screen(window, crop=(4, 4, w - 8, h - 60), save=os.path.join(WORK, name))
        return shot["dark"]

    def no_findings(self, window, size, name):
        """The checker's list is empty, and stays so: no finding comes in late."""
        wait_until(lambda: self.findings(window, size, name) == 0, "an empty finding list")
        time.sleep(0.5)
        check(self.findings(window, size, name) == 0, "The checker found problems: see " + name)

    def check_resources(self, expect_findings, prefix=""):
        log("step: Check Resources (%s)" % ("findings" if expect_findings else "none"))
        keys(self.s.main, "shift+F10")
        window, size = self.consistency_window()
        name = prefix + "resources-%s.png" % ("before" if expect_findings else "after")
        if expect_findings:
            # The default materials are in no container here: their findings show as text.
            wait_until(lambda: self.findings(window, size, name) > 50, "the resource findings")
        else:
            self.no_findings(window, size, name)
        keys(window, "alt+c")
        wait_window_gone("Consistency Checker")

    def check_level(self, prefix=""):
        log("step: Consistency Check")
        keys(self.s.main, "F10")
        window, size = self.consistency_window()
        self.no_findings(window, size, prefix + "consistency.png")
        keys(window, "alt+c")
        wait_window_gone("Consistency Checker")
        self.check_resources(expect_findings=False, prefix=prefix)

    def save_project(self):
        log("step: File > Save")
        path = os.path.join(PROJECT, "level.mox")
        written = os.stat(path).st_mtime_ns
        keys(self.s.main, "ctrl+s")
        wait_until(lambda: os.stat(path).st_mtime_ns != written, "the project file to be saved")
        self.saved = snapshot(self.ed)

    def save_jkl(self):
        log("step: File > Save JKL")
        check(self.ed.ExecuteMenu("s", "File\\Save JKL")[0], "The File menu has no Save JKL")
        wait_until(lambda: os.path.exists(JKL), JKL)
        with open(JKL, "rb") as f:
            text = f.read()
        check(b"\r\n" in text and b"\n" not in text.replace(b"\r\n", b""),
              "The JKL's lines do not end with CR LF")
        check(b"00_door.cog" in text.lower(), "The JKL names no door COG")
        # Writing the JKL sets each sector's collide-box flag in the level.
        self.exported = snapshot(self.ed)

    def pack(self):
        log("step: File > Gob Project")
        self.save_dialog("File\\Gob Project", GOO, "Select a GOB to create")
        wait_until(lambda: os.path.exists(GOO), GOO)
        names = sorted(n.lower() for n in gob_names(GOO))
        # The level, its COG and the episode file that File > Save writes beside the project.
        check(names == ["cog\\00_door.cog", "episode.jk", "jkl\\level.jkl"],
              "The packed container holds %r" % names)
        # Each packed file is the project's file, byte for byte.
        with open(GOO, "rb") as f:
            blob = f.read()
        count = struct.unpack_from("<I", blob, 12)[0]
        for i in range(count):
            offset, size = struct.unpack_from("<II", blob, 16 + 136 * i)
            name = blob[16 + 136 * i + 8:16 + 136 * (i + 1)].split(b"\0", 1)[0].decode("ascii")
            with open(os.path.join(PROJECT, name.replace("\\", "/")), "rb") as f:
                check(blob[offset:offset + size] == f.read(), "%s is not packed whole" % name)

    def game_test(self):
        log("step: File > Save JKL and Test")
        call = Pending(self.ed.ExecuteMenu, "s", "File\\Save JKL and Test")
        question = wait_window("Warning")
        keys(question, "alt+y")
        wait_window_gone("Warning")
        check(call.join("Save JKL and Test")[0], "The File menu has no Save JKL and Test")
        wait_until(lambda: os.path.exists(LAUNCH_LOG), "the launcher to be started")
        time.sleep(0.2)
        with open(LAUNCH_LOG) as f:
            started = f.read().splitlines()
        check(os.path.realpath(started[0]) == os.path.realpath(GAME),
              "The game was started in %s" % started[0])
        check(started[1:3] == ["jkm.exe", "-devmode"] and started[-2] == "-path",
              "The launcher was started with %r" % started[1:])
        check(os.path.exists(os.path.join(PROJECT, "Test_level.sh")), "No test script")

    def save_map_picture(self):
        """The map around the three rooms, as map.png, and the whole screen, as screen.png."""
        # The Messages window floats over the map's upper left; it goes to the lower right.
        for messages in find_windows("Messages"):
            xdotool("windowmove", "--sync", messages, 1500, 900)
        time.sleep(0.3)
        m = self.map
        left, top = m.pixel(-2.2, 2.2)
        right, bottom = m.pixel(6.2, -2.2)
        x, y, _, _ = geometry(self.s.main)
        screen(self.s.main, crop=(left - x, top - y, right - left, bottom - top),
               save=os.path.join(WORK, "map.png"))
        screen(save=os.path.join(WORK, "screen.png"))
        log("the map: " + os.path.join(WORK, "map.png"))

    def read_back(self):
        log("step: the JKL read back")
        ed = self.ed
        built = self.saved
        ed.OpenLevel("s", JKL)
        check(ed.prop("LevelFile") == JKL, "The open level is " + ed.prop("LevelFile"))
        again = snapshot(ed, lights=False)
        # The editor's lights live in the project file alone; the JKL names the master colormap
        # only as its first colormap, which the level then takes from its first sector.
        expected = dict(self.exported, lights=[], mastercmp="")
        check(again == expected, "The JKL reads back into another level: %s"
              % "; ".join(differences(expected, again)))
        self.check_level(prefix="jkl-")
        log("step: the project read back")
        ed.OpenLevel("s", os.path.join(PROJECT, "level.mox"))
        again = snapshot(ed)
        check(again == built, "The project reads back into another level: %s"
              % "; ".join(differences(built, again)))

    def first_tour(self):
        """The README's first tour: a JKL opened from its project folder, saved as a project
        (Ctrl+S) and written as the game's JKL (File > Save JKL), which goes into the folder
        "jkl": the JKL the user opened is never lost, it is kept or renamed beside it."""
        log("step: the first tour (a JKL of the project folder, Ctrl+S, Save JKL)")
        tour = os.path.join(WORK, "tour")
        os.makedirs(tour)
        opened = os.path.join(tour, "level.jkl")
        shutil.copyfile(JKL, opened)
        with open(opened, "rb") as f:
            original = f.read()
        self.ed.OpenLevel("s", opened)
        check(self.ed.prop("LevelFile") == opened, "The open level is " + self.ed.prop("LevelFile"))
        keys(self.s.main, "ctrl+s")
        wait_until(lambda: os.path.exists(os.path.join(tour, "level.mox")),
                   "the project file beside the opened JKL")
        check(self.ed.ExecuteMenu("s", "File\\Save JKL")[0], "The File menu has no Save JKL")
        written = os.path.join(tour, "jkl", "level.jkl")
        wait_until(lambda: os.path.exists(written), written)
        kept = [p for p in (opened, opened + ".~1") if os.path.exists(p)]
        check(kept, "The JKL the user opened, %s, was deleted" % opened)
        with open(kept[0], "rb") as f:
            check(f.read() == original, "The JKL the user opened was changed: " + kept[0])
        self.steps.append("First tour")

    def surface_facing(self, sc, normal):
        """The surface of the sector whose normal is that one."""
        with self.ed.item("GetSector", "i", sc) as s:
            for sf in range(s.get("NSurfaces")):
                with self.ed.item("GetSurface", "ii", sc, sf) as f:
                    n = f.call("GetNormal")
                if all(abs(a - b) < 1e-4 for a, b in zip(n, normal)):
                    return sf
        raise ScenarioError("Sector %d has no surface facing %r" % (sc, normal))


def main():
    make_fixtures()
    session = Session()
    failed = True
    try:
        scenario = Scenario(session)
        scenario.new_project()
        scenario.open_preview()
        scenario.save_as()
        scenario.extrude()
        scenario.cleave()
        scenario.adjoin()
        scenario.check_resources(expect_findings=True)
        scenario.materials()
        scenario.player_start()
        scenario.light()
        scenario.door()
        scenario.lighting()
        scenario.check_level()
        scenario.save_project()
        scenario.save_jkl()
        scenario.pack()
        scenario.game_test()
        scenario.save_map_picture()
        scenario.read_back()
        scenario.first_tour()
        log("passed: " + ", ".join(scenario.steps))
        failed = False
    finally:
        if failed:
            screen(save=os.path.join(WORK, "failure.png"))
            log("the screen at the failure: " + os.path.join(WORK, "failure.png"))
        code = session.stop()
    check(code == 0, "The editor ended with the exit code %r" % code)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except ScenarioError as e:
        log("FAILED: %s" % e)
        sys.exit(1)
