#!/usr/bin/python3
# A Mox plug-in: lists the sectors of the level open in the editor.
import os

from gi.repository import Gio, GLib

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
# The editor that started the plug-in; run by hand, the one that owns MOX.App.
editor = os.environ.get("MOX_BUS_NAME") or "MOX.App"


def call(path, interface, member, *args, signature=""):
    # Ten minutes: a member that opens a dialog answers when the user closes it.
    reply = bus.call_sync(editor, path, interface, member,
                          GLib.Variant("(" + signature + ")", args) if args else None,
                          None, Gio.DBusCallFlags.NONE, 600000, None)
    return reply.unpack()


def get(path, interface, name):
    return call(path, "org.freedesktop.DBus.Properties", "Get", interface, name,
                signature="ss")[0]


app = call("/", "MOX.Server", "CreateApp")[0]
level = get(app, "MOX.App", "Level")
print("%s: %d sectors" % (get(app, "MOX.App", "LevelFile"), get(level, "MOX.Level", "NSectors")))
for i in range(get(level, "MOX.Level", "NSectors")):
    sector = call(level, "MOX.Level", "GetSector", i, signature="i")[0]
    layer = call(level, "MOX.Level", "GetLayerName", get(sector, "MOX.Sector", "Layer"),
                 signature="i")[0]
    print("sector %d: %d vertices, %d surfaces, layer %s"
          % (i, get(sector, "MOX.Sector", "NVertices"), get(sector, "MOX.Sector", "NSurfaces"),
             layer))
    call(sector, "MOX.Sector", "Release")
call(app, "MOX.App", "Release")
