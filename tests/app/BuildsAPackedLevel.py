#!/usr/bin/python3
# The end-to-end scenario: a level designer's sessions in the real program, under an X server and
# a session bus of its own (xvfb-run, dbus-run-session). The script drives the editor through its
# automation service "MOX.App", as a plug-in does, and sends real key and mouse events to the
# real windows (xdotool) where the service has no member.
#
# The editor first starts without settings: its first run shows the Options dialog with the
# folders of Jedi Knight and Mysteries of the Sith that it found in the user's Wine prefix (made
# here, in mixed case, their GOB/GOO containers holding the materials, a colormap, a COG and a
# 3DO); the test's launcher is typed in and OK stores them.
#
# The next session creates a MOTS project, builds three rooms from the cube by extrude and
# cleave, adjoins them, sets their materials with the resource picker on a game folder made here
# (the east room's ceiling a sky), places the player start, a light and a door with its COG,
# calculates the lighting, runs the consistency checks, saves the project and the JKL, packs the
# GOB and runs the game test through a launcher that only records its arguments; the textured 3D
# preview follows every edit and its pictures show the materials through the colormap, the sky
# at full brightness. Every edit is undone once and done again. Then the JKL passes the level
# and resource checks, reads back into the same level, and the GOB holds exactly the level's
# files.
#
# The last session, with the settings for the OpenGL preview back-end and map renderer, opens
# the project through the open dialog, takes the pictures of both, finds the floors with the
# Find dialog (their material picked in the resource picker, which shows its picture) and Find
# Next, changes the level header, edits the episode, its strings and the master COG, creates a
# template, opens the level inside the packed GOB, sees the Error of a failed JKL export (a
# message, never the error report) and the about box, and imports a Dark Forces level and an ASC
# mesh, each with no finding of the consistency check. Every picture is kept in the work folder.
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
# The games, installed in the user's Wine prefix, where the first run finds them.
WINE = os.path.join(WORK, "home", ".wine")
GAME_JK = os.path.join(WINE, "drive_c", "Program Files", "LucasArts", "Jedi Knight")
GAME_MOTS = os.path.join(WINE, "drive_c", "Program Files", "LucasArts", "Mysteries of the Sith")
PROJECT = os.path.join(WORK, "project")
CONFIG = os.path.join(WORK, "config")
LAUNCH_LOG = os.path.join(WORK, "launcher.log")
LAUNCHER = os.path.join(WORK, "record-launch.sh")
JKL = os.path.join(PROJECT, "jkl", "level.jkl")
GOO = os.path.join(WORK, "level.goo")
IMPORTS = os.path.join(WORK, "import")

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
GEO = "12E456"  # sector lines
SEL = "E41256"  # the current item's lines

# The 3D preview's picture (its size preset 2) and where the window stands: at the screen's
# lower left, beside the rooms on the map and clear of the other windows.
PREVIEW_SIZE = (512, 384)
PREVIEW_AT = (4, 700)
# The surface flag of a ceiling sky.
SF_CEILING_SKY = 0x400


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


def palette():
    """The colormap's palette: a grey ramp, then 15 hues of 16 brightness levels each (entry
    16 * hue + level), so that a picture drawn through it shows many colours."""
    out = []
    for i in range(256):
        hue, level = divmod(i, 16)
        if hue == 0:
            out.append((level * 17,) * 3)
            continue
        # Hue around the colour circle, saturation 0.7, value from dark to bright.
        h = (hue - 1) * 24 / 60.0
        v = (level + 2) / 17.0
        c = v * 0.7
        x = c * (1 - abs(h % 2 - 1))
        r, g, b = [(c, x, 0), (x, c, 0), (0, c, x), (0, x, c), (x, 0, c), (c, 0, x)][int(h) % 6]
        out.append(tuple(int(round((a + v - c) * 255)) for a in (r, g, b)))
    return out


PALETTE = palette()


def noise(x, y, seed):
    """A fixed pseudo-random number 0..3 of a texel."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n >> 16) & 3


def texel(kind, x, y):
    """The palette index of a texel of the materials' pictures (256 texels square, 128 for the
    door's), each a pattern with a grain of its own."""
    if kind == "wall":
        # Bricks 64 by 32 with a grey mortar line, every other row shifted by half a brick.
        row = y // 32
        bx = (x + 32 * (row % 2)) // 64
        if y % 32 >= 30 or (x + 32 * (row % 2)) % 64 >= 62:
            return 9
        return 16 * 1 + 6 + noise(bx, row, 1) + noise(x, y, 2)
    if kind == "floor":
        # Tiles 64 by 64 in two shades.
        shade = 5 if (x // 64 + y // 64) % 2 else 10
        return 16 * 3 + shade + noise(x, y, 3) // 2
    if kind == "ceiling":
        # Grey panels 64 by 64 with dark seams.
        if x % 64 < 2 or y % 64 < 2:
            return 4
        return 9 + noise(x // 64, y // 64, 8) + noise(x, y, 9) // 2
    if kind == "sky":
        # A sky: blue getting brighter towards one side, with pale clouds.
        if noise(x // 32, y // 16, 4) == 3 and noise(x, y, 5) > 0:
            return 14
        return 16 * 10 + 4 + y // 32 + noise(x, y, 6) // 2
    if kind == "trim":
        return 16 * 6 + (4 if (x // 16) % 2 else 11)
    # The door: wood planks.
    return 16 * 2 + (3 if x % 32 == 0 else 8 + noise(x // 32, y, 7) // 2)


def mat_bytes(kind, size=256):
    """A texture material of one picture, one mipmap."""
    header = b"MAT " + struct.pack("<iiiiii", 0x32, 2, 1, 1, 0, 8) + bytes(76 - 28)
    record = struct.pack("<ii", 8, 0) + bytes(32)
    texture = struct.pack("<iiiiii", size, size, 0, 0, 0, 1)
    pixels = bytes(texel(kind, x, y) for y in range(size) for x in range(size))
    return header + record + texture + pixels


def cmp_bytes():
    """A colormap: its header, the palette and the light levels, each level darkening every
    colour within its own hue (level 63, the brightest, leaves every index as it is)."""
    header = b"CMP " + struct.pack("<ii", 0x1E, 0) + bytes(52)
    colours = b"".join(bytes(c) for c in PALETTE)
    tables = b"".join(bytes(16 * (i // 16) + (i % 16) * light // 63 for i in range(256))
                      for light in range(64))
    return header + colours + tables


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

def lev_text():
    """A Dark Forces level of two rooms 8 by 8, the second a step up and lower, joined through
    the wall at X 8."""
    def num(v):
        return "%.2f" % v

    rooms = [((0, 0), 0.0, -8.0, 2), ((8, 0), -2.0, -6.0, 0)]
    t = ("LEV 2.1\r\nLEVELNAME TEST\r\nPARALLAX 1024.0 1024.0\r\n\r\nTEXTURES 2\r\n"
         " TEXTURE: DEFAULT.BM  # 0\r\n TEXTURE: ROCK01.BM  # 1\r\n\r\nNUMSECTORS 2\r\n\r\n")
    for i, ((x, z), floor, ceiling, door) in enumerate(rooms):
        t += ("SECTOR %d\r\n NAME\r\n AMBIENT 31\r\n FLOOR TEXTURE 1 0.00 0.00 0\r\n"
              " FLOOR ALTITUDE %s\r\n CEILING TEXTURE 0 0.00 0.00 0\r\n CEILING ALTITUDE %s\r\n"
              " SECOND ALTITUDE 0.00\r\n FLAGS 0 0 0\r\n LAYER 0\r\n VERTICES 4\r\n"
              % (i, num(floor), num(ceiling)))
        for px, pz in ((x, z), (x, z + 8), (x + 8, z + 8), (x + 8, z)):
            t += "  X: %s Z: %s\r\n" % (num(px), num(pz))
        t += " WALLS 4\r\n"
        for w in range(4):
            t += ("  WALL LEFT: %d RIGHT: %d MID: 0 0.00 0.00 0 TOP: 0 0.00 0.00 0"
                  " BOT: 0 0.00 0.00 0 SIGN: -1 0.00 0.00 ADJOIN: %d MIRROR: -1 WALK: -1"
                  " FLAGS: 0 0 0 LIGHT: 0\r\n"
                  % (w, (w + 1) % 4, 1 - i if w == door else -1))
        t += "\r\n"
    return t.encode("ascii")


def asc_text():
    """A 3D Studio ASCII scene of one box, two units on a side about the origin, its triangles
    wound so that their normals point into it."""
    corners = [(x, y, z) for z in (-1, 1) for (x, y) in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
    faces = [(0, 1, 2), (0, 2, 3), (4, 6, 5), (4, 7, 6), (0, 4, 5), (0, 5, 1), (1, 5, 6),
             (1, 6, 2), (2, 6, 7), (2, 7, 3), (3, 7, 4), (3, 4, 0)]
    t = ("Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n\r\nNamed object: \"Box\"\r\n"
         "Tri-mesh, Vertices: 8     Faces: 12\r\nVertex list:\r\n")
    for i, (x, y, z) in enumerate(corners):
        t += "Vertex %d:  X:%.1f Y:%.1f Z:%.1f\r\n" % (i, x, y, z)
    t += "Face list:\r\n"
    for i, (a, b, c) in enumerate(faces):
        t += "Face %d:    A:%d B:%d C:%d AB:1 BC:1 CA:0\r\nSmoothing:  1\r\n" % (i, a, b, c)
    return t.encode("ascii")


MATERIALS = {"m01wall.mat": "wall", "m01floor.mat": "floor", "m01ceil.mat": "ceiling",
             "m01trim.mat": "trim", "m01sky.mat": "sky"}
SKY_MAT = "m01sky.mat"


def make_fixtures():
    if os.path.exists(WORK):
        shutil.rmtree(WORK)
    # The games' resource folders are named as the installers name them, in mixed case.
    jk, mots = os.path.join(GAME_JK, "Resource"), os.path.join(GAME_MOTS, "RESOURCE")
    for folder in (jk, mots, PROJECT, CONFIG, IMPORTS, WORK + "/data", WORK + "/runtime"):
        os.makedirs(folder)
    os.chmod(WORK + "/runtime", 0o700)
    main = [("mat\\" + name, mat_bytes(kind)) for name, kind in MATERIALS.items()]
    main += [("3do\\mat\\door.mat", mat_bytes("door", 128)),
             ("misc\\cmp\\m01.cmp", cmp_bytes()), ("misc\\cmp\\dflt.cmp", cmp_bytes()),
             ("3do\\door.3do", DOOR_3DO), ("cog\\m01_door.cog", DOOR_COG)]
    sounds = [("sound\\click.wav", b"RIFF\x04\x00\x00\x00WAVE")]
    other = [("misc\\readme.txt", b"synthetic\r\n")]
    containers = {
        # Mysteries of the Sith.
        mots: {"JKMRES.GOO": main, "JKMsndLO.goo": sounds, "jkm.goo": other,
               "Jkm_mp.goo": other, "jkm_kfy.goo": other, "JKM_SABER.GOO": other},
        # Jedi Knight, whose folder the editor looks at when it starts.
        jk: {"Res2.gob": main, "RES1HI.GOB": sounds, "jk1.gob": other, "Jk1mp.gob": other,
             "JK1CTF.GOB": other},
    }
    for folder, gobs in containers.items():
        for name, files in gobs.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(gob_bytes(files))
    # The level's own COG is in the project, so the packed container holds it.
    os.makedirs(os.path.join(PROJECT, "cog"))
    with open(os.path.join(PROJECT, "cog", "00_door.cog"), "wb") as f:
        f.write(DOOR_COG.replace(b"\n", b"\r\n"))
    with open(os.path.join(PROJECT, "mots.tpl"), "wb") as f:
        f.write(TEMPLATES.replace(b"\n", b"\r\n"))
    # What the File menu's Import reads: a Dark Forces level with its objects, and a mesh.
    for name, content in (("rooms.lev", lev_text()), ("rooms.o", b"OBJECTS 0\r\n"),
                          ("box.asc", asc_text())):
        with open(os.path.join(IMPORTS, name), "wb") as f:
            f.write(content)
    # The launcher only records what it was started with, and where.
    with open(LAUNCHER, "w") as f:
        f.write("#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%%s\\n' \"$a\"; done; } > '%s'\n"
                % LAUNCH_LOG)
    os.chmod(LAUNCHER, 0o755)
    # No settings yet: the editor's first run sets them up.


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
    xdotool("type", "--delay", 20, "--", text)


def screen(window="root", crop=None, colours=(), save=None, dark=80, top=0):
    args = [SCREEN_TOOL, str(window), "--dark", str(dark), "--top", str(top)]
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


def steady_screen(window, save, **options):
    """The picture of the window once it stays the same between two looks, saved."""
    last = [None]

    def steady():
        now = screen(window, **options)["hash"]
        same, last[0] = now == last[0], now
        return same

    wait_until(steady, "a steady picture for " + os.path.basename(save))
    return screen(window, save=save, **options)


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
    def __init__(self, first_run=None):
        """The editor started; on its first run, first_run(session) works the set-up's Options
        dialog, which comes before the main window."""
        env = dict(os.environ)
        env.update({"HOME": WORK + "/home", "XDG_DATA_HOME": WORK + "/data",
                    "XDG_CONFIG_HOME": CONFIG, "MOX_CONFIG_DIR": CONFIG,
                    "XDG_RUNTIME_DIR": WORK + "/runtime", "QT_QPA_PLATFORM": "xcb"})
        self.log = open(os.path.join(WORK, "mox.log"), "a")
        self.process = subprocess.Popen([MOX], cwd=WORK, env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.bus = Bus()
        wait_until(lambda: self.exited() or self.bus.has_service(), "the automation service")
        check(not self.exited(), "The editor ended at start-up")
        if first_run:
            first_run(self)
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

    def stop(self, failed=False):
        if failed and not self.exited():
            # A dialog the failed step left open would hold up File > Exit.
            self.process.kill()
            self.process.wait()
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
        # Beside the rooms on the map, where no other window covers it.
        xdotool("windowmove", "--sync", self.preview, *PREVIEW_AT)
        wait_until(lambda: self.ed.prop("IsPreviewActive"), "the 3D preview's back-end")
        self.ed.SetPreviewCamXYZ("ddd", 2.0, -5.5, 2.2)
        self.ed.SetPreviewCamPY("dd", -15.0, 0.0)
        self.preview_picture(os.path.join(WORK, "preview-start.png"))

    def preview_shot(self, xyz, py, name, top=0):
        """The preview's picture (its client area, below the menu bar) once it shows the view
        from that camera, saved as name in the work folder."""
        ed = self.ed
        before = self.preview_picture()
        ed.SetPreviewCamXYZ("ddd", *xyz)
        ed.SetPreviewCamPY("dd", *py)
        wait_until(lambda: self.preview_picture() != before, "the 3D preview to show " + name)
        _, _, w, h = geometry(self.preview)
        path = os.path.join(WORK, name)
        shot = steady_screen(self.preview, save=path, crop=(0, h - PREVIEW_SIZE[1]) + PREVIEW_SIZE,
                             top=top)
        log("the 3D preview: %s (%d colours, mean grey %.1f)" % (path, shot["distinct"],
                                                                  shot["mean"]))
        return shot

    def check_textured(self, shot, name):
        """The picture shows the materials drawn through the colormap: many colours, most of
        the picture not black."""
        check(shot["distinct"] >= 200, "%s shows only %d colours" % (name, shot["distinct"]))
        black = sum(n for c, n in shot["top"] if c == "000000")
        pixels = shot["width"] * shot["height"]
        check(black < pixels // 2, "%s is black in %d of %d pixels" % (name, black, pixels))

    def check_sky(self, shot, name):
        """The sky ceiling fills the picture at the full brightness of its material: its pixels
        are the colours of the ceiling's texels, however dark the room's light is."""
        sky = {"%02X%02X%02X" % PALETTE[texel("sky", x, y)] for x in range(256)
               for y in range(256)}
        near = sum(n for c, n in shot["top"] if c in sky)
        pixels = shot["width"] * shot["height"]
        check(near > pixels * 0.9, "%s shows the sky's colours in %d of %d pixels"
              % (name, near, pixels))

    def textured_pictures(self, prefix):
        """The rooms seen from the west end, and the east room's sky seen from inside."""
        # From the west end of the rooms, eastward along them and a little down.
        shot = self.preview_shot((-0.85, -0.7, 0.7), (-12.0, -72.0), prefix + ".png",
                                 top=100000)
        self.check_textured(shot, prefix + ".png")
        ceiling = max(v[2] for v in snapshot(self.ed, lights=False)["sectors"][self.east]
                      ["vertices"])
        shot = self.preview_shot((4.0, 0.0, ceiling - 0.4), (90.0, 0.0), prefix + "-sky.png",
                                 top=100000)
        self.check_sky(shot, prefix + "-sky.png")

    def textured_preview(self):
        log("step: the textured 3D preview")
        # The pickers the plug-in ran brought the main window to the front; F12 brings the
        # preview, already shown, back over it.
        keys(self.s.main, "F12")
        self.textured_pictures("preview-textured")
        self.steps.append("Textured preview")

    def close_preview(self):
        keys(self.preview, "alt+p", "c")
        wait_window_gone("3D Preview")
        self.preview = None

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
        self.top_view()

    def top_view(self):
        """The top view, zoomed in on where the rooms are, and its projection calibrated."""
        ed = self.ed
        ed.set_prop("MapMode", 0)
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
        # the lower part of the window, below its menu bar.
        ed.SetPreviewCamXYZ("ddd", 0.0, 0.0, 0.5)
        ed.SetPreviewCamPY("dd", 0.0, -90.0)
        x, y, w, h = geometry(self.preview)
        move_pointer(x + w // 2, y + h - PREVIEW_SIZE[1] // 2)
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

    def type_path(self, title, path):
        """Types a path into the file dialog of that title, which is up or coming, and confirms
        it."""
        dialog = wait_window(title)
        keys(dialog, "ctrl+a")
        type_text(dialog, path)
        keys(dialog, "Return")
        wait_window_gone(title)

    def save_dialog(self, command, path, title):
        """Runs a menu command that asks for a file in the save dialog, and types the path."""
        call = Pending(self.ed.ExecuteMenu, "s", command)
        self.type_path(title, path)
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

    def in_picker(self, typed, shown=None):
        """Picks in the real picker, which is up or coming: the name typed into its list selects
        it, and OK picks it. With shown, the picker's picture is kept once shown(picture) holds
        (else once it is steady)."""
        picker = wait_window("Resource Picker")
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
        if shown:
            wait_until(lambda: shown(screen(picker, top=100000)), "the picker to show " + typed)
            path = os.path.join(WORK, "picker-preview.png")
            screen(picker, save=path)
            log("the resource picker's preview: " + path)
        else:
            steady_screen(picker, save=os.path.join(WORK, "picker.png"))
        keys(picker, "Return")
        wait_window_gone("Resource Picker")

    def pick(self, member, current, typed):
        """A resource picked in the real picker through the service's picker member."""
        call = Pending(self.ed.__getattr__(member), "s", current)
        self.in_picker(typed)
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
        # The east room gets a sky for its ceiling, as the game's outdoor rooms have.
        rooms = [min(v[0] for v in s["vertices"]) for s in snapshot(ed, lights=False)["sectors"]]
        self.east = rooms.index(3.0)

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
                            if kind == "ceiling" and sc == self.east:
                                f.set("Material", SKY_MAT)
                                f.set("SurfFlags", f.get("SurfFlags") | SF_CEILING_SKY)
                            else:
                                f.set("Material", picked[kind])
                    s.call("Update")

        def verify(before, after):
            used = {f["material"] for s in after["sectors"] for f in s["surfaces"]}
            check(used == set(picked.values()) | {SKY_MAT}, "The level's materials are %r" % used)
            skies = [(sc, sf) for sc, s in enumerate(after["sectors"])
                     for sf, f in enumerate(s["surfaces"]) if f["flags"][1] & SF_CEILING_SKY]
            check(len(skies) == 1 and skies[0][0] == self.east,
                  "The ceiling skies are %r" % skies)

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

    def consistency(self, prefix=""):
        log("step: Consistency Check")
        keys(self.s.main, "F10")
        window, size = self.consistency_window()
        self.no_findings(window, size, prefix + "consistency.png")
        keys(window, "alt+c")
        wait_window_gone("Consistency Checker")

    def check_level(self, prefix=""):
        self.consistency(prefix)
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
        def launched():
            # The launcher's record is whole once the level's path follows "-path".
            if not os.path.exists(LAUNCH_LOG):
                return None
            with open(LAUNCH_LOG) as f:
                lines = f.read().splitlines()
            return lines if "-path" in lines[:-1] else None

        started = wait_until(launched, "the launcher to be started")
        # A MOTS level: the game runs in the folder of Mysteries of the Sith.
        check(os.path.realpath(started[0]) == os.path.realpath(GAME_MOTS),
              "The game was started in %s" % started[0])
        check(started[1:3] == ["jkm.exe", "-devmode"] and started[-2] == "-path",
              "The launcher was started with %r" % started[1:])
        check(os.path.exists(os.path.join(PROJECT, "Test_level.sh")), "No test script")

    def map_crop(self):
        """The rectangle of the main window around the three rooms on the map."""
        m = self.map
        left, top = m.pixel(-2.2, 2.2)
        right, bottom = m.pixel(6.2, -2.2)
        x, y, _, _ = geometry(self.s.main)
        return (left - x, top - y, right - left, bottom - top)

    def save_map_picture(self):
        """The map around the three rooms, as map.png, and the whole screen, as screen.png."""
        # The 3D preview closes from its menu; the Messages window floats over the map's upper
        # left, and goes to the lower right.
        self.close_preview()
        self.messages_aside()
        steady_screen(self.s.main, crop=self.map_crop(), save=os.path.join(WORK, "map.png"))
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
        # as its first colormap, which the level takes as its master colormap again.
        expected = dict(self.exported, lights=[])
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

    # ---- the last session: the OpenGL renderers, the dialogs, the imports ----

    def after_save_question(self, title, answer="n"):
        """The window a command opens, after the question whether to save the changed project,
        if it comes, is answered."""
        found = wait_until(lambda: find_windows(title) or find_windows("MOX"),
                           "the window %s or the question to save" % title)
        if not find_windows(title):
            keys(found[0], answer)
            wait_window_gone("MOX")
        return wait_window(title)

    def open_project(self):
        log("step: File > Open the project through the open dialog")
        path = os.path.join(PROJECT, "level.mox")
        keys(self.s.main, "ctrl+o")
        self.type_path("Open File", path)
        wait_until(lambda: self.ed.prop("LevelFile") == path, "the project to be opened")
        rooms = [min(v[0] for v in s["vertices"]) for s in snapshot(self.ed, lights=False)
                 ["sectors"]]
        check(sorted(rooms) == [-1.0, 1.0, 3.0], "The opened project's rooms start at %r" % rooms)
        self.east = rooms.index(3.0)

    def messages_aside(self):
        """The Messages window, wherever it floats, goes to the screen's lower right."""
        for messages in find_windows("Messages"):
            xdotool("windowmove", "--sync", messages, 1500, 900)

    def opengl_map(self):
        log("step: the map through OpenGL (WFAPI 1)")
        self.messages_aside()
        self.top_view()
        path = os.path.join(WORK, "map-opengl.png")
        shot = steady_screen(self.s.main, crop=self.map_crop(), colours=(GEO, SEL), save=path)
        log("the map through OpenGL: " + path)
        # The three rooms' outlines, the current one's in its own colour: their long sides of 6
        # units, and the walls across.
        lines = [shot["colors"][c] for c in (GEO, SEL)]
        count = sum(c["count"] for c in lines)
        check(count > 6 * self.map.scale * 2, "The OpenGL map shows %d pixels of sector lines"
              % count)
        width = max(c["box"][2] for c in lines) - min(c["box"][0] for c in lines)
        check(abs(width - 6 * self.map.scale) < 4, "The rooms are %d pixels wide on the OpenGL map"
              % width)
        self.steps.append("OpenGL map")

    def opengl_preview(self):
        log("step: the 3D preview through OpenGL (P3DAPI 1)")
        keys(self.s.main, "F12")
        self.preview = wait_window("3D Preview")
        wait_until(lambda: self.ed.prop("IsPreviewActive"), "the 3D preview's back-end")
        self.textured_pictures("preview-opengl")
        self.steps.append("OpenGL preview")

    def find_surfaces(self):
        log("step: Edit > Find a surface by its material, then Find Next")
        ed = self.ed
        level = snapshot(ed, lights=False)
        floors = [(sc, sf) for sc, s in enumerate(level["sectors"])
                  for sf, f in enumerate(s["surfaces"]) if f["material"] == "m01floor.mat"]
        check(len(floors) == 3, "The floors are %r" % floors)
        keys(self.s.main, "f")
        wait_until(lambda: ed.prop("MapMode") == 1, "surface mode")
        keys(self.s.main, "ctrl+f")
        dialog = wait_window("Find Surface")
        # The focus is on the first row's operator; the material's picker button is four fields
        # on. The picked name goes into the row's value, which selects the operator "=".
        keys(dialog, "Tab", "Tab", "Tab", "Tab", "space")
        # The picker previews the material through the game's default colormap: the floor's
        # tiles.
        tiles = {"%02X%02X%02X" % PALETTE[texel("floor", x, y)] for x in range(256)
                 for y in range(256)}
        self.in_picker("m01f", lambda shot: sum(n for c, n in shot["top"] if c in tiles) > 4000)
        keys(dialog, "Return")
        wait_window_gone("Find Surface")
        wait_until(lambda: ed.GetCurSF() == floors[0], "Find to go to the first floor")
        for floor in floors[1:]:
            keys(self.s.main, "ctrl+g")
            wait_until(lambda: ed.GetCurSF() == floor, "Find Next to go to the floor %r" % (floor,))
        keys(self.s.main, "ctrl+g")
        box = wait_window("MOX")
        steady_screen(box, save=os.path.join(WORK, "find-no-more-hits.png"))
        keys(box, "Return")
        wait_window_gone("MOX")
        check(ed.GetCurSF() == floors[-1], "The last Find Next left the floor")
        self.steps.append("Find")

    def level_header(self):
        log("step: Tools > Level header editor (F6)")
        keys(self.s.main, "F6")
        dialog = wait_window("Level Header")
        # The gravity has the focus; the ceiling sky's height is the next field.
        keys(dialog, "ctrl+a")
        type_text(dialog, "2.5")
        keys(dialog, "Tab", "ctrl+a")
        type_text(dialog, "20")
        keys(dialog, "Return")
        wait_window_gone("Level Header")
        check(self.ed.ExecuteMenu("s", "File\\Save JKL")[0], "The File menu has no Save JKL")
        with open(JKL, "rb") as f:
            text = f.read().decode("ascii").splitlines()
        # The header values as the game reads them.
        for line in ("World Gravity 2.5", "Ceiling Sky Z 20"):
            check(line in text, "The JKL has no line %r" % line)
        self.steps.append("Level header")

    def episode(self):
        log("step: Tools > Episode Editor (F8), its strings and the master COG")
        cogs = len(snapshot(self.ed, lights=False)["cogs"])
        keys(self.s.main, "F8")
        dialog = wait_window("Episode Editor")
        # The list of sequences has the focus, its first row selected; the episode's name is two
        # fields before it, the row's level name 11 after the list, then its load text.
        keys(dialog, "shift+Tab", "shift+Tab", "ctrl+a")
        type_text(dialog, "The Three Rooms")
        keys(dialog, *(["Tab"] * 13), "ctrl+a")
        type_text(dialog, "Three rooms and a door")
        keys(dialog, "Tab", "ctrl+a")
        type_text(dialog, "Find the door")
        keys(dialog, "Return")
        type_text(dialog, "and go through it")
        # The buttons after the load text: Edit Strings, Create StartUp COG, Update. Buttons are
        # pressed with the space bar where the next key would close the window: a button's
        # shortcut key presses it a moment later.
        keys(dialog, "Tab", "Tab", "Tab", "space", "shift+Tab", "space")
        generator = wait_window("COG generator")
        # The goals' list has the focus; the goal's text follows it, then Insert.
        keys(generator, "Tab")
        type_text(generator, "Open the door")
        keys(generator, "Tab", "space", "Return")
        wait_window_gone("COG generator")
        keys(dialog, "alt+e")
        strings = wait_window("Strings")
        # The key and the text, then Add/Update, the second button after them.
        keys(strings, "alt+k", "ctrl+a")
        type_text(strings, "MOX_TOUR_HINT")
        keys(strings, "alt+s", "ctrl+a")
        type_text(strings, "Doors open when touched")
        keys(strings, "Tab", "Tab", "space", "Escape")
        wait_window_gone("Strings")
        keys(dialog, "alt+s")
        wait_window_gone("Episode Editor")

        def lines(*path):
            with open(os.path.join(PROJECT, *path), "rb") as f:
                return f.read().decode("ascii").splitlines()

        episode = lines("episode.jk")
        check(episode[0] == '"The Three Rooms"', "The episode begins with %r" % episode[0])
        check(any(l.split()[3:5] == ["LEVEL", "level.jkl"] for l in episode),
              "The episode has no sequence of the level: %r" % episode)
        strings = lines("misc", "cogstrings.uni")
        for line in ('"LEVEL" 0 "Three rooms and a door"', '"LEVEL_TEXT_00" 0 "Find the door"',
                     '"LEVEL_TEXT_01" 0 " and go through it "', '"GOAL_01000" 0 "Open the door"',
                     '"MOX_TOUR_HINT" 0 "Doors open when touched"'):
            check(line in strings, "The string table has no line %s: %r" % (line, strings))
        cog = lines("level_start.cog")
        for line in ("  SetInv(player, 99, 1000);", "  SetGoalFlags(player, 0, 1);",
                     "  SetInv(player, 2, 1);   // briar"):
            check(line in cog, "The master COG has no line %r" % line)
        placed = snapshot(self.ed, lights=False)["cogs"]
        check(len(placed) == cogs + 1 and placed[-1]["file"] == "level_start.cog",
              "The level's COGs are %r" % placed)
        self.steps.append("Episode")

    def template_creator(self):
        log("step: Tools > Template Creator")
        # The Template Creator is the Tools menu's A.
        keys(self.s.main, "alt+t", "a")
        dialog = wait_window("Quick&Dirty Template creator")
        type_text(dialog, "lamp")
        keys(dialog, "alt+b", "ctrl+a")
        type_text(dialog, "-0.05 -0.05 0 0.05 0.05 0.3")
        keys(dialog, "shift+Tab", "ctrl+a")
        type_text(dialog, "A lamp on a post")
        # The parameters' memo follows the box; blanks in its lines are dropped.
        keys(dialog, "alt+b", "Tab")
        type_text(dialog, "type = ghost")
        keys(dialog, "Return")
        type_text(dialog, "collide=0")
        # Save: back from the box through the fields above it and round to the last two
        # buttons, Cancel and then Save.
        keys(dialog, "alt+b", *(["shift+Tab"] * 8), "space")
        wait_window_gone("Quick&Dirty Template creator")
        with open(os.path.join(PROJECT, "mots.tpl"), "rb") as f:
            text = f.read().decode("ascii").splitlines()
        mine = [i for i, l in enumerate(text) if l.split()[:1] == ["lamp"]]
        check(mine and text[mine[0]].split() == ["lamp", "none", "type=ghost", "collide=0"],
              "The project's templates have no lamp: %r" % text)
        check(text[mine[0] - 2:mine[0]] == ["# DESC: A lamp on a post",
                                            "# BBOX: -.05 -.05 0 .05 .05 .3"],
              "The lamp's description and box are %r" % text[mine[0] - 2:mine[0]])
        check(any(l.split()[:1] == ["door"] for l in text), "The project's door template is gone")
        self.steps.append("Template creator")

    def open_from_container(self):
        log("step: File > Open a level inside the packed GOO")
        keys(self.s.main, "ctrl+o")
        self.after_save_question("Open File")
        self.type_path("Open File", GOO)
        title = "Files inside " + GOO
        browser = wait_window(title)
        # The name typed selects its line; Open enters a folder and opens a file.
        type_text(browser, "[jkl]")
        keys(browser, "Return", "ctrl+a")
        type_text(browser, "level.jkl")
        keys(browser, "Return")
        wait_window_gone(title)
        inner = GOO + ">jkl\\level.jkl"
        wait_until(lambda: self.ed.prop("LevelFile") == inner, "the level inside the GOO")
        check(self.ed.lprop("NSectors") == 3, "The packed level has %d sectors"
              % self.ed.lprop("NSectors"))
        self.steps.append("Open from container")

    def failed_export(self):
        log("step: File > Save JKL to a folder that is not there: an Error, not the error report")
        # Save JKL to is the File menu's T.
        target = os.path.join(WORK, "nowhere", "level.jkl")
        saved = os.path.join(self.ed.prop("MOXDir"), "Mox.log")
        if os.path.exists(saved):
            os.remove(saved)
        keys(self.s.main, "alt+f", "t")
        self.type_path("Save As", target)
        box = wait_window("Error")
        path = os.path.join(WORK, "failed-export.png")
        shot = steady_screen(box, save=path)
        log("the failed export's message: " + path)
        check(shot["dark"] > 200, "The message of the failed export shows no text")
        check(not find_windows("Unexpected Error"), "A failed export opened the error report")
        keys(box, "Return")
        wait_window_gone("Error")
        check(not find_windows("Unexpected Error"), "A failed export opened the error report")
        check(not os.path.exists(saved), "A failed export wrote " + saved)
        check(not os.path.exists(os.path.dirname(target)), "A folder nowhere was made")
        self.steps.append("Failed export")

    def about(self):
        log("step: Help > About")
        keys(self.s.main, "alt+h", "a")
        box = wait_window("About MOX")
        # Its credits scroll by a pixel every tenth of a second.
        path = os.path.join(WORK, "about.png")
        screen(box, save=path)
        log("the about box: " + path)
        keys(box, "Return")
        wait_window_gone("About MOX")
        self.steps.append("About")

    def import_level(self, name, sectors, options):
        log("step: File > Import " + name)
        keys(self.s.main, "alt+f", "i")
        self.after_save_question("Open File")
        self.type_path("Open File", os.path.join(IMPORTS, name))
        if options:
            dialog = wait_window("DF Import")
            keys(dialog, "Return")
            wait_window_gone("DF Import")
        wait_until(lambda: self.ed.lprop("NSectors") == sectors,
                   "%d sectors imported from %s" % (sectors, name))
        self.consistency(prefix=name.replace(".", "-") + "-")
        self.steps.append("Import " + name)

    def surface_facing(self, sc, normal):
        """The surface of the sector whose normal is that one."""
        with self.ed.item("GetSector", "i", sc) as s:
            for sf in range(s.get("NSurfaces")):
                with self.ed.item("GetSurface", "ii", sc, sf) as f:
                    n = f.call("GetNormal")
                if all(abs(a - b) < 1e-4 for a, b in zip(n, normal)):
                    return sf
        raise ScenarioError("Sector %d has no surface facing %r" % (sc, normal))


def settings():
    """The settings file's values by name, as their text after the type."""
    with open(os.path.join(CONFIG, "Mox.conf"), newline="") as f:
        lines = f.read().split("\r\n")
    return {l.split("=", 1)[0]: l.split("=", 1)[1].split(":", 1)[1] for l in lines
            if "=" in l and ":" in l}


def set_settings(**values):
    """Changes settings in the editor's settings file while no editor runs, as the Options
    dialog would store them."""
    path = os.path.join(CONFIG, "Mox.conf")
    with open(path, newline="") as f:
        lines = f.read().split("\r\n")
    for name, value in values.items():
        if isinstance(value, bool):
            line = "%s=boolean:%s" % (name, "true" if value else "false")
        else:
            line = "%s=integer:%d" % (name, value)
        at = [i for i, l in enumerate(lines) if l.split("=", 1)[0] == name]
        if at:
            lines[at[0]] = line
        else:
            lines.insert(1, line)
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines))


def run_session(steps, first_run=None):
    """Starts the editor, runs the steps on it and ends it by File > Exit."""
    session = Session(first_run)
    failed = True
    try:
        scenario = Scenario(session)
        steps(scenario)
        log("passed: " + ", ".join(scenario.steps))
        failed = False
    finally:
        if failed:
            screen(save=os.path.join(WORK, "failure.png"))
            log("the screen at the failure: " + os.path.join(WORK, "failure.png"))
        code = session.stop(failed)
    check(code == 0, "The editor ended with the exit code %r" % code)


def first_run_options(session):
    """The first run shows the Options dialog on its "Jedi Knight" page, the game folders found
    in the user's Wine prefix filled in; the test's launcher is typed in, and OK stores them."""
    log("step: the first run's Options dialog")
    dialog = wait_window("Options")
    path = os.path.join(WORK, "options-first-run.png")
    steady_screen(dialog, save=path)
    log("the first run's Options: " + path)
    keys(dialog, "alt+l", "ctrl+a")
    type_text(dialog, LAUNCHER)
    keys(dialog, "Return")
    wait_window_gone("Options")


def check_first_run():
    """The Options dialog's OK stored the games' folders and the launcher."""
    stored = settings()
    for name, value in (("JKDir", GAME_JK + "/"), ("MOTSDir", GAME_MOTS + "/"),
                        ("Launcher", LAUNCHER)):
        check(stored.get(name) == value, "The first run stored %s=%r" % (name, stored.get(name)))


def build_the_level(scenario):
    """The session after the first run: the level built, checked, saved, packed and tested."""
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
    scenario.textured_preview()
    scenario.save_project()
    scenario.save_jkl()
    scenario.pack()
    scenario.game_test()
    scenario.save_map_picture()
    scenario.read_back()
    scenario.first_tour()


def every_window(scenario):
    """The last session, with the OpenGL preview and map: the project opened through the
    open dialog, its pictures, the find, header, episode and template dialogs, a level opened
    from the packed container, a failed JKL export's Error, the about box and the two
    imports."""
    scenario.open_project()
    scenario.opengl_map()
    scenario.opengl_preview()
    scenario.find_surfaces()
    scenario.level_header()
    scenario.episode()
    scenario.template_creator()
    scenario.open_from_container()
    scenario.failed_export()
    scenario.about()
    scenario.import_level("rooms.lev", 2, options=True)
    scenario.import_level("box.asc", 1, options=False)


def main():
    make_fixtures()
    run_session(lambda scenario: scenario.steps.append("First run"), first_run=first_run_options)
    check_first_run()
    # The map's colours of the test, each its own, and the 3D preview's size and things, as the
    # Options dialog sets them.
    set_settings(P3DWinSize=2, P3DThings=True, **COLOURS)
    run_session(build_the_level)
    # The OpenGL preview back-end and map renderer, chosen by the settings.
    set_settings(P3DAPI=1, WFAPI=1)
    run_session(every_window)
    for name in sorted(n for n in os.listdir(WORK) if n.endswith(".png")):
        log("picture: " + os.path.join(WORK, name))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except ScenarioError as e:
        log("FAILED: %s" % e)
        sys.exit(1)
