#!/usr/bin/python3
# The session bus starts the editor from its service file, as it does for a plug-in when no
# editor runs: "mox /REGSERVER" writes the file, a client's call to "MOX.App" makes the bus start
# the program with "/AUTOMATION", the client's calls reach it, and the editor ends by itself once
# the client has left. The service file stays after that end, and "mox /UNREGSERVER" deletes it.
# A copy of the editor whose data folder lacks master.tpl shows a message box at start-up; it has
# taken the bus name before, so the bus's start succeeds while the box holds the calls back. The
# copy lies in a folder whose name holds quotes and a backslash, which its service file's Exec
# line must carry through the bus's reading of it.
#
# Each start has a session bus of its own (dbus-run-session), which reads the service files of
# the work folder; the editor runs offscreen. The part run on that bus is this script again,
# with --client and what it checks.
#
# Usage: StartsByTheBus.py MOX WORK_FOLDER

import os
import shutil
import signal
import subprocess
import sys
import time

TIMEOUT = 60.0


class Failure(Exception):
    pass


def check(condition, text):
    if not condition:
        raise Failure(text)


def wait_until(condition, what, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > end:
            raise Failure("Timed out waiting for " + what)
        time.sleep(0.05)


# ---- on the private bus ----

def client(mode):
    from gi.repository import Gio, GLib

    address = os.environ["DBUS_SESSION_BUS_ADDRESS"]
    flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
             Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    # The plug-in's connection, and one that watches the editor after the plug-in left.
    plugin = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
    watch = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)

    def bus(conn, member, signature, *args):
        return conn.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", member, GLib.Variant(signature, args),
                              None, Gio.DBusCallFlags.NONE, 30000, None).unpack()

    def call(path, interface, member, signature="", *args, timeout=30000):
        params = GLib.Variant("(" + signature + ")", args) if signature else None
        return plugin.call_sync("MOX.App", path, interface, member, params, None,
                                Gio.DBusCallFlags.NONE, timeout, None).unpack()

    def get(path, interface, name):
        return call(path, "org.freedesktop.DBus.Properties", "Get", "ss", interface, name)[0]

    def owned():
        return bus(watch, "NameHasOwner", "(s)", "MOX.App")[0]

    check(not owned(), "MOX.App has an owner before anything was started")
    pid = None
    try:
        if mode == "calls":
            # The first call makes the bus start the editor.
            app = call("/", "MOX.Server", "CreateApp")[0]
            pid = bus(watch, "GetConnectionUnixProcessID", "(s)", "MOX.App")[0]
            check(get(app, "MOX.App", "Version") == 0.85, "The editor's Version is not 0.85")
            level = get(app, "MOX.App", "Level")
            check(get(level, "MOX.Level", "NSectors") == 1, "A new level has not one sector")
            print("the bus started the editor (process %d); it has a level of one sector" % pid)
            # The plug-in leaves: what it holds goes back, and the editor ends by itself.
            plugin.close_sync(None)
            wait_until(lambda: not owned(), "the editor to leave the bus")
            wait_until(lambda: not alive(pid), "the editor to end")
            pid = None
            print("the editor ended by itself when the plug-in left")
        else:
            # The box holds the start-up; the name is taken before it.
            started = bus(watch, "StartServiceByName", "(su)", "MOX.App", 0)[0]
            check(started == 1, "StartServiceByName answered %r" % started)
            pid = bus(watch, "GetConnectionUnixProcessID", "(s)", "MOX.App")[0]
            print("the bus started the editor (process %d) although a box holds its start-up"
                  % pid)
            # Calls wait while the box is open.
            try:
                call("/", "MOX.Server", "CreateApp", timeout=1500)
                raise Failure("A call was answered while the start-up's box was open")
            except GLib.Error as e:
                check("Timeout" in e.message or "timed out" in e.message.lower(),
                      "CreateApp failed: " + e.message)
    finally:
        if pid is None and owned():
            pid = bus(watch, "GetConnectionUnixProcessID", "(s)", "MOX.App")[0]
        if pid is not None:
            stop(pid)


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # A process that ended but was not reaped yet counts as ended.
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(")")[-1].split()[0] != "Z"
    except OSError:
        return False


def stop(pid):
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        end = time.monotonic() + 5
        while alive(pid) and time.monotonic() < end:
            time.sleep(0.05)
        if not alive(pid):
            return


def stop_program(program):
    """Ends every process of that program file, which only this test runs."""
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                exe = os.readlink("/proc/%s/exe" % entry)
            except OSError:
                continue
            if exe == program:
                stop(int(entry))


# ---- the work folder ----

def main(mox, work):
    mox = os.path.realpath(mox)
    work = os.path.abspath(work)
    if os.path.exists(work):
        shutil.rmtree(work)
    for folder in ("home", "data", "config", "runtime"):
        os.makedirs(os.path.join(work, folder))
    os.chmod(os.path.join(work, "runtime"), 0o700)
    env = dict(os.environ)
    env.update({"HOME": work + "/home", "XDG_DATA_HOME": work + "/data",
                "XDG_CONFIG_HOME": work + "/config", "MOX_CONFIG_DIR": work + "/config",
                "XDG_RUNTIME_DIR": work + "/runtime", "QT_QPA_PLATFORM": "offscreen"})
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    # The settings exist: no first start.
    with open(os.path.join(work, "config", "Mox.conf"), "w", newline="") as f:
        f.write("AutoSave=boolean:false\r\n")
    service = os.path.join(work, "data", "dbus-1", "services", "MOX.App.service")

    def register(program, switch):
        done = subprocess.run([program, switch], env=env, capture_output=True, text=True,
                              timeout=TIMEOUT)
        check(done.returncode == 0, "%s %s: %s" % (program, switch, done.stderr))

    def on_private_bus(mode):
        # Into a file, not a pipe: an editor left running would hold a pipe open.
        log = os.path.join(work, mode + ".log")
        with open(log, "w") as out:
            done = subprocess.run(["dbus-run-session", "--", sys.executable,
                                   os.path.abspath(__file__), "--client", mode], env=env,
                                  stdout=out, stderr=subprocess.STDOUT, timeout=3 * TIMEOUT)
        with open(log) as f:
            text = f.read()
        # The client's own lines; the editor's output is in the file.
        print("\n".join(line for line in text.splitlines() if line.startswith("the ")))
        check(done.returncode == 0, "The client (%s) failed:\n%s" % (mode, text))

    register(mox, "/REGSERVER")
    with open(service) as f:
        text = f.read()
    check("Exec='%s' /AUTOMATION" % mox in text, "The service file holds:\n" + text)
    on_private_bus("calls")
    check(os.path.exists(service), "The editor's end deleted its service file")
    print("the service file stays after the editor's end")

    # A copy of the program beside a data folder without master.tpl.
    copy = os.path.join(work, "it's a \"copy\" \\ here")
    os.makedirs(os.path.join(copy, "MoxData"))
    shutil.copy2(mox, os.path.join(copy, "mox"))
    for name in ("shapes.tpl", "mots.tpl"):
        source = os.path.join(os.path.dirname(mox), "MoxData", name)
        if os.path.exists(source):
            shutil.copy2(source, os.path.join(copy, "MoxData", name))
    register(os.path.join(copy, "mox"), "/REGSERVER")
    try:
        on_private_bus("blocked")
    finally:
        # A copy that never took the name is not reached through the bus.
        stop_program(os.path.join(copy, "mox"))

    register(mox, "/UNREGSERVER")
    check(not os.path.exists(service), "mox /UNREGSERVER left the service file")
    print("mox /UNREGSERVER deleted the service file")
    return 0


if __name__ == "__main__":
    try:
        if sys.argv[1] == "--client":
            client(sys.argv[2])
            sys.exit(0)
        sys.exit(main(sys.argv[1], sys.argv[2]))
    except Failure as e:
        print("FAILED: %s" % e, file=sys.stderr)
        sys.exit(1)
