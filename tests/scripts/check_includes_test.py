#!/usr/bin/env python3
"""The include check on small trees: what it must refuse and what it lets pass."""

import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-includes")

# (what the case shows, files of the tree, whether the check passes, a text its output must hold)
CASES = [
    ("an include into a higher folder",
     {"services/A.h": '#include "rpg/actors/B.h"\n', "rpg/actors/B.h": ""},
     False, "rpg/actors/ is above services/"),
    ("an include into a lower folder",
     {"rpg/actors/B.h": '#include "services/A.h"\n', "services/A.h": ""},
     True, ""),
    ("tests include anything",
     {"tests/T.cpp": '#include "game/G.h"\n', "game/G.h": ""},
     True, ""),
    ("the platform's core below its services",
     {"platform/core/E.cpp": '#include "platform/render/R.h"\n', "platform/render/R.h": ""},
     False, "platform/ is above platform/core/"),
    ("a listed exception for an include into a higher folder",
     {"platform/core/E.cpp": '#include "platform/render/R.h"\n', "platform/render/R.h": "",
      "scripts/include-cycles.allow": "up platform/core/E platform : registers the drawing\n"},
     True, ""),
    ("a cycle between units through their source files",
     {"services/A.h": "", "services/A.cpp": '#include "services/B.h"\n',
      "services/B.h": "", "services/B.cpp": '#include "services/A.h"\n'},
     False, "include cycle between 2 units: services/A, services/B"),
    ("a cycle listed as one concept",
     {"services/A.h": "", "services/A.cpp": '#include "services/B.h"\n',
      "services/B.h": "", "services/B.cpp": '#include "services/A.h"\n',
      "scripts/include-cycles.allow": "cycle services/A services/B : one concept\n"},
     True, ""),
    ("two listed entries that share a unit are one group",
     {"services/A.h": '#include "services/B.h"\n', "services/B.h": '#include "services/C.h"\n',
      "services/C.h": '#include "services/A.h"\n',
      "scripts/include-cycles.allow": "cycle services/A services/B : one\ncycle services/B services/C : two\n"},
     True, ""),
    ("a listed cycle does not cover a unit outside it",
     {"services/A.h": '#include "services/B.h"\n', "services/B.h": '#include "services/C.h"\n',
      "services/C.h": '#include "services/A.h"\n',
      "scripts/include-cycles.allow": "cycle services/A services/B : one\n"},
     False, "include cycle between 2 units"),
    ("an entry without a reason",
     {"services/A.h": "", "scripts/include-cycles.allow": "cycle services/A services/B\n"},
     False, "needs its words, ':' and a reason"),
    ("one file name in two folders",
     {"cirq/Same.h": "", "blocks/Same.h": ""},
     False, "file name 'Same' is used in 2 folders"),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
        return done.returncode == 0, done.stdout + done.stderr


def main():
    failures = 0
    for title, files, passes, expected in CASES:
        ok, out = run(files)
        if ok != passes or expected not in out:
            failures += 1
            print(f"FAIL: {title}: passed={ok}, expected passed={passes}, wanted [{expected}]\n{out}")
    print(f"{len(CASES) - failures} of {len(CASES)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
