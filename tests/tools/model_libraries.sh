#!/bin/sh
# The sources of the model libraries (engine/ and each layer's files outside widgets/) compile
# without the Qt Widgets and Qt PrintSupport include paths, as the build records its compile
# commands: model_libraries.sh SOURCE_DIR BUILD_DIR
set -u
source_dir="$1"
build_dir="$2"
python3 - "$source_dir" "$build_dir" <<'PY'
import json, os, sys

source_dir, build_dir = (os.path.realpath(p) for p in sys.argv[1:3])
commands = json.load(open(os.path.join(build_dir, "compile_commands.json")))
seen, bad = 0, []
for entry in commands:
    path = os.path.relpath(os.path.realpath(entry["file"]), source_dir)
    parts = path.split(os.sep)
    if parts[0] not in ("engine", "platform", "sheets", "results", "app") or "widgets" in parts:
        continue
    seen += 1
    command = entry.get("command") or " ".join(entry.get("arguments", []))
    for module in ("QtWidgets", "QtPrintSupport"):
        if "/" + module + " " in command + " " or "/" + module + "/" in command:
            bad.append(path + ": " + module)
if seen == 0:
    sys.exit("FAIL: no model library source among the compile commands")
if bad:
    sys.exit("FAIL: model library sources compiled with a widgets include path:\n  " + "\n  ".join(bad))
print("PASS: %d model library sources" % seen)
PY
