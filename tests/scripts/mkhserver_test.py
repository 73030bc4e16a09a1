#!/usr/bin/env python3
"""The local game server's command line: it starts on a free port, says
where, answers the game's scripts, takes faults from its arguments, refuses
bad arguments, and stops cleanly on SIGTERM."""

import os
import signal
import ssl
import subprocess
import sys
import tempfile
import urllib.error
import urllib.parse
import urllib.request

BINARY = sys.argv[1]
failures = []
checked = 0


def check(what, ok):
    global checked
    checked += 1
    if not ok:
        failures.append(what)


def start(*args, scheme="http"):
    proc = subprocess.Popen([BINARY, "--port", "0", *args], stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline().strip()
    prefix = "Game server listening on "
    check("first line names the address: " + line, line.startswith(prefix + scheme + "://127.0.0.1:"))
    return proc, line[len(prefix):]


def fetch(url, form=None, context=None):
    data = urllib.parse.urlencode(form).encode() if form is not None else None
    try:
        with urllib.request.urlopen(url, data=data, timeout=5, context=context) as r:
            return r.status, r.read().decode()
    except urllib.error.HTTPError as e:
        return e.code, ""


with tempfile.TemporaryDirectory() as tmp:
    db = os.path.join(tmp, "players.db")
    proc, base = start("--db", db, "--fail", "items=status500")
    new = {"pna": "HERO", "pcl": "1", "dui": "dev-1", "dm": "m", "dn": "n", "dos": "o"}
    check("player created", fetch(base + "indexp.php?op=1", new) == (200, "POK|1"))
    check("item table fails as told", fetch(base + "indexd.php?op=2")[0] == 500)
    check("dungeon table answers", fetch(base + "indexd.php?op=3")[1].startswith("2^0+"))
    check("fault changed at run time", fetch(base + "control/fault", {"kind": "items", "fault": "none"}) == (200, "OK"))
    check("item table answers again", fetch(base + "indexd.php?op=2")[1].startswith("3^74|"))
    proc.send_signal(signal.SIGTERM)
    check("stops on SIGTERM with status 0", proc.wait(timeout=10) == 0)

    # The players outlive the server.
    proc, base = start("--db", db)
    check("the name is still taken", fetch(base + "indexp.php?op=1", dict(new, dui="dev-2"))[1] == "ERRPLAY")
    proc.send_signal(signal.SIGTERM)
    proc.wait(timeout=10)

    # Over https with the certificate it made for itself.
    cert = os.path.join(tmp, "server.pem")
    proc, base = start("--db", db, "--tls", cert, scheme="https")
    context = ssl.create_default_context(cafile=cert)
    check("answers over https", fetch(base + "indexc.php", context=context) == (200, "OK"))
    proc.send_signal(signal.SIGTERM)
    check("the https server stops too", proc.wait(timeout=10) == 0)

for bad in (["--fail", "items=explode"], ["--fail", "nothing=timeout"], ["--port", "x"], ["--what"]):
    r = subprocess.run([BINARY, *bad], capture_output=True, text=True, timeout=10)
    check("refuses %s with status 2" % bad, r.returncode == 2 and "usage:" in r.stderr)

for f in failures:
    print("FAIL:", f)
print("%d passed, %d failed" % (checked - len(failures), len(failures)))
sys.exit(1 if failures else 0)
