#!/usr/bin/env python3
"""Renames parameters to the repository's rule (.clang-tidy: camelCase) with clang-tidy's
readability-identifier-naming over build/compile_commands.json, then formats what it changed.

    tools/fix-names.py [PATH...]   (folders or files; default: every folder with sources)

Run it on a checkout whose sources are committed, with build/ configured, then build: the
compiler (-Wshadow) tells when a new name hides another. clang-tidy 14 turns a default capture
`[&]` or `[=]` of a renamed parameter into an explicit capture by the new name; such edits are
dropped here, and the translation units whose fixes overlapped are run again. What clang-tidy will
not rename (a keyword, a clash with another name, a use in a macro argument) is reported by
tools/check-names.py at the end. Comments above a function and in its body that name a renamed
parameter are changed to the new name too (not in quoted texts).
"""
import concurrent.futures
import importlib.util
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ["engine", "platform", "sheets", "results", "app", "tests", "bench"]
IDENT = re.compile(rb"[A-Za-z_]\w*")
KEYWORDS = {"default", "switch", "case", "new", "delete", "class", "struct", "union", "enum", "template",
            "operator", "register", "private", "public", "protected", "for", "while", "do", "if", "else",
            "return", "this", "true", "false", "const", "static", "auto", "int", "char", "bool", "float",
            "double", "long", "short", "void", "explicit", "virtual", "friend", "inline", "export", "module",
            "import", "and", "or", "not", "xor", "try", "catch", "throw", "goto", "break", "continue"}


def tool(*names):
    for name in names:
        path = shutil.which(name)
        if path:
            return path
    sys.exit(f"fix-names: none of {', '.join(names)} is installed")


def unquote(text):
    text = text.strip()
    return text[1:-1].replace("''", "'") if text.startswith("'") else text


def filter_fixes(path):
    """Drops replacements that do not replace an identifier (the rewritten lambda captures).
    Returns whether clang-tidy left out a fix because it overlapped another."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out, i, contents = [], 0, {}
    overlapped = any("overlaps with another fix" in line for line in lines)
    while i < len(lines):
        m = re.match(r"^(\s*)- FilePath:\s+(.*)$", lines[i])
        if m and i + 3 < len(lines) and lines[i + 1].strip().startswith("Offset:"):
            target = unquote(m.group(2))
            offset = int(lines[i + 1].split(":", 1)[1])
            length = int(lines[i + 2].split(":", 1)[1])
            if target not in contents:
                with open(target, "rb") as f:
                    contents[target] = f.read()
            if IDENT.fullmatch(contents[target][offset:offset + length]):
                out.extend(lines[i:i + 4])
            else:
                overlapped = True
            i += 4
            continue
        out.append(lines[i])
        i += 1
    # A list the filter emptied.
    for k, line in enumerate(out):
        if line.rstrip().endswith("Replacements:") and not (
                k + 1 < len(out) and re.match(r"^\s*- FilePath:", out[k + 1])):
            out[k] = line.rstrip() + "    []"
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))
    return overlapped


def load_checker():
    spec = importlib.util.spec_from_file_location("check_names", os.path.join(ROOT, "tools", "check-names.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def follow_comments(checker, path):
    """Renames the parameters clang-tidy renamed in path in the comments of their functions."""
    before = subprocess.run(["git", "show", f"HEAD:{path}"], capture_output=True, text=True, check=True).stdout
    with open(path, encoding="utf-8") as f:
        after = f.read()
    old, new = checker.tokens(before), checker.tokens(after)
    if len(old) != len(new):
        return
    renamed = {i: old[i].text for i in range(len(new)) if old[i].text != new[i].text}
    lines = after.split("\n")
    edits = {}  # line index -> {old: new}
    for first, last, names in checker.parameter_lists(new):
        pairs = {renamed[i]: new[i].text for i in names if i in renamed}
        if not pairs:
            continue
        top = new[first].line - 1
        while top > 0 and lines[top - 1].lstrip().startswith("//"):
            top -= 1
        for k in range(top, new[last].line):
            edits.setdefault(k, {}).update(pairs)
    for k, pairs in edits.items():
        code, sep, comment = lines[k].partition("//")
        if not sep or '"' in code:
            continue
        parts = re.split(r'("[^"]*")', comment)
        for old_name, new_name in pairs.items():
            parts = [q if q.startswith('"') else re.sub(rf"\b{re.escape(old_name)}\b", new_name, q) for q in parts]
        lines[k] = code + sep + "".join(parts)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def camel_case(name):
    """CSVLines -> csvLines, Info -> info, A -> a; a keyword gets an `a` before it (aSwitch)."""
    run = len(name) - len(name.lstrip("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
    if run > 1 and run < len(name):
        run -= 1
    new = name[:run].lower() + name[run:]
    return "a" + name if new in KEYWORDS else new


def code_and_comment_renamed(line, pairs):
    """The line with each old name of pairs replaced by its new one, outside quoted texts."""
    pieces = re.split(r'("(?:\\.|[^"\\])*"|'"'"r"(?:\\.|[^'\\])*')", line)
    for old_name, new_name in pairs.items():
        pieces = [q if q[:1] in ('"', "'") else re.sub(rf"(?<![.>:])\b{re.escape(old_name)}\b", new_name, q)
                  for q in pieces]
    return "".join(pieces)


def rename_leftovers(checker, path):
    """Renames what clang-tidy left (a keyword, overlapping fixes, a macro argument) in the lines of
    its function and the comment above it. The build tells when a new name hides another."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    toks = checker.tokens(text)
    lines = text.split("\n")
    edits = {}
    for first, last, names in checker.parameter_lists(toks):
        used = {t.text for k, t in enumerate(toks[first:last + 1], first)
                if toks[k - 1].text not in (".", "->", "::")}
        pairs = {toks[n].text: camel_case(toks[n].text) for n in names
                 if not re.fullmatch(r"[a-z][A-Za-z0-9]*", toks[n].text) and "_" not in toks[n].text}
        # A name already in use there is left to a person (and to the check's report).
        pairs = {o: n for o, n in pairs.items() if n not in used}
        if not pairs:
            continue
        top = toks[first].line - 1
        while top > 0 and lines[top - 1].lstrip().startswith("//"):
            top -= 1
        for k in range(top, toks[last].line):
            edits.setdefault(k, {}).update(pairs)
    for k, pairs in edits.items():
        lines[k] = code_and_comment_renamed(lines[k], pairs)
    if edits:
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))


def run_tidy(tidy, source, out, header_filter):
    subprocess.run([tidy, "-p", os.path.join(ROOT, "build"), "--quiet", f"--header-filter={header_filter}",
                    f"--export-fixes={out}", source], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return os.path.exists(out) and filter_fixes(out)


def main(folders):
    os.chdir(ROOT)
    if subprocess.run(["git", "diff", "--quiet", "HEAD", "--", "*.cpp", "*.h"]).returncode:
        sys.exit("fix-names: commit your changes to sources first")
    try:
        with open("build/compile_commands.json", encoding="utf-8") as f:
            database = json.load(f)
    except FileNotFoundError:
        sys.exit("fix-names: configure build/ first")
    folders = [d.strip("/") for d in (folders or FOLDERS)]
    pattern = re.compile("^" + re.escape(ROOT) + "/(" + "|".join(map(re.escape, folders)) + ")(/|$)")
    header_filter = pattern.pattern
    # A header given alone is seen through the source of the same name.
    stems = {os.path.join(ROOT, os.path.splitext(d)[0]) for d in folders if d.endswith(".h")}
    sources = sorted({e["file"] for e in database
                      if pattern.match(e["file"]) or os.path.splitext(e["file"])[0] in stems})
    tidy = tool("clang-tidy", "clang-tidy-14")
    apply = tool("clang-apply-replacements", "clang-apply-replacements-14")
    jobs = int(os.environ.get("JOBS", "6"))
    for attempt in range(4):
        if not sources:
            break
        with tempfile.TemporaryDirectory() as fixes:
            with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
                again = list(pool.map(lambda n: run_tidy(tidy, sources[n], os.path.join(fixes, f"{n}.yaml"),
                                                         header_filter), range(len(sources))))
            subprocess.run([apply, fixes], check=True)
        print(f"fix-names: pass {attempt + 1} over {len(sources)} sources", flush=True)
        sources = [s for s, a in zip(sources, again) if a]
    changed = subprocess.run(["git", "diff", "--name-only", "--", "*.cpp", "*.h"], capture_output=True,
                             text=True, check=True).stdout.split()
    if changed:
        checker = load_checker()
        for path in changed:
            follow_comments(checker, path)
    listed = subprocess.run(["git", "ls-files", "--", *folders], capture_output=True, text=True,
                            check=True).stdout.split()
    sources = [p for p in listed if p.endswith((".cpp", ".h"))]
    checker = load_checker()
    for path in sources:
        rename_leftovers(checker, path)
    changed = subprocess.run(["git", "diff", "--name-only", "--", "*.cpp", "*.h"], capture_output=True,
                             text=True, check=True).stdout.split()
    if changed:
        subprocess.run([tool("clang-format", "clang-format-14"), "-i", *changed], check=True)
    print(f"fix-names: {len(changed)} files changed")
    return subprocess.run([sys.executable, "tools/check-names.py", *sources]).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
